/*
 * Runs the daily level and endless play as a small state machine on top of the game's level list.
 * Generated levels are appended after the first ownLevels_ entries, so an index alone tells the
 * two kinds apart. Button clicks start a mode, while Tick polls the day, the current level index
 * and the result count to notice everything else. Levels are requested from the maker ahead of
 * time and looked up again by an equal request. Setup must run first, since it records the length
 * of the game's own list.
 */
#include "game/levelgen/MonoGeneratedPlay.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/DailyRecord.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelResult.h"
#include "game/levelgen/DailyLevel.h"
#include "game/levelgen/GuestLevel.h"
#include "game/levelgen/MonoGeneratedLevel.h"
#include "game/levelgen/MonoLevelMaker.h"
#include "game/levelgen/SeededRandom.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoGeneratedPlay, "Orrery.Source.MonoGeneratedPlay") {
    type.Field("buttonDaily", &MonoGeneratedPlay::buttonDaily);
    type.Field("dailyLabel", &MonoGeneratedPlay::dailyLabel);
    type.Field("buttonEndless", &MonoGeneratedPlay::buttonEndless);
    type.Field("buttonContinue", &MonoGeneratedPlay::buttonContinue);
    type.Field("endlessFrom", &MonoGeneratedPlay::endlessFrom, FieldRange{200.0, 1000.0});
    type.Field("endlessStep", &MonoGeneratedPlay::endlessStep, FieldRange{0.0, 800.0});
    type.Field("endlessTo", &MonoGeneratedPlay::endlessTo, FieldRange{200.0, 1000.0});
}

namespace {
// Endless play's own stream of seeds (the bytes of "endless" in a word).
constexpr std::uint64_t EndlessSeeds = 0x656e646c657373ULL;

// Throws instead of returning null, so callers use the maker unchecked.
MonoLevelMaker& Maker() {
    MonoLevelMaker* maker = MonoLevelMaker::DefaultOrNull();
    if (!maker) throw EngineError("MonoGeneratedPlay: the scene has no MonoLevelMaker");
    return *maker;
}
}  // namespace

GeneratorRequest MonoGeneratedPlay::DailyRequest() const {
    return DailyLevel::RequestFor(CivilDate::FromDays(today_));
}

GeneratorRequest MonoGeneratedPlay::EndlessRequest(std::int32_t n) const {
    GeneratorRequest request;
    // The seed depends on nothing but the run's day and `n`, so the same request can be rebuilt at
    // any time to look up a level asked for earlier. Mixing the day in first gives each day its
    // own series.
    request.seed = SeededRandom::Mix(SeededRandom::Mix(EndlessSeeds, static_cast<std::uint64_t>(endlessDay_)),
                                     static_cast<std::uint64_t>(n));
    // With the default fields, level 0 asks for 300, level 4 for 400, and from level 24 on the
    // value stays at 900.
    request.difficulty = std::min(endlessTo, endlessFrom + endlessStep * n);
    request.levelName = "Endless " + std::to_string(n + 1);
    return request;
}

void MonoGeneratedPlay::Setup() {
    LayerDefault& layer = LayerDefault::Default();
    // Must be read before any guest is added: every later test for a generated level compares an
    // index with this count.
    ownLevels_ = static_cast<int>(layer.levels.size());
    home_ = layer.CurLevelIndex();
    // Both are made from the start, so that each is ready when it is asked for.
    TakeDay(DateTime::UtcToday());
    if (Button* b = buttonDaily.Get())
        b->OnClick() += Action::Member<&MonoGeneratedPlay::HandleDailyClick>(this);
    if (Button* b = buttonEndless.Get())
        b->OnClick() += Action::Member<&MonoGeneratedPlay::HandleEndlessClick>(this);
    // After the win panel's own handler, which restarts the layer.
    if (Button* b = buttonContinue.Get())
        b->OnClick() += Action::Member<&MonoGeneratedPlay::HandleContinueClick>(this);
    if (const MonoLevelResult* result = MonoLevelResult::DefaultOrNull())
        resultsSeen_ = result->ResultCount();
    lastStarted_ = layer.CurLevelIndex();
    RefreshButtons();
}

