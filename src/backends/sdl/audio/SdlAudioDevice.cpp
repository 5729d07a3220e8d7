/*
 * Plays clips on SDL_mixer channels and streams through a StreamMixer. Play converts the clip
 * (ChunkFor, cached), takes a voice from the table and leaves it pending; the next Update starts
 * it on the channel with the voice's index, and later Updates restart or end voices whose channel
 * has run out. Stop, volume, loop and pause calls act on the slot, and on the channel too once the
 * voice has started. Voices that StreamMixer::IsStream recognises are handed to streams_, whose
 * mix the audio thread pulls through MixStreams.
 */
#include "backends/sdl/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/sdl/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Pitch.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace Orrery::Sdl {

using Engine::AudioClip;
using Engine::AudioVoice;
using Engine::ClampVolume;
using Engine::EngineError;
using Engine::Log;
using Engine::StreamMixer;

namespace {

// Process-wide flag behind the one-device rule: the constructor tests it first and sets it last,
// so a constructor that throws leaves it clear; the destructor clears it.
bool& OpenFlag() noexcept {
    static bool open = false;
    return open;
}

int MixerVolume(float volume) noexcept {
    return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
}

std::uint64_t Now() noexcept {
    return SDL_GetTicks64();
}

// The cast to unsigned keeps a negative pitch from sign-extending over the id: id 7 at -100 cents
// gives 0x00000007FFFFFF9C, not a key with the whole high half set.
std::int64_t ClipKey(const AudioClip& clip, int cents) noexcept {
    return (static_cast<std::int64_t>(clip.InstanceId()) << 32) | static_cast<std::uint32_t>(cents);
}

// Clamps first because a float outside the 16-bit range has no defined conversion. The fraction is
// dropped: 0.5 gives 16383, and -1.0 gives -32767.
Sint16 ToSample(float v) noexcept {
    const float clamped = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<Sint16>(clamped * 32767.0f);
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(int initialVoices, int maxVoices)
    : voices_(Serial(), initialVoices, maxVoices) {
    if (OpenFlag()) throw EngineError("audio: an SDL_mixer device is open already");
    SilenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw EngineError(std::string("audio: SDL audio cannot start: ") + SDL_GetError());
    // Rate and channel count may differ from the request, so they are queried below. The
    // destructor does not run when a constructor throws, so the failure path stops the subsystem
    // itself.
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw EngineError("audio: no sound output can be opened: " + reason);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    outputSdlFormat_ = format;
    output_ = Engine::PcmFormat{rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format))};
    Mix_AllocateChannels(voices_.Size());
    const char* driver = SDL_GetCurrentAudioDriver();
    name_ = std::string("SDL_mixer on ") + (driver ? driver : "an unknown driver");
    clips_.reserve(64);
    streams_ = std::make_unique<StreamMixer>(Serial(), rate, StreamMixer::Mixing::OnItsOwnThread);
    streamMix_.resize(static_cast<std::size_t>(StreamMixer::MaxBlockFrames) * 2);
    // Hooked only after streams_ and streamMix_ are ready, as the audio thread may call MixStreams
    // at once. MixStreams writes Sint16, hence the format test.
    if (format == AUDIO_S16SYS)
        Mix_HookMusic(&SdlAudioDevice::MixStreams, this);
    else
        Log::Warning("audio: the output is not 16-bit; streams (music) stay silent");
    OpenFlag() = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Taken under the mixer's lock: once it returns, the hook no longer runs.
    Mix_HookMusic(nullptr, nullptr);
    // Channels stop before their chunks are freed, and the chunks are freed before clips_ drops
    // the sample buffers they point into.
    Mix_HaltChannel(-1);
    for (auto& [id, cached] : clips_)
        Mix_FreeChunk(cached.chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    OpenFlag() = false;
}

// ---- clips ----------------------------------------------------------------------------------

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip, int cents) {
    if (auto it = clips_.find(ClipKey(clip, cents)); it != clips_.end()) return it->second.chunk;
    DropDeadClips();

    // Converted once per pitch, kept for the device's life (clips are assets and live as long). A pitch
    // is a conversion from another rate: the samples taken as if recorded that much faster.
    const Engine::PcmFormat& in = clip.Format();
    const SDL_AudioFormat inFormat = in.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    // With a factor of 2, 22050 Hz input is declared as 44100 Hz, so it converts to half as many
    // output frames and plays in half the time, an octave up.
    const int inRate = static_cast<int>(std::lround(in.sampleRate * Engine::PitchOfCents(cents)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, inFormat, static_cast<Uint8>(in.channels), inRate, outputSdlFormat_,
                          static_cast<Uint8>(output_.channels), output_.sampleRate) < 0) {
        Log::Error("audio: " + clip.ToString() + " cannot be converted for playback: " + SDL_GetError());
        return nullptr;
    }
    const auto samples = clip.Samples();
    CachedClip cached;
    cached.clip.Reset(const_cast<AudioClip*>(&clip));
    // SDL converts in place, so the buffer must hold the input times len_mult while it runs; it is
    // cut to the real length, len_cvt, afterwards.
    cached.data.resize(samples.size() * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (!samples.empty()) std::memcpy(cached.data.data(), samples.data(), samples.size());
    if (cvt.needed) {
        cvt.buf = cached.data.data();
        cvt.len = static_cast<int>(samples.size());
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("audio: " + clip.ToString() + " cannot be converted for playback: " + SDL_GetError());
            return nullptr;
        }
        cached.data.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        cached.data.resize(samples.size());
    }
    // The chunk points into cached.data without copying it. Moving the vector into the map keeps
    // its heap buffer, so the pointer stays valid, but the data must not be resized from here on.
    cached.chunk = Mix_QuickLoad_RAW(cached.data.data(), static_cast<Uint32>(cached.data.size()));
    if (!cached.chunk) {
        Log::Error("audio: " + clip.ToString() + " cannot be loaded into the mixer: " + Mix_GetError());
        return nullptr;
    }
    return clips_.emplace(ClipKey(clip, cents), std::move(cached)).first->second.chunk;
}

