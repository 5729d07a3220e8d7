/*
 * Turns game events into short sounds. Setup subscribes to the static events of buttons, balls,
 * teleports, trampolines and the game flow, while Tick polls what it has to watch for itself: the
 * held field and the count of level results. Both paths end in Play, which uses the per-cue state
 * to drop sounds that come too close together or too many at once. Tick also ages that state, so
 * the minimum gap depends on it running every frame.
 */
#include "game/feedback/MonoActionSounds.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/MonoLevelResult.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoTeleport.h"
#include "game/level/MonoTrampoline.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/ui/MonoGameFlow.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoActionSounds::Cue, "Orrery.Source.MonoActionSounds.Cue") {
    type.Field("clip", &Cue::clip);
    type.Field("volume", &Cue::volume);
    type.Field("pitchSpread", &Cue::pitchSpread);
}
ORRERY_DEFINE_TYPE(MonoActionSounds, "Orrery.Source.MonoActionSounds") {
    type.Field("buttonPress", &MonoActionSounds::buttonPress);
    type.Field("fieldPickUp", &MonoActionSounds::fieldPickUp);
    type.Field("fieldDrop", &MonoActionSounds::fieldDrop);
    type.Field("ballInHole", &MonoActionSounds::ballInHole);
    type.Field("ballOut", &MonoActionSounds::ballOut);
    type.Field("teleportIn", &MonoActionSounds::teleportIn);
    type.Field("teleportOut", &MonoActionSounds::teleportOut);
    type.Field("trampoline", &MonoActionSounds::trampoline);
    type.Field("star", &MonoActionSounds::star);
    type.Field("newBest", &MonoActionSounds::newBest);
    type.Field("levelRefused", &MonoActionSounds::levelRefused);
    type.Field("starDelay", &MonoActionSounds::starDelay);
    type.Field("starInterval", &MonoActionSounds::starInterval);
}

namespace {
using Kind = MonoActionSounds::Kind;

/// The interface's cues; the rest belong to play.
bool OfInterface(Kind kind) noexcept {
    // Decides the pool level in Play: these go to the global one, the others to the game level's.
    return kind == Kind::ButtonPress || kind == Kind::Star || kind == Kind::NewBest ||
           kind == Kind::LevelRefused;
}

/// The stars' chimes climb a major chord: root, third, fifth.
constexpr float StarSteps[] = {0.0f, 400.0f, 700.0f};
}  // namespace

MonoActionSounds::Cue& MonoActionSounds::CueOf(Kind kind) noexcept {
    switch (kind) {
        case Kind::ButtonPress:
            return buttonPress;
        case Kind::FieldPickUp:
            return fieldPickUp;
        case Kind::FieldDrop:
            return fieldDrop;
        case Kind::BallInHole:
            return ballInHole;
        case Kind::BallOut:
            return ballOut;
        case Kind::TeleportIn:
            return teleportIn;
        case Kind::TeleportOut:
            return teleportOut;
        case Kind::Trampoline:
            return trampoline;
        case Kind::Star:
            return star;
        case Kind::NewBest:
            return newBest;
        case Kind::LevelRefused:
            break;
    }
    // LevelRefused ends here, as would a value outside the enum, so a reference is always
    // returned.
    return levelRefused;
}

float MonoActionSounds::Variation(std::uint32_t n) noexcept {
    // Five steps: few enough that the device keeps few converted copies of a clip.
    static constexpr float walk[] = {0.0f, 0.7f, -0.5f, 1.0f, -0.8f};
    // The steps repeat after five plays: play 3 gives 1.0, play 5 starts again at 0.
    return walk[n % (sizeof(walk) / sizeof(walk[0]))];
}

void MonoActionSounds::Play(Kind kind, float cents) {
    const Cue& cue = CueOf(kind);
    AudioClip* clip = cue.clip.Get();
    State& state = states[static_cast<std::size_t>(kind)];
    // Dropped requests return before any state changes, so they neither restart the gap nor
    // advance the pitch pattern.
    if (!clip || state.since < MinGap || !ProcessorSoundPool::DefaultOrNull()) return;
    Handle<AudioSource>* free = nullptr;
    for (Handle<AudioSource>& h : state.playing) {
        const AudioSource* s = h.Get();
        // A pooled source that went on to another sound is no longer this cue's.
        if (!s || !s->IsPlaying() || s->Clip() != clip) {
            free = &h;
            break;
        }
    }
    // All slots are still sounding: the new sound is dropped and the running ones are left to
    // finish.
    if (!free) return;
    // The sum is in cents, 1200 to an octave, which exp2 turns into a playback ratio. The second
    // play of a cue with a spread of 40, asked for 400 cents up, gets 0.7 * 40 + 400 = 428 cents,
    // a ratio of about 1.28.
    const float offset = Variation(state.plays++) * cue.pitchSpread + cents;
    AudioSource& source = ProcessorSoundPool::PlaySound(
        clip, cue.volume,
        OfInterface(kind) ? ProcessorSoundPool::PoolLevel::Global : ProcessorSoundPool::PoolLevel::GameLevel,
        false, std::exp2(offset / 1200.0f));
    // Remembering the source is what lets later calls count it as playing.
    free->Reset(&source);
    state.since = 0.0f;
}