int MonoGeneratedPlay::AddGuest(LayerDefault& layer, const GeneratedLevel& level, const char* path,
                                std::int32_t endless) {
    try {
        const int index = GuestLevel::Add(layer, level, path);
        MonoGeneratedLevel& guest = *GuestLevel::At(layer, index);
        // A negative `endless` marks the daily level; otherwise it is the 0-based number in the
        // run, shown to the player starting from 1.
        if (endless < 0) {
            guest.titleKey = "daily_level";
            guest.titleArgument = CivilDate::FromDays(today_).Text();
            // The day is copied into the callback, so the win is credited to the day the level was
            // made for, whatever today_ holds by then.
            const std::int64_t day = today_;
            guest.onWin = [this, day](float seconds, int) {
                // Updating streak_ here is enough to change the button's text: RefreshButtons
                // compares it with the value last shown.
                streak_ = DailyRecord::RecordWin(day, seconds).streak;
            };
        } else {
            guest.titleKey = "endless_level";
            guest.titleArgument = std::to_string(endless + 1);
        }
        return index;
    } catch (const ContentError& error) {
        // A level the loader refuses costs that level: the error is logged, the game goes on.
        Log::Error(error.what());
        return -1;
    }
}

void MonoGeneratedPlay::Play(LayerDefault& layer, int index) {
    layer.ChooseLevel(index);
    // Marks the change as already handled, so Tick does not react to it. That also skips Tick's
    // restoring of the saved index, which is why the next line does it here, after ChooseLevel.
    lastStarted_ = index;
    SaveGuard::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, home_);
    if (MonoPanelStartMenu* start = GetScene().FindObjectOfType<MonoPanelStartMenu>())
        start->HandleButtonStartClick();
}

void MonoGeneratedPlay::RemoveGuests(LayerDefault& layer) {
    // Goes from the end, so a removal cannot shift the indices still to be visited.
    for (int i = static_cast<int>(layer.levels.size()) - 1; i >= ownLevels_; --i)
        GuestLevel::Remove(layer, i);
    dailyGuest_ = -1;
    waitingForNext_ = false;
    mode_ = Mode::None;
    // The button may have been held for a next level that will now not come, so it is released
    // along with the wait.
    if (Button* b = buttonContinue.Get()) b->SetInteractable(true);
}

void MonoGeneratedPlay::Leave(LayerDefault& layer) {
    // The layer has to stand on one of the game's own levels before the guests go. The clamp keeps
    // home_ a valid index into that part of the list.
    if (layer.CurLevelIndex() >= ownLevels_) layer.ChooseLevel(std::clamp(home_, 0, ownLevels_ - 1));
    lastStarted_ = layer.CurLevelIndex();
    RemoveGuests(layer);
}

void MonoGeneratedPlay::HandleDailyClick() {
    const GeneratedLevel* level = Maker().Made(daily_);
    if (!level) return;
    LayerDefault& layer = LayerDefault::Default();
    // Clears any earlier guests first. It also resets the mode to None, so mode_ can be set only
    // after this call.
    Leave(layer);
    dailyGuest_ = AddGuest(layer, *level, "generated/daily.json", -1);
    // When the level is refused, the player is already back on the game's own level with no mode
    // active, so there is nothing to undo.
    if (dailyGuest_ < 0) return;
    mode_ = Mode::Daily;
    Play(layer, dailyGuest_);
}

void MonoGeneratedPlay::HandleEndlessClick() {
    const GeneratedLevel* level = Maker().Made(firstEndless_);
    if (!level) return;
    LayerDefault& layer = LayerDefault::Default();
    Leave(layer);
    const int index = AddGuest(layer, *level, "generated/endless.json", 0);
    if (index < 0) return;
    mode_ = Mode::Endless;
    // Level 0 is the one being started, so level 1 is requested at once and can be made while this
    // one is played.
    endlessNext_ = 1;
    Maker().Request(EndlessRequest(endlessNext_));
    Play(layer, index);
}

void MonoGeneratedPlay::HandleContinueClick() {
    // The daily level is over: back to the game's own level the player was on.
    if (mode_ == Mode::Daily) Leave(LayerDefault::Default());
}

void MonoGeneratedPlay::TakeDay(std::int64_t day) {
    MonoLevelMaker& maker = Maker();
    // The old request is the key to the old level, so it must be forgotten before daily_ is
    // overwritten below.
    maker.Forget(daily_);
    today_ = day;
    // A run in progress keeps the day it began on; otherwise its seeds would switch to another
    // series at midnight.
    if (mode_ == Mode::None) endlessDay_ = today_;
    // Both requests read the day fields, so they are built only after today_ and endlessDay_ are
    // settled.
    daily_ = DailyRequest();
    firstEndless_ = EndlessRequest(0);
    maker.Request(daily_);
    maker.Request(firstEndless_);
    streak_ = DailyRecord::For(today_).streak;
}

