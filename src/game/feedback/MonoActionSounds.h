#pragma once
// A sound for everything the player does and everything that happens to a ball: a button pressed, a
// force field picked up and let go, a ball lost in a hole or off the arena, a ball going into a teleport
// and coming out of its exit, a trampoline's throw, a chime for each star a win earns (rising, one after
// the other) and one more for a new best time, and a level the level select refuses. Each cue varies
// its pitch a little from one play to the next, in a fixed pattern (no chance is drawn: runs stay the
// same), so repeats do not grate; and each keeps to a few sounds at once, with a short gap between two,
// so a burst of balls never fills the sound pool. It only listens: the game plays the same without it.
// Play's cues are level sounds of the sound pool, the interface's are global ones.

#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/feedback/HeldFieldWatch.h"

namespace Orrery::Source {

class MonoActionSounds : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoActionSounds, Engine::CachedBehaviour)

    struct Cue {
        ORRERY_RECORD(Cue)
        /// Silent without one.
        Engine::Handle<Engine::AudioClip> clip;
        float volume = 1.0f;
        /// How far the pitch wanders from one play to the next, in cents either way.
        float pitchSpread = 40.0f;
    };
    enum class Kind : std::int32_t {
        ButtonPress,
        FieldPickUp,
        FieldDrop,
        BallInHole,
        BallOut,
        TeleportIn,
        TeleportOut,
        Trampoline,
        Star,
        NewBest,
        LevelRefused,
    };
    static constexpr int KindCount = 11;
    /// Sounds of one cue playing at once, at most, and the real seconds between two of them.
    static constexpr int MaxAtOnce = 3;
    static constexpr float MinGap = 0.05f;

    Cue buttonPress, fieldPickUp, fieldDrop, ballInHole, ballOut, teleportIn, teleportOut, trampoline, star,
        newBest, levelRefused;
    /// Real seconds from the win to the first star's chime, and between the chimes.
    float starDelay = 0.5f;
    float starInterval = 0.35f;

    /// Plays `kind`'s cue now (unless it is silent, busy or just played), `cents` above its varied pitch.
    void Play(Kind kind, float cents = 0.0f);
    /// The cue of `kind`.
    Cue& CueOf(Kind kind) noexcept;
    /// The offset of the n-th play of a cue from its pitch, as a share of its spread: a fixed walk that
    /// never repeats a step twice in a row.
    static float Variation(std::uint32_t n) noexcept;

    /// Watches the player's drags and the level's result; plays the stars' chimes in their time.
    void Tick(float dt) override;

  protected:
    void Setup() override;

  private:
    struct State {
        std::array<Engine::Handle<Engine::AudioSource>, MaxAtOnce> playing;
        float since = MinGap;
        std::uint32_t plays = 0;
    };

    std::array<State, KindCount> states{};
    HeldFieldWatch fields;
    int shownResults = 0;
    /// Chimes still to come after a win: stars, then the new best; real seconds to the next one.
    int starsToCome = 0;
    int starsPlayed = 0;
    bool newBestToCome = false;
    float nextChimeIn = 0.0f;
};

}  // namespace Orrery::Source