void MonoActionSounds::Setup() {
    MonoActionSounds* self = this;
    // The refusal's time is 0 from the moment its sound plays until Tick next adds to it, so a
    // click is muted only if the refusal was raised before it in the same frame. A refusal that
    // made no sound leaves the time alone, and the click is heard.
    Button::OnAnyClick() += Delegate<void(Button&)>::Bound(this, [self](Button&) {
        // A refused level answers with its own sound, not a click as well.
        if (self->states[static_cast<std::size_t>(Kind::LevelRefused)].since > 0.0f)
            self->Play(Kind::ButtonPress);
    });
    MonoGameFlow::OnLevelRefused() +=
        Delegate<void(int)>::Bound(this, [self](int) { self->Play(Kind::LevelRefused); });
    ActorBall::OnRemoved() +=
        Delegate<void(ActorBall&, BallRemoval)>::Bound(this, [self](ActorBall&, BallRemoval why) {
            // Balls removed for any other reason make no sound.
            if (why == BallRemoval::Hole)
                self->Play(Kind::BallInHole);
            else if (why == BallRemoval::Distance || why == BallRemoval::Collision)
                self->Play(Kind::BallOut);
        });
    MonoTeleport::OnBallCaught() +=
        Delegate<void(MonoTeleport&)>::Bound(this, [self](MonoTeleport&) { self->Play(Kind::TeleportIn); });
    MonoTeleport::OnBallArrived() +=
        Delegate<void(MonoTeleport&)>::Bound(this, [self](MonoTeleport&) { self->Play(Kind::TeleportOut); });
    MonoTrampoline::OnBallCaught() += Delegate<void(MonoTrampoline&)>::Bound(
        this, [self](MonoTrampoline&) { self->Play(Kind::Trampoline); });
    // Results already counted at this point are taken as shown, so an earlier win does not chime
    // again.
    if (const MonoLevelResult* result = MonoLevelResult::DefaultOrNull())
        shownResults = result->ResultCount();
}

void MonoActionSounds::Tick(float /*dt*/) {
    // Real time rather than the scaled dt, so the gaps and chimes keep their pace when game time
    // is slowed or stopped.
    const float seconds = Time::UnscaledDeltaTime();
    for (State& s : states)
        s.since += seconds;

    const HeldFieldWatch::Change held = fields.Update(GetScene());
    // The drop comes first, so swapping fields within one frame requests the sounds in the order
    // of the actions.
    if (held.letGo) Play(Kind::FieldDrop);
    if (held.pickedUp) Play(Kind::FieldPickUp);

    // A new win: its stars one after the other, then a new best.
    if (const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
        result && result->ResultCount() != shownResults) {
        // A further win replaces whatever chimes were still waiting from the one before.
        shownResults = result->ResultCount();
        starsToCome = result->LastStars();
        starsPlayed = 0;
        newBestToCome = result->LastNewBest();
        nextChimeIn = starDelay;
    }
    if (starsToCome == 0 && !newBestToCome) return;
    // At most one chime is played per frame. With the default times, two stars and a new best
    // sound about 0.5, 0.85 and 1.2 seconds after the win is noticed.
    nextChimeIn -= seconds;
    if (nextChimeIn > 0.0f) return;
    if (starsToCome > 0) {
        // The remainder keeps the index inside the three steps if a win ever gives more stars; a
        // fourth would start again at the root.
        Play(Kind::Star, StarSteps[starsPlayed % 3]);
        ++starsPlayed;
        --starsToCome;
    } else {
        // Reached only when no stars are left, so the new best closes the sequence, or stands
        // alone after starDelay if the win gave no stars.
        Play(Kind::NewBest);
        newBestToCome = false;
    }
    nextChimeIn = starInterval;
}

}  // namespace Orrery::Source