// Runs on each cache miss. An entry goes only when its clip handle tests empty and no busy voice
// holds its chunk; pending voices count too, as Update will still hand their chunk to the mixer.
void SdlAudioDevice::DropDeadClips() noexcept {
    for (auto it = clips_.begin(); it != clips_.end();) {
        bool inUse = false;
        voices_.ForEachBusy(
            [&](std::uint32_t, const Slot& s) { inUse = inUse || s.chunk == it->second.chunk; });
        if (!it->second.clip && !inUse) {
            Mix_FreeChunk(it->second.chunk);
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- voices ---------------------------------------------------------------------------------

AudioVoice SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop, float pitch) {
    const int cents = Engine::PitchCents(pitch);
    Mix_Chunk* chunk = ChunkFor(clip, cents);
    if (!chunk) return {};
    // A voice whose channel ran out stays busy until the next Update; ending those first lets a
    // full table reuse slots before it grows or refuses.
    if (voices_.BusyCount() == voices_.Size()) Reclaim();
    const int before = voices_.Size();
    const AudioVoice voice = voices_.Start(Name(), volume, loop);
    if (!voice) return {};
    if (voices_.Size() != before) Mix_AllocateChannels(voices_.Size());
    Slot& s = *voices_.Find(voice);
    s.chunk = chunk;
    // Length of one pass at this pitch, rounded up: 1.5 s at a factor of 2 gives 750 ms. SetLoop
    // needs it to find where a pass ends.
    s.durationMs =
        static_cast<std::uint32_t>(std::ceil(clip.Duration() / Engine::PitchOfCents(cents) * 1000.0));
    return voice;
}

AudioVoice SdlAudioDevice::PlayStream(std::unique_ptr<Engine::IAudioStream> stream, float volume) {
    return streams_->Play(std::move(stream), volume);
}

// Runs on the audio thread. Samples are 16-bit, so 4096 bytes of stereo are 1024 frames; they are
// handled in blocks because streamMix_ holds only MaxBlockFrames stereo pairs. Returning early
// keeps the silence already in the buffer.
void SdlAudioDevice::MixStreams(void* self, std::uint8_t* bytes, int length) noexcept {
    SdlAudioDevice& device = *static_cast<SdlAudioDevice*>(self);
    if (!device.streams_->AnySounding()) return;
    const int channels = device.output_.channels;
    auto* out = reinterpret_cast<Sint16*>(bytes);
    const auto step = static_cast<std::size_t>(channels);
    int frames = length / (channels * 2);
    while (frames > 0) {
        const int n = frames < StreamMixer::MaxBlockFrames ? frames : StreamMixer::MaxBlockFrames;
        const std::span<float> mix(device.streamMix_.data(), static_cast<std::size_t>(n) * 2);
        std::fill(mix.begin(), mix.end(), 0.0f);
        device.streams_->Mix(mix);
        for (int i = 0; i < n; ++i) {
            const float left = mix[2 * static_cast<std::size_t>(i)];
            const float right = mix[2 * static_cast<std::size_t>(i) + 1];
            if (channels == 1) {
                out[i] = ToSample((left + right) * 0.5f);
            } else {
                // Channels past the first two (surround outputs) stay silent.
                out[static_cast<std::size_t>(i) * step] = ToSample(left);
                out[static_cast<std::size_t>(i) * step + 1] = ToSample(right);
            }
        }
        out += static_cast<std::size_t>(n) * step;
        frames -= n;
    }
}

void SdlAudioDevice::Start(int channel, Slot& s, bool loops) noexcept {
    s.pending = false;
    s.restartOnEnd = false;
    s.mixerLoops = loops;
    s.startedAt = Now();
    s.heldMs = 0;
    Mix_Volume(channel, MixerVolume(s.volume));
    if (Mix_PlayChannel(channel, s.chunk, loops ? -1 : 0) < 0) {
        Log::Error(std::string("audio: the mixer refused a sound: ") + Mix_GetError());
        voices_.End(static_cast<std::uint32_t>(channel));
        return;
    }
    // The voice was paused while pending, or everything is paused: it takes its channel but waits,
    // its held time counted from the start.
    if (Held(s)) {
        s.heldSince = s.startedAt;
        Mix_Pause(channel);
    }
}

// A pending voice and one due to restart count as sounding although their channel may be idle.
// Mix_Playing is also non-zero for a paused channel, so a pause is not mistaken for an end.
bool SdlAudioDevice::Sounding(int channel, const Slot& s) const noexcept {
    return s.pending || s.restartOnEnd || Mix_Playing(channel) != 0;
}

void SdlAudioDevice::Reclaim() noexcept {
    voices_.ForEachBusy([&](std::uint32_t index, const Slot& s) {
        if (!Sounding(static_cast<int>(index), s)) voices_.End(index);
    });
}

void SdlAudioDevice::Stop(AudioVoice voice) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->Stop(voice);
    Slot* s = voices_.Find(voice);
    if (!s) return;
    if (!s->pending) Mix_HaltChannel(Channel(voice));
    voices_.End(voice.index);
}

void SdlAudioDevice::SetVolume(AudioVoice voice, float volume) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->SetVolume(voice, volume);
    Slot* s = voices_.Find(voice);
    if (!s) return;
    s->volume = ClampVolume(volume);
    if (!s->pending) Mix_Volume(Channel(voice), MixerVolume(s->volume));
}

