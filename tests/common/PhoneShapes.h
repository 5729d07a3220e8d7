#pragma once
// The screens the game is laid out for, one table for every layout test: today's phones held upright
// and sideways, a small phone, tablets both ways and a foldable's inner screen, each in CSS pixels at
// its usual device pixel ratio with the insets its notch and home indicator take; then the desktop
// windows (one pixel per CSS pixel, no insets). A test runs the screen in device pixels (CSS pixels ×
// ratio) and judges what a player reads and touches in CSS pixels (MinTextCss, MinButtonCss).
//
// A new shape is one line in Shapes(); the name becomes part of the test's name.

#include <cmath>
#include <ostream>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/core/Screen.h"

namespace Orrery::Testing {

/// The smallest text a player should have to read and the shortest button they should have to hit,
/// in CSS pixels.
inline constexpr float MinTextCss = 14.0f;
inline constexpr float MinButtonCss = 44.0f;

struct CssInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

struct PhoneShape {
    const char* name;
    int cssWidth, cssHeight;
    float pixelRatio;
    CssInsets insets;

    int DeviceWidth() const noexcept { return Device(static_cast<float>(cssWidth)); }
    int DeviceHeight() const noexcept { return Device(static_cast<float>(cssHeight)); }
    Engine::ScreenInsets DeviceInsets() const noexcept {
        return {Device(insets.left), Device(insets.top), Device(insets.right), Device(insets.bottom)};
    }
    /// Device pixels as CSS pixels.
    float Css(float devicePixels) const noexcept { return devicePixels / pixelRatio; }
    bool Landscape() const noexcept { return cssWidth > cssHeight; }
    /// The same device turned a quarter to the left: the top edge (and its notch) becomes the left one.
    PhoneShape Turned() const noexcept {
        return {
            name, cssHeight, cssWidth, pixelRatio, {insets.top, insets.right, insets.bottom, insets.left}};
    }
    /// Runs the screen on `platform` from its next poll on.
    void ApplyTo(Headless::HeadlessPlatform& platform) const noexcept {
        platform.SetScreenSize(DeviceWidth(), DeviceHeight());
        platform.SetInsets(DeviceInsets());
    }

  private:
    int Device(float css) const noexcept { return static_cast<int>(std::lround(css * pixelRatio)); }
};

/// A notch above and a home indicator below, and the same notch beside a phone held sideways.
inline constexpr CssInsets PortraitNotch{0.0f, 47.0f, 0.0f, 34.0f};
inline constexpr CssInsets LandscapeNotch{47.0f, 0.0f, 47.0f, 0.0f};
/// The status bar of a phone without a notch, running as an installed web app. (A notch on the
/// smallest phone would leave 320 × 487: too short for thirty level cells of readable text on a card,
/// and no phone that small has one.)
inline constexpr CssInsets StatusBar{0.0f, 20.0f, 0.0f, 0.0f};

/// Phones, tablets and the foldable.
inline const std::vector<PhoneShape>& PhoneShapes() {
    static const std::vector<PhoneShape> shapes = {
        {"Phone360x800", 360, 800, 3.0f, PortraitNotch},
        {"Phone390x844", 390, 844, 3.0f, PortraitNotch},
        {"Phone412x915", 412, 915, 2.625f, PortraitNotch},
        {"Phone375x667", 375, 667, 2.0f, PortraitNotch},
        {"Phone320x568", 320, 568, 2.0f, StatusBar},
        {"Tablet768x1024", 768, 1024, 2.0f, {}},
        {"Tablet1024x768", 1024, 768, 2.0f, {}},
        {"Phone844x390", 844, 390, 3.0f, LandscapeNotch},
        {"Phone915x412", 915, 412, 2.625f, LandscapeNotch},
        {"Foldable673x841", 673, 841, 2.5f, PortraitNotch},
    };
    return shapes;
}

/// Desktop windows: the default 9:16 window and the screenshots' shapes.
inline const std::vector<PhoneShape>& WindowShapes() {
    static const std::vector<PhoneShape> shapes = {
        {"Window540x960", 540, 960, 1.0f, {}},
        {"Window1080x1920", 1080, 1920, 1.0f, {}},
        {"Window960x540", 960, 540, 1.0f, {}},
        {"Window2560x1440", 2560, 1440, 1.0f, {}},
    };
    return shapes;
}

/// Every shape above, phones first.
inline std::vector<PhoneShape> AllShapes() {
    std::vector<PhoneShape> all = PhoneShapes();
    all.insert(all.end(), WindowShapes().begin(), WindowShapes().end());
    return all;
}

inline void PrintTo(const PhoneShape& shape, std::ostream* os) {
    *os << shape.name;
}

}  // namespace Orrery::Testing
