#pragma once
// Voice bookkeeping shared by the audio devices: slots with generations, so that a stale AudioVoice never
// reaches a reused slot, and a table that grows (doubling) when every voice is busy, up to a maximum.
// Room for the maximum is reserved up front: starting sounds never allocates.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/core/Log.h"

namespace Orrery::Engine {

/// What every device keeps per voice; devices derive their slot type from it.
struct VoiceState {
    std::uint32_t generation = 0;
    /// Started and not ended.
    bool busy = false;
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
        slots_.reserve(static_cast<std::size_t>(max_));
        slots_.resize(
            static_cast<std::size_t>(initialVoices < 1 ? 1 : (initialVoices > max_ ? max_ : initialVoices)));
    }

    /// The live slot of `voice`, or nullptr when the voice is empty, stale or of another device.
    Slot* Find(AudioVoice voice) noexcept {
        if (voice.device != device_ || voice.index >= slots_.size()) return nullptr;
        Slot& s = slots_[voice.index];
        return s.busy && s.generation == voice.generation ? &s : nullptr;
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

    /// Index of a free slot, growing the table when every voice is busy; -1 when all of the maximum are
    /// busy (the first refusal is logged as a warning naming `deviceName`).
    int Acquire(std::string_view deviceName) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].busy) return static_cast<int>(i);
        if (static_cast<int>(slots_.size()) < max_) {
            const std::size_t first = slots_.size();
            const std::size_t grown = first * 2 < static_cast<std::size_t>(max_) ? first * 2 : max_;
            slots_.resize(grown);
            return static_cast<int>(first);
        }
        if (refused_++ == 0)
            Log::Warning("audio: all " + std::to_string(max_) + " voices of the " + std::string(deviceName) +
                         " device are busy; sounds are dropped until one ends");
        return -1;
    }

    /// Starts a sound in slot `index` (from Acquire): fresh state, next generation.
    AudioVoice Start(int index, float volume, bool loop) noexcept {
        Slot& s = slots_[static_cast<std::size_t>(index)];
        std::uint32_t generation = s.generation + 1;
        if (generation == 0) generation = 1;
        s = Slot{};
        s.generation = generation;
        s.busy = true;
        s.volume = ClampVolume(volume);
        s.loop = loop;
        return AudioVoice{device_, static_cast<std::uint32_t>(index), generation};
    }

    std::span<Slot> Slots() noexcept { return slots_; }
    std::span<const Slot> Slots() const noexcept { return slots_; }
    int Size() const noexcept { return static_cast<int>(slots_.size()); }
    int MaxSize() const noexcept { return max_; }
    int BusyCount() const noexcept {
        int n = 0;
        for (const Slot& s : slots_)
            n += s.busy ? 1 : 0;
        return n;
    }
    /// Sounds dropped because every voice was busy.
    int Refused() const noexcept { return refused_; }

  private:
    std::uint32_t device_;
    int max_;
    int refused_ = 0;
    std::vector<Slot> slots_;
};

}  // namespace Orrery::Engine