void SdlAudioDevice::SetLoop(AudioVoice voice, bool loop) noexcept {
    Slot* s = voices_.Find(voice);
    if (!s || s->loop == loop) return;
    s->loop = loop;
    if (s->pending) return;
    const int channel = Channel(voice);
    if (s->mixerLoops) {
        // The mixer loops endlessly: let it go on, or end it with the current pass.
        if (loop) {
            Mix_ExpireChannel(channel, -1);
            return;
        }
        // Time left in the current pass. Started at 10000 with 500 ms held and a 2000 ms pass, at
        // 15500 it has played 5000, is 1000 into its third pass and expires in 1000 ms. The result
        // is never 0, which would remove the expiry instead of setting it.
        const std::uint64_t now = Now();
        const std::uint64_t held = s->heldMs + (Held(*s) ? now - s->heldSince : 0);
        const std::uint64_t played = now - s->startedAt - held;
        const std::uint64_t length = s->durationMs > 0 ? s->durationMs : 1;
        Mix_ExpireChannel(channel, static_cast<int>(length - played % length));
    } else {
        // A single pass is playing: play again, looping, when it ends (Update), or not.
        s->restartOnEnd = loop;
    }
}

// Callers make sure that the voice is not held yet; a second Hold would overwrite heldSince and
// lose the time already held.
void SdlAudioDevice::Hold(int channel, Slot& s) noexcept {
    s.heldSince = Now();
    if (!s.pending) Mix_Pause(channel);
}

