/*
 * Builds the headless devices and returns them as one bundle, with references to the three that
 * callers script or inspect.
 */
#include "backends/headless/HeadlessDevices.h"

#include <memory>

#include "backends/headless/HeadlessRenderer.h"
#include "backends/headless/HeadlessTextMeasurer.h"

namespace Orrery::Headless {

HeadlessDevices MakeDevices(const HeadlessDeviceOptions& options) {
    auto platform = std::make_unique<HeadlessPlatform>(options.width, options.height);
    auto audio = std::make_unique<HeadlessAudioDevice>(options.voices, options.maxVoices);
    // References are taken while the pointers still own the devices; moving a unique_ptr leaves
    // its object in place, so they hold after the moves below.
    HeadlessPlatform& platformView = *platform;
    auto haptics = std::make_unique<HeadlessHaptics>();
    HeadlessAudioDevice& audioView = *audio;
    HeadlessHaptics& hapticsView = *haptics;
    return {{std::move(platform), std::make_unique<HeadlessRenderer>(), std::move(audio),
             std::make_unique<HeadlessTextMeasurer>(), std::move(haptics)},
            platformView,
            audioView,
            hapticsView};
}

}  // namespace Orrery::Headless
