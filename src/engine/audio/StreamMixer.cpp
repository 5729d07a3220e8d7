/*
 * Runs a fixed set of stream slots shared by two threads through one atomic phase per slot. Play
 * moves a slot from Idle to Live and End to Stopping, both on the main thread; MixBlock fades the
 * stream out and sets Done, and Update then destroys it and returns the slot to Idle. Release
 * stores paired with acquire loads hand the stream over at each step. The busy flag and generation
 * belong to the main thread alone, so a voice goes stale at Stop, before its slot can be reused.
 */
#include "engine/audio/StreamMixer.h"

#include <algorithm>
#include <string>

#include "engine/audio/VoiceTable.h"
#include "engine/core/Log.h"

namespace Orrery::Engine {

// The scratch buffer gets its full size here so that mixing doesn't allocate. The rate is at least
// 1 because Position divides by it.
StreamMixer::StreamMixer(std::uint32_t device, int sampleRate, Mixing mixing)
    : device_(device),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      mixing_(mixing),
      scratch_(static_cast<std::size_t>(MaxBlockFrames) * 2) {}

StreamMixer::~StreamMixer() = default;

StreamMixer::Slot* StreamMixer::Find(AudioVoice voice) noexcept {
    if (voice.device != device_ || !IsStream(voice)) return nullptr;
    // Index 0x80000002, for example, is slot 2 once the stream bit is removed.
    const std::uint32_t index = voice.index & ~StreamBit;
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    // The generation changes only at the next Play, so busy is what makes a stopped voice stale at
    // once.
    return s.busy && s.generation == voice.generation ? &s : nullptr;
}

const StreamMixer::Slot* StreamMixer::Find(AudioVoice voice) const noexcept {
    return const_cast<StreamMixer*>(this)->Find(voice);
}

// Leaves the slot's own volume untouched, so it returns when the pause or hold ends. Relaxed order
// is enough, as the target is a lone value that guards no other data.
void StreamMixer::Publish(Slot& s) noexcept {
    s.target.store(s.paused || allHeld_ ? 0.0f : s.volume, std::memory_order_relaxed);
}

AudioVoice StreamMixer::Play(std::unique_ptr<IAudioStream> stream, float volume) {
    if (!stream) return {};
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // Tests the phase, not busy: a stopped slot is no longer busy but still owns its stream
        // until Update clears it.
        if (s.phase.load(std::memory_order_acquire) != Idle) continue;
        stream->Prepare(sampleRate_);
        s.stream = std::move(stream);
        // Skips 0 on wrap-around, the generation of an empty voice.
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.busy = true;
        s.paused = false;
        s.held = false;
        s.volume = ClampVolume(volume);
        s.seconds = 0.0;
        s.mixedFrames.store(0, std::memory_order_relaxed);
        Publish(s);
        // Hands the stream to the mixing thread: everything written above is seen with it.
        s.phase.store(Live, std::memory_order_release);
        return AudioVoice{device_, static_cast<std::uint32_t>(i) | StreamBit, s.generation};
    }
    if (refused_++ == 0)
        Log::Warning("audio: all " + std::to_string(MaxStreams) +
                     " stream voices are busy; streams are dropped until one is let go");
    return {};
}

void StreamMixer::End(Slot& s) noexcept {
    s.busy = false;
    s.held = false;
    // With no mixing thread nobody else can be using the stream, so it goes right away.
    if (mixing_ == Mixing::None) {
        s.stream.reset();
        s.phase.store(Idle, std::memory_order_release);
    } else {
        s.phase.store(Stopping, std::memory_order_release);
    }
}

void StreamMixer::Stop(AudioVoice voice) noexcept {
    if (Slot* s = Find(voice)) End(*s);
}

void StreamMixer::SetVolume(AudioVoice voice, float volume) noexcept {
    if (Slot* s = Find(voice)) {
        s->volume = ClampVolume(volume);
        Publish(*s);
    }
}

void StreamMixer::Pause(AudioVoice voice) noexcept {
    if (Slot* s = Find(voice)) {
        s->paused = true;
        Publish(*s);
    }
}

void StreamMixer::Resume(AudioVoice voice) noexcept {
    if (Slot* s = Find(voice)) {
        s->paused = false;
        // Forgets the hold as well; otherwise a Pause made after this would be undone by
        // ReleaseHeld.
        s->held = false;
        Publish(*s);
    }
}

bool StreamMixer::IsPlaying(AudioVoice voice) const noexcept {
    return Find(voice) != nullptr;
}

bool StreamMixer::IsPaused(AudioVoice voice) const noexcept {
    const Slot* s = Find(voice);
    return s && s->paused;
}