void SdlAudioDevice::Release(int channel, Slot& s) noexcept {
    s.heldMs += Now() - s.heldSince;
    if (!s.pending) Mix_Resume(channel);
}

void SdlAudioDevice::Pause(AudioVoice voice) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->Pause(voice);
    Slot* s = voices_.Find(voice);
    if (!s || s->paused) return;
    // Under PauseAll the channel is on hold already: only the flag is set, so that ResumeAll
    // leaves this voice paused.
    if (!Held(*s)) Hold(Channel(voice), *s);
    s->paused = true;
}

void SdlAudioDevice::Resume(AudioVoice voice) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->Resume(voice);
    Slot* s = voices_.Find(voice);
    if (!s || !s->paused) return;
    s->paused = false;
    // Dropped so that a later Pause by the caller is not undone by ReleaseHeld.
    s->held = false;
    if (!Held(*s)) Release(Channel(voice), *s);
}

void SdlAudioDevice::PauseAll() noexcept {
    if (allPaused_) return;
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        if (!s.paused) Hold(static_cast<int>(index), s);
    });
    allPaused_ = true;
    streams_->SetAllHeld(true);
}

void SdlAudioDevice::ResumeAll() noexcept {
    if (!allPaused_) return;
    allPaused_ = false;
    streams_->SetAllHeld(false);
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        if (!s.paused) Release(static_cast<int>(index), s);
    });
}

// Pauses just the voices that are not paused yet and marks them held, so ReleaseHeld can tell them
// from those the caller paused.
void SdlAudioDevice::HoldPlaying() noexcept {
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        if (s.paused) return;
        if (!Held(s)) Hold(static_cast<int>(index), s);
        s.paused = s.held = true;
    });
    streams_->HoldPlaying();
}

void SdlAudioDevice::ReleaseHeld() noexcept {
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        if (!s.held) return;
        s.paused = s.held = false;
        if (!Held(s)) Release(static_cast<int>(index), s);
    });
    streams_->ReleaseHeld();
}

bool SdlAudioDevice::IsPlaying(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->IsPlaying(voice);
    const Slot* s = voices_.Find(voice);
    return s && Sounding(Channel(voice), *s);
}

bool SdlAudioDevice::IsPaused(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->IsPaused(voice);
    return voices_.IsPaused(voice);
}

float SdlAudioDevice::Volume(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_->Volume(voice);
    return voices_.Volume(voice);
}

int SdlAudioDevice::PlayingCount() const noexcept {
    int n = 0;
    voices_.ForEachBusy(
        [&](std::uint32_t index, const Slot& s) { n += Sounding(static_cast<int>(index), s) ? 1 : 0; });
    return n + streams_->PlayingCount();
}

void SdlAudioDevice::Update(float unscaledSeconds) noexcept {
    streams_->Update(unscaledSeconds);
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        const int channel = static_cast<int>(index);
        if (s.pending) {
            Start(channel, s, s.loop);
        } else if (Mix_Playing(channel) == 0) {
            if (s.restartOnEnd)
                Start(channel, s, true);
            else
                voices_.End(index);
        }
    });
}

// ---- installation ---------------------------------------------------------------------------

std::unique_ptr<Engine::IAudioDevice> OpenAudioDevice() {
    std::unique_ptr<Engine::IAudioDevice> device;
    try {
        // Only EngineError leads to the silent device; other exceptions pass through.
        device = std::make_unique<SdlAudioDevice>();
    } catch (const EngineError& e) {
        Log::Warning(std::string(e.what()) + "; the game runs silently");
        return std::make_unique<Headless::HeadlessAudioDevice>();
    }
    Log::Info("audio: " + std::string(device->Name()));
    return device;
}

}  // namespace Orrery::Sdl
