// The shipped levels drawn as players see them, and as players with each of the three kinds of
// dichromacy see them: the force fields and the teleport exits stand out from the floor under them by
// at least 3:1 (WCAG's contrast of relative luminances) in every one of those sights.
//
// An obstacle's pixels are those that change when its renderers are switched off; the floor's are the
// same pixels with them off. Each sight is a colour-vision deficiency simulation (Machado, Oliveira and
// Fernandes 2009, severity 1) applied to linear RGB; the luminance compared is the median over the
// obstacle's pixels, so that the antialiased rim does not count as the obstacle's colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "common/TempDirectory.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameBoot.h"
#include "game/core/MonoLevelController.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;
using namespace Orrery::Source;

/// A 3 × 3 matrix on linear RGB, rows giving R', G', B'.
using Matrix = std::array<std::array<double, 3>, 3>;

struct Sight {
    const char* name;
    Matrix matrix;
};

constexpr Sight Sights[] = {
    {"normal", {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// WCAG relative luminance of a drawn pixel as `sight` sees it.
double Luminance(const unsigned char* rgb, const Sight& sight) {
    const double in[3] = {Linear(rgb[0]), Linear(rgb[1]), Linear(rgb[2])};
    double out[3];
    for (int row = 0; row < 3; ++row) {
        const auto& m = sight.matrix[static_cast<std::size_t>(row)];
        out[row] = std::clamp(m[0] * in[0] + m[1] * in[1] + m[2] * in[2], 0.0, 1.0);
    }
    return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Look {
    /// Level number (1-based) and section shown.
    int level;
    int section;
    /// The obstacle, from the level's root; its renderers are switched off to find its pixels.
    const char* path;
    /// A child of it left on (a teleport's exit, measured on its own).
    const char* keep;
    const char* what;
    /// The floor the level is laid on, for the report.
    const char* floor;
    bool required;
};

class ObstacleContrastTest : public SdlFixture {
  protected:
    ObstacleContrastTest() : SdlFixture(ORRERY_ASSETS_DIR) {}

    /// Starts the game on the main menu of `level` (1-based), showing `section`.
    void Show(int level, int section) {
        const std::string save =
            "{\"LastLevelIndex\": {\"type\": \"int\", \"value\": " + std::to_string(level - 1) +
            "},\n\"LevelsUnlocked\": {\"type\": \"int\", " + "\"value\": " + std::to_string(level) + "}}\n";
        std::ofstream(saves.Path() / "saves.txt") << save;
        GameBootOptions boot;
        boot.assets = ORRERY_ASSETS_DIR;
        boot.saveDir = saves.Path();
        GameBoot::Start(*app, boot);
        Frames(60);  // the level has faded in, the camera settled
        if (section > 0) {
            MonoLevelController::Current()->ChooseSection(section);
            Frames(90);  // the camera's blend to the section
        }
    }

    /// The obstacle's pixels (drawn on and off), as luminances in every sight.
    struct Pixels {
        std::array<std::vector<double>, std::size(Sights)> on, off;
    };
    Pixels Measure(SceneObject& obstacle, const char* keep) {
        std::vector<Renderer*> renderers;
        obstacle.GetComponentsInChildren(renderers);
        const Transform* kept = keep ? obstacle.GetTransform().Find(keep) : nullptr;
        std::erase_if(renderers,
                      [&](const Renderer* r) { return kept && r->GetTransform().IsChildOf(*kept); });
        Draw();
        const std::vector<unsigned char> on = pixels;
        for (Renderer* r : renderers)
            r->SetEnabled(false);
        Draw();
        for (Renderer* r : renderers)
            r->SetEnabled(true);
        Pixels out;
        for (std::size_t i = 0; i + 3 < on.size(); i += 4) {
            const int change = std::max({std::abs(on[i] - pixels[i]), std::abs(on[i + 1] - pixels[i + 1]),
                                         std::abs(on[i + 2] - pixels[i + 2])});
            if (change < 6) continue;
            for (std::size_t s = 0; s < std::size(Sights); ++s) {
                out.on[s].push_back(Luminance(&on[i], Sights[s]));
                out.off[s].push_back(Luminance(&pixels[i], Sights[s]));
            }
        }
        return out;
    }

    TempDirectory saves;
};

// The obstacles measured, level by level, so that every floor is under some of each; `required` are
// those held to 3:1 in every sight (the others are reported).
constexpr Look Looks[] = {
    {5, 0, "Section 0/Field A", nullptr, "field", "floor_1", true},
    {5, 0, "Section 0/Teleport/Exit", nullptr, "exit", "floor_1", true},
    {5, 0, "Section 0/Teleport", "Exit", "entry", "floor_1", false},
    {5, 0, "Section 0/Spawner", nullptr, "spawner", "floor_1", false},
    {5, 0, "Section 0/Receiver", nullptr, "receiver", "floor_1", false},
    {12, 0, "Section 0/Field A", nullptr, "field", "floor_2", true},
    {12, 0, "Section 0/Teleport/Exit", nullptr, "exit", "floor_2", true},
    {12, 0, "Section 0/Teleport", "Exit", "entry", "floor_2", false},
    {12, 0, "Section 0/Hole", nullptr, "hole", "floor_2", false},
    {17, 0, "Section 0/Teleport Bad/Exit", nullptr, "exit 2", "floor_2", true},
    {17, 0, "Section 0/Teleport Bad", "Exit", "entry 2", "floor_2", false},
    {7, 1, "Section 1/Field A", nullptr, "field", "floor_3", true},
    {7, 1, "Section 1/Teleport/Exit", nullptr, "exit", "floor_3", true},
    {7, 1, "Section 1/Teleport", "Exit", "entry", "floor_3", false},
    {7, 1, "Section 1/Forwarder", nullptr, "forwarder", "floor_3", false},
    {30, 0, "Section 0/Field A", nullptr, "field", "floor_4", true},
    {30, 0, "Section 0/Teleport Good/Exit", nullptr, "exit", "floor_4", true},
    {30, 0, "Section 0/Teleport Good", "Exit", "entry", "floor_4", false},
    {30, 0, "Section 0/Teleport Bad/Exit", nullptr, "exit 2", "floor_4", true},
    {30, 0, "Section 0/Teleport Bad", "Exit", "entry 2", "floor_4", false},
};

TEST_F(ObstacleContrastTest, FieldsAndExitsStandOutFromTheFloorInEverySight) {
    int shown = -1;
    for (const Look& look : Looks) {
        if (shown != look.level) {
            Show(look.level, look.section);
            shown = look.level;
        }
        SceneObject* at = GetScene().Find("Levels/Level " + std::to_string(look.level) + "/" + look.path);
        ASSERT_NE(at, nullptr) << look.path;
        const Pixels p = Measure(*at, look.keep);
        ASSERT_GT(p.on[0].size(), 200u) << look.path << ": too little of it is drawn to measure";
        std::string line = std::string(look.what) + " on " + look.floor + ":";
        for (std::size_t s = 0; s < std::size(Sights); ++s) {
            const double contrast = Contrast(Median(p.on[s]), Median(p.off[s]));
            char figure[48];
            std::snprintf(figure, sizeof figure, " %s %.2f", Sights[s].name, contrast);
            line += figure;
            if (look.required) {
                EXPECT_GE(contrast, 3.0)
                    << "level " << look.level << " " << look.path << " in " << Sights[s].name;
            }
        }
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace
}  // namespace Orrery::Testing
