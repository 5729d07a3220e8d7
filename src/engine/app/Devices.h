#pragma once
// Everything a device backend provides, handed to App in one piece: the platform (input, the screen,
// real time, presenting a frame), the renderer that draws the frames the platform presents, the audio
// device, the text measurer and, where the backend has them, haptics (may be null). Each backend has one
// function that builds its bundle (Headless::MakeDevices, Sdl::MakeDevices).
//
// The App owns the bundle: while it lives its audio device is Audio::Device() and its measurer is
// TextMetrics::Measurer(). Members are destroyed last to first, so the measurer, the audio device and
// the renderer (which may use what the platform opened: fonts, SDL, the GL context) go before the
// platform.

#include <memory>

#include "engine/app/Platform.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/input/Haptics.h"
#include "engine/render/ISceneRenderer.h"
#include "engine/ui/ITextMeasurer.h"

namespace Orrery::Engine {

struct Devices {
    std::unique_ptr<IPlatform> platform;
    std::unique_ptr<ISceneRenderer> renderer;
    std::unique_ptr<IAudioDevice> audio;
    std::unique_ptr<ITextMeasurer> text;
    std::unique_ptr<IHaptics> haptics;
};

}  // namespace Orrery::Engine
