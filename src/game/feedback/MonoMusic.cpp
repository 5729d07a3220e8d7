/*
 * Keeps the music matched to the level being played, using a small pool of tracks. Each Tick picks
 * the wanted loop, marks a different current track as leaving, and claims a slot for the new one.
 * The same pass then asks the device for missing voices, moves the fades and sets the volumes. At
 * most one used track is not leaving, and Begin relies on that. Disabling the component stops
 * every track and empties the pool.
 */
#include "game/feedback/MonoMusic.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/LoopSynth.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "game/core/LayerDefault.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoGameFlow.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoMusic::Entry, "Orrery.Source.MonoMusic.Entry") {
    type.Field("fromLevel", &Entry::fromLevel);
    type.Field("loop", &Entry::loop);
}
ORRERY_DEFINE_TYPE(MonoMusic, "Orrery.Source.MonoMusic") {
    type.Field("loops", &MonoMusic::loops);
    type.Field("volume", &MonoMusic::volume);
    type.Field("crossfadeSeconds", &MonoMusic::crossfadeSeconds);
    type.Field("duckVolume", &MonoMusic::duckVolume);
    type.Field("duckSeconds", &MonoMusic::duckSeconds);
}

namespace {
/// Seconds the music takes to dip under the fanfare, and to come back after it.
constexpr float DuckDown = 0.2f;
// Both times are for the full range of 1. A dip from 1 to 0.3 therefore takes 0.7 * 0.2 = 0.14 s,
// and the way back 0.7 * 1.2 = 0.84 s.
constexpr float DuckUp = 1.2f;
/// How often a loop the device had no voice for is asked for again.
constexpr float RetrySeconds = 1.0f;

// Moves by at most step and lands exactly on the target: from 0.9 towards 1 with step 0.2 gives 1,
// not 1.1.
float Toward(float value, float target, float step) noexcept {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

MonoMusic::MonoMusic() {
    // The newest instance replaces the one before it as the default.
    _default.Reset(this);
}

// The last match wins, which is right only while fromLevel rises. With entries at 1 and 11, index
// 9 is level 10 and gets the first loop, index 10 gets the second. Returns null when no entry
// starts early enough.
const DataMusicLoop* MonoMusic::LoopFor(int levelIndex) const noexcept {
    const DataMusicLoop* found = nullptr;
    for (const Entry& entry : loops)
        if (entry.fromLevel <= levelIndex + 1) found = entry.loop.Get();
    return found;
}

MonoMusic::Track* MonoMusic::Current() noexcept {
    for (Track& t : tracks)
        if (t.used && !t.leaving) return &t;
    return nullptr;
}

const DataMusicLoop* MonoMusic::CurrentLoop() const noexcept {
    const Track* t = const_cast<MonoMusic*>(this)->Current();
    return t ? t->loop.Get() : nullptr;
}

AudioVoice MonoMusic::CurrentVoice() const noexcept {
    const Track* t = const_cast<MonoMusic*>(this)->Current();
    return t ? t->voice : AudioVoice{};
}

int MonoMusic::SoundingCount() const noexcept {
    int n = 0;
    for (const Track& t : tracks)
        n += t.used && t.voice ? 1 : 0;
    return n;
}

// Call only when Current() is null, so that any track pushed out is a leaving one. The slot gets
// no voice here; Tick asks the device for it.
void MonoMusic::Begin(DataMusicLoop& loop) {
    Track* slot = nullptr;
    for (Track& t : tracks)
        if (!t.used) slot = &t;
    if (!slot) {
        // Three at once only when sets change faster than they fade: the quietest leaving one goes.
        slot = &tracks[0];
        for (Track& t : tracks)
            if (t.fade < slot->fade) slot = &t;
        // The voice must be stopped before the slot is overwritten, since the track holds the
        // handle used to stop it.
        if (IAudioDevice* device = Audio::Active()) device->Stop(slot->voice);
    }
    *slot = Track{};
    slot->used = true;
    slot->loop.Reset(&loop);
}

void MonoMusic::Tick(float /*dt*/) {
    const MonoGameFlow* flow = MonoGameFlow::DefaultOrNull();
    IAudioDevice* device = Audio::Active();
    // Returning here while paused freezes the fades, the duck and the retry timer together. The
    // time below is unscaled, so this check is what holds them.
    if (!device || (flow && flow->Paused())) return;
    const float seconds = Time::UnscaledDeltaTime();
    const LayerDefault* layer = LayerDefault::DefaultOrNull();

    // The loop of the level being played takes over from whatever plays.
    DataMusicLoop* wanted = layer ? const_cast<DataMusicLoop*>(LoopFor(layer->CurLevelIndex())) : nullptr;
    Track* current = Current();
    // With no wanted loop the current one fades to silence and nothing follows. Going back to a
    // loop that is still leaving starts it afresh in another slot.
    if (current && current->loop.Get() != wanted) {
        current->leaving = true;
        current = nullptr;
    }
    if (!current && wanted) Begin(*wanted);

    const bool won = layer && layer->PlayerWon();
    if (won && !wasWon) duckLeft = duckSeconds;
    wasWon = won;
    // The countdown starts at the win, so the dip itself is part of duckSeconds.
    duckLeft = std::max(0.0f, duckLeft - seconds);
    duck =
        duckLeft > 0.0f ? Toward(duck, duckVolume, seconds / DuckDown) : Toward(duck, 1.0f, seconds / DuckUp);

    retryIn = std::max(0.0f, retryIn - seconds);
    // A crossfade of zero or less makes the step 1, which completes any fade in one tick.
    const float fadeStep = crossfadeSeconds > 0.0f ? seconds / crossfadeSeconds : 1.0f;
    const float level = volume * SoundSettings::MusicLevel() * duck;
    for (Track& t : tracks) {
        if (!t.used) continue;
        // Leaving tracks never ask for a voice. A new voice starts at volume 0 and gets its real
        // level further down in this same pass.
        if (!t.leaving && !t.voice && retryIn <= 0.0f) {
            if (DataMusicLoop* loop = t.loop.Get())
                t.voice = device->PlayStream(std::make_unique<LoopSynth>(loop->Score()), 0.0f);
            if (!t.voice) retryIn = RetrySeconds;
        }
        // The fade advances whether or not the track has a voice yet.
        t.fade = Toward(t.fade, t.leaving ? 0.0f : 1.0f, fadeStep);
        if (t.leaving && t.fade <= 0.0f) {
            device->Stop(t.voice);
            t = Track{};
            continue;
        }
        // Equal power: two loops crossing keep the music's loudness.
        device->SetVolume(t.voice, level * std::sin(t.fade * std::numbers::pi_v<float> * 0.5f));
    }
}

// Slots are cleared even when there is no device, so the next Tick finds no current track and
// starts from a fade of 0.
void MonoMusic::StopAll() noexcept {
    IAudioDevice* device = Audio::Active();
    for (Track& t : tracks) {
        if (device && t.used) device->Stop(t.voice);
        t = Track{};
    }
}

void MonoMusic::HandleDisable() {
    StopAll();
    CachedBehaviour::HandleDisable();
}

// Guards what LoopFor depends on: strictly rising levels, from 1 up, each with a loop. Entries are
// numbered from 1 in the messages.
void MonoMusic::CheckContent(ContentCheck& check) const {
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (!loops[i].loop.Get())
            check.FieldError("loops", "entry " + std::to_string(i + 1) + " has no loop");
        if (loops[i].fromLevel < 1 || (i > 0 && loops[i].fromLevel <= loops[i - 1].fromLevel))
            check.FieldError("loops", "entry " + std::to_string(i + 1) +
                                          ": fromLevel must be 1 or more and rise from entry to entry");
    }
}

}  // namespace Orrery::Source
