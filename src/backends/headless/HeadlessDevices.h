#pragma once
// The headless backend's devices in one bundle for App: the scripted platform, the renderer that draws
// nothing, the silent audio device with real durations, the fixed-advance text measurer and haptics that
// record their pulses.
//
//   Headless::HeadlessDevices headless = Headless::MakeDevices();
//   Headless::HeadlessPlatform& platform = headless.platform;   // to queue pointer events, advance time
//   Engine::App app(std::move(headless.devices));

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/headless/HeadlessHaptics.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Devices.h"

namespace Orrery::Headless {

struct HeadlessDeviceOptions {
    /// The screen in pixels (a 9:16 portrait phone by default).
    int width = 1080;
    int height = 1920;
    /// Voices of the audio device at first, and at most.
    int voices = HeadlessAudioDevice::DefaultVoices;
    int maxVoices = HeadlessAudioDevice::DefaultMaxVoices;
};

/// The bundle and typed views of three of its stand-ins. The views stay valid while the bundle's devices
/// live (in the App they were handed to); one whose device a caller replaces in `devices` must not be used.
struct HeadlessDevices {
    Engine::Devices devices;
    HeadlessPlatform& platform;
    HeadlessAudioDevice& audio;
    HeadlessHaptics& haptics;
};

HeadlessDevices MakeDevices(const HeadlessDeviceOptions& options = {});

}  // namespace Orrery::Headless
