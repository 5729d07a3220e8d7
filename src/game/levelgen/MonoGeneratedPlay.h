#pragma once
// The daily level and endless play. "Daily" on the main menu plays the level the generator makes from
// today's date (UTC; DailyLevel), its wins kept in the daily record (DailyRecord: the day's best time and
// the days won in a row, shown on the button). "Endless" plays generated levels one after another, each a
// little harder than the one before, and so does winning the last of the game's own levels. Every level
// is made ahead, between frames, by the level maker (MonoLevelMaker) and proven before it is shown; the
// next endless level is made while one is played and is ready when its win panel closes (the panel's
// continue button waits for it otherwise). The levels are built beside the game's own (GuestLevel): the
// game's levels, their progress and the saved level index stay as they were; the win panel's continue
// after the daily level, or choosing a level of the game's own, returns to them.
//
//   {"type": "MonoGeneratedPlay", "buttonDaily": "/Canvas/Menu/ButtonDaily#Button",
//    "dailyLabel": "/Canvas/Menu/ButtonDaily/Label#RichTextLabel",
//    "buttonEndless": "/Canvas/Menu/ButtonEndless#Button", "buttonContinue": "/Canvas/Win/...#Button"}

#include <cstdint>
#include <string>

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "game/levelgen/LevelGenerator.h"

namespace Orrery::Source {

class LayerDefault;

class MonoGeneratedPlay : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoGeneratedPlay, Engine::CachedBehaviour)

    Engine::Handle<Engine::Button> buttonDaily;
    /// Says "Daily", with the days won in a row once there are some.
    Engine::Handle<Engine::RichTextLabel> dailyLabel;
    Engine::Handle<Engine::Button> buttonEndless;
    /// The win panel's continue button: held until the next endless level is ready.
    Engine::Handle<Engine::Button> buttonContinue;
    /// Endless play's first difficulty, what each level adds, and its highest (hundredths of the score).
    std::int32_t endlessFrom = 300;
    std::int32_t endlessStep = 25;
    std::int32_t endlessTo = 900;

    enum class Mode { None, Daily, Endless };
    Mode CurrentMode() const noexcept { return mode_; }

    /// What the level maker is asked for: today's daily level, and endless play's level `n` (0-based).
    GeneratorRequest DailyRequest() const;
    GeneratorRequest EndlessRequest(std::int32_t n) const;

    void HandleDailyClick();
    void HandleEndlessClick();
    void Tick(float dt) override;

  protected:
    void Setup() override;

  private:
    /// Builds a made level beside the game's own; its index, or −1 when it could not be built.
    int AddGuest(LayerDefault& layer, const GeneratedLevel& level, const char* path, std::int32_t endless);
    /// Plays level `index` from the menu now, keeping the saved index on the game's own level.
    void Play(LayerDefault& layer, int index);
    /// Takes every generated level away; the current level must be one of the game's own.
    void RemoveGuests(LayerDefault& layer);
    /// Back to the game's own levels, at the one the player was on.
    void Leave(LayerDefault& layer);
    void HandleContinueClick();
    void RefreshButtons();
    /// Takes the day's requests (and the streak shown) anew: at start, on a new day, after a win.
    void TakeDay(std::int64_t day);

    Mode mode_ = Mode::None;
    /// How many levels are the game's own (the generated ones come after).
    int ownLevels_ = 0;
    /// The game's own level the player was on.
    int home_ = 0;
    std::int64_t today_ = 0;
    /// Endless play: the day its run began (its levels' seeds), the next level to make (n), and whether
    /// the next one is still to be built after a win.
    std::int64_t endlessDay_ = 0;
    std::int32_t endlessNext_ = 0;
    bool waitingForNext_ = false;
    int lastStarted_ = -1;
    int resultsSeen_ = 0;
    int dailyGuest_ = -1;
    /// The requests of the day and of the first endless level, and the streak to show, kept between
    /// frames (a frame of the menu reads no save and makes no text).
    GeneratorRequest daily_, firstEndless_;
    std::int32_t streak_ = 0;
    std::int32_t shownStreak_ = -1;
    std::string shownLanguage_;
};

}  // namespace Orrery::Source