float StreamMixer::Volume(AudioVoice voice) const noexcept {
    const Slot* s = Find(voice);
    return s ? s->volume : 0.0f;
}

int StreamMixer::PlayingCount() const noexcept {
    int n = 0;
    for (const Slot& s : slots_)
        n += s.busy ? 1 : 0;
    return n;
}

// Works beside the paused flags without changing them, so individually paused streams stay paused
// when the hold is lifted.
void StreamMixer::SetAllHeld(bool held) noexcept {
    allHeld_ = held;
    for (Slot& s : slots_)
        if (s.busy) Publish(s);
}

void StreamMixer::HoldPlaying() noexcept {
    // Streams already paused are passed over and not marked, which is how ReleaseHeld knows to
    // leave them alone.
    for (Slot& s : slots_)
        if (s.busy && !s.paused) {
            s.paused = true;
            s.held = true;
            Publish(s);
        }
}

void StreamMixer::ReleaseHeld() noexcept {
    for (Slot& s : slots_)
        if (s.busy && s.held) {
            s.paused = false;
            s.held = false;
            Publish(s);
        }
}

double StreamMixer::Position(AudioVoice voice) const noexcept {
    const Slot* s = Find(voice);
    if (!s) return 0.0;
    if (mixing_ == Mixing::None) return s->seconds;
    // Counts rendered frames: 96000 at a rate of 48000 is 2 s. It stands still while a stream is
    // silent, since MixBlock doesn't render it then.
    return static_cast<double>(s->mixedFrames.load(std::memory_order_relaxed)) / sampleRate_;
}

void StreamMixer::Update(float unscaledSeconds) noexcept {
    for (Slot& s : slots_) {
        if (mixing_ == Mixing::None) {
            if (s.busy && !s.paused && !allHeld_ && unscaledSeconds > 0.0f) s.seconds += unscaledSeconds;
        } else if (s.phase.load(std::memory_order_acquire) == Done) {
            s.stream.reset();
            s.phase.store(Idle, std::memory_order_release);
        }
    }
}

bool StreamMixer::AnySounding() const noexcept {
    for (const Slot& s : slots_) {
        const int phase = s.phase.load(std::memory_order_acquire);
        // Stopping counts too, because only a further Mix can bring the slot to Done and let
        // Update free the stream.
        if (phase == Live || phase == Stopping) return true;
    }
    return false;
}

void StreamMixer::Mix(std::span<float> stereo) noexcept {
    const std::size_t block = static_cast<std::size_t>(MaxBlockFrames) * 2;
    // A request for 5000 frames becomes passes of 2048, 2048 and 904. The mask drops a trailing
    // half frame.
    for (std::size_t at = 0; at + 1 < stereo.size(); at += block)
        MixBlock(stereo.subspan(at, std::min(block, (stereo.size() - at) & ~std::size_t{1})));
}

void StreamMixer::MixBlock(std::span<float> stereo) noexcept {
    const std::size_t frames = stereo.size() / 2;
    if (frames == 0) return;
    for (Slot& s : slots_) {
        const int phase = s.phase.load(std::memory_order_acquire);
        if (phase != Live && phase != Stopping) continue;
        const float target = phase == Stopping ? 0.0f : s.target.load(std::memory_order_relaxed);
        // The current gain is tested as well, so a stream just paused or stopped gets one more
        // pass to fade out in.
        if (s.gain > 0.0f || target > 0.0f) {
            // A silent stream is not rendered: it holds its place until it is heard again.
            const std::span<float> pass(scratch_.data(), frames * 2);
            s.stream->Render(pass);
            s.mixedFrames.fetch_add(static_cast<std::int64_t>(frames), std::memory_order_relaxed);
            // A straight ramp over the pass: from 0 to 0.8 in 512 frames, the gain grows by
            // 0.0015625 per frame.
            const float step = (target - s.gain) / static_cast<float>(frames);
            float gain = s.gain;
            for (std::size_t i = 0; i < frames; ++i) {
                gain += step;
                stereo[2 * i] += pass[2 * i] * gain;
                stereo[2 * i + 1] += pass[2 * i + 1] * gain;
            }
            // Set exactly, as rounding in the ramp could leave a tiny gain that keeps a silent
            // stream rendering.
            s.gain = target;
        }
        if (phase == Stopping) {
            s.gain = 0.0f;
            // Must come last: after this store the main thread may destroy the stream. The zero
            // gain above lets the slot's next stream fade in from silence.
            s.phase.store(Done, std::memory_order_release);
        }
    }
}

}  // namespace Orrery::Engine