void MonoGeneratedPlay::RefreshButtons() {
    MonoLevelMaker& maker = Maker();
    if (Button* b = buttonDaily.Get()) b->SetInteractable(maker.Made(daily_) != nullptr);
    if (Button* b = buttonEndless.Get())
        b->SetInteractable(mode_ == Mode::Endless || maker.Made(firstEndless_));
    RichTextLabel* label = dailyLabel.Get();
    if (!label) return;
    const std::string& language = LocalizationManager::Language();
    // shownStreak_ starts at -1, so even a streak of 0 differs from it and the first call writes
    // the label.
    if (streak_ == shownStreak_ && language == shownLanguage_) return;
    shownStreak_ = streak_;
    shownLanguage_ = language;
    label->SetText(streak_ > 0 ? LocalizationManager::Localize("daily_streak", {streak_})
                               : LocalizationManager::Localize("daily"));
}

// The order matters: the day is settled first, then a change of level, then a new win, and only
// then is a waiting level built, so a win whose next level is already made is served within the
// same frame. The buttons come last and show the outcome.
void MonoGeneratedPlay::Tick(float /*dt*/) {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) return;
    MonoLevelMaker& maker = Maker();
    // A new day (UTC) brings a new daily level, once today's is no longer played.
    if (const std::int64_t day = DateTime::UtcToday(); day != today_ && mode_ != Mode::Daily) TakeDay(day);

    const int current = layer->CurLevelIndex();
    // Catches level changes made elsewhere, such as by the win panel or a level menu; Play and
    // Leave update lastStarted_ themselves and so do not trigger this.
    if (current != lastStarted_) {
        lastStarted_ = current;
        if (current < ownLevels_) {
            // One of the game's own levels: generated play is over.
            home_ = current;
            if (mode_ != Mode::None || static_cast<int>(layer->levels.size()) > ownLevels_)
                RemoveGuests(*layer);
        } else {
            // The layer saved the generated level's place; the save keeps the game's own.
            SaveGuard::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, home_);
            // An endless level played: the ones before it go (their places stay, so indices hold).
            for (int i = ownLevels_; i < current; ++i)
                if (GuestLevel::At(*layer, i)) GuestLevel::Retire(*layer, i);
        }
    }

    // A win: the last of the game's own levels leads into endless play; an endless level to the next.
    if (const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
        result && result->ResultCount() != resultsSeen_) {
        resultsSeen_ = result->ResultCount();
        const int won = result->LastLevelIndex();
        // With 10 levels of the game's own, this is a win at index 9 with no guests in the list.
        // The run then starts at level 0 with today's seeds.
        if (mode_ == Mode::None && won == ownLevels_ - 1 &&
            static_cast<int>(layer->levels.size()) == ownLevels_) {
            mode_ = Mode::Endless;
            endlessDay_ = today_;
            endlessNext_ = 0;
            waitingForNext_ = true;
        } else if (mode_ == Mode::Endless && won >= ownLevels_) {
            waitingForNext_ = true;
        }
    }
    if (waitingForNext_) {
        // While waiting, the same request is rebuilt and asked for each frame until the maker has
        // the level.
        const GeneratorRequest next = EndlessRequest(endlessNext_);
        maker.Request(next);
        if (const GeneratedLevel* level = maker.Made(next)) {
            // The guest is built from `level` before the request is forgotten below, since the
            // pointer belongs to the maker's stored result.
            AddGuest(*layer, *level, "generated/endless.json", endlessNext_);
            // The run's first level stays made for the menu's button.
            if (endlessNext_ > 0) maker.Forget(next);
            // Moves on and asks for the level after this one: once level 1 is added, level 2 is
            // already being requested while level 1 is played.
            ++endlessNext_;
            maker.Request(EndlessRequest(endlessNext_));
            waitingForNext_ = false;
        }
    }
    // Set from the flag on every tick, so the button opens in the same frame in which the next
    // level is added.
    if (Button* b = buttonContinue.Get()) b->SetInteractable(!waitingForNext_);
    RefreshButtons();
}

}  // namespace Orrery::Source
