#pragma once
// Voice bookkeeping shared by the audio devices: a slot table of voices, so that a stale AudioVoice never
// reaches a reused slot, that grows (doubling) when every voice is busy, up to a maximum. Room for the
// maximum is reserved up front: starting and ending sounds never allocates. A voice's index is its slot
// (the SDL device's mixer channel).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/audio/IAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SlotTable.h"

namespace Orrery::Engine {

/// What every device keeps per voice; devices derive their slot type from it.
struct VoiceState {
    /// Paused on its own (PauseAll holds voices without touching this).
    bool paused = false;
    /// Paused by HoldPlaying, to be resumed by ReleaseHeld.
    bool held = false;
    bool loop = false;
    float volume = 1.0f;
};

/// Volume clamped to 0..1; NaN is silence.
inline float ClampVolume(float volume) noexcept {
    return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}

template <class Slot>
class VoiceTable {
    static_assert(std::is_base_of_v<VoiceState, Slot>);

  public:
    VoiceTable(std::uint32_t device, int initialVoices, int maxVoices)
        : device_(device), max_(maxVoices < 1 ? 1 : maxVoices) {
        slots_.Reserve(static_cast<std::uint32_t>(max_));
        slots_.Grow(static_cast<std::uint32_t>(
            initialVoices < 1 ? 1 : (initialVoices > max_ ? max_ : initialVoices)));
    }

    /// The live slot of `voice`, or nullptr when the voice is empty, stale or of another device.
    Slot* Find(AudioVoice voice) noexcept {
        return voice.device == device_ ? slots_.Find(voice.index, voice.generation) : nullptr;
    }
    const Slot* Find(AudioVoice voice) const noexcept { return const_cast<VoiceTable*>(this)->Find(voice); }

    /// Paused on its own; false for a stale voice.
    bool IsPaused(AudioVoice voice) const noexcept {
        const Slot* s = Find(voice);
        return s && s->paused;
    }
    /// 0 for a stale voice.
    float Volume(AudioVoice voice) const noexcept {
        const Slot* s = Find(voice);
        return s ? s->volume : 0.0f;
    }

    /// Starts a sound in a free slot, growing the table when every voice is busy: fresh state with
    /// `volume` (clamped) and `loop`. The empty voice when all of the maximum are busy (the first refusal
    /// is logged as a warning naming `deviceName`).
    AudioVoice Start(std::string_view deviceName, float volume, bool loop) {
        if (!slots_.HasFree()) {
            if (Size() == max_) {
                if (refused_++ == 0)
                    Log::Warning("audio: all " + std::to_string(max_) + " voices of the " +
                                 std::string(deviceName) +
                                 " device are busy; sounds are dropped until one ends");
                return {};
            }
            slots_.Grow(static_cast<std::uint32_t>(Size() * 2 < max_ ? Size() : max_ - Size()));
        }
        Slot fresh;
        fresh.volume = ClampVolume(volume);
        fresh.loop = loop;
        const std::uint32_t index = slots_.Insert(fresh);
        return AudioVoice{device_, index, slots_.Generation(index)};
    }

    /// Ends the sound in slot `index` (busy): its voice goes stale and the slot is free.
    void End(std::uint32_t index) noexcept { slots_.Erase(index); }

    /// Calls f(index, slot) for every busy slot, in index order; f may End the slot it is given.
    template <class F>
    void ForEachBusy(F&& f) {
        slots_.ForEach(f);
    }
    template <class F>
    void ForEachBusy(F&& f) const {
        slots_.ForEach(f);
    }

    int Size() const noexcept { return static_cast<int>(slots_.Size()); }
    int MaxSize() const noexcept { return max_; }
    int BusyCount() const noexcept { return static_cast<int>(slots_.Count()); }
    /// Sounds dropped because every voice was busy.
    int Refused() const noexcept { return refused_; }

  private:
    std::uint32_t device_;
    int max_;
    int refused_ = 0;
    SlotTable<Slot> slots_;
};

}  // namespace Orrery::Engine
