// The access settings on the shipped game scene: reduced motion cuts the camera to the next section,
// plays panels to their end at once and stops particle bursts; left-handed play swaps the HUD's row so the
// pause button is on the left in portrait and landscape; larger text scales every fitted label; and all
// three are kept in the preferences for the next launch.

#include "game/services/AccessSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/SpineFixture.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/MonoLevelController.h"
#include "game/level/MonoBallReceiver.h"
#include "game/ui/MonoPanel.h"
#include "game/ui/MonoPanelStartMenu.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// The tests change the static AccessSettings while the shipped game runs and read the effect where
// it lands: the camera brain's blend time, a panel animator's time, the particles of an emitter,
// the HUD's rectangles and the text scale. Since the settings are shared by the whole process, the
// fixture resets them before and after each test. Start writes a save that names the level and
// launches the game on it. A test may launch several times, with app.Stop() between the launches.
class AccessSettingsTest : public Orrery::Testing::SpineFixture {
  protected:
    AccessSettingsTest() {
        assets = ORRERY_ASSETS_DIR;
        AccessSettings::Reset();
    }
    ~AccessSettingsTest() override { AccessSettings::Reset(); }

    /// Starts the game on level `level` (1-based).
    void Start(int level = 1) {
        // The save stores a zero-based index, so Start(3) writes the value 2.
        StartGame([&] {
            std::ofstream(saves.Path() / "saves.txt")
                << R"({"LastLevelIndex": {"type": "int", "value": )" << level - 1 << "}}\n";
        });
        Frames(2);
    }
    // A path that is not found is reported by name and gives an empty rectangle, so the test goes
    // on to its other checks instead of crashing.
    Rect ScreenRect(const char* path) {
        SceneObject* object = GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? RectTransform::Of(object->GetTransform()).WorldRect() : Rect{};
    }
    CameraBrain& Brain() { return *MonoCamera::Default().cameraBrain; }
    /// The next section's camera after completing the current section, and whether the brain blends to
    /// it a frame later.
    bool BlendsToTheNextSection() {
        // The level is set playing before its section is completed. The single frame afterwards
        // lets the brain take up the next camera: a blend would still be running then, while a cut
        // is already done.
        Layer().SetPlaying(true);
        MonoLevelController::Current()->CompleteCurrentSection();
        Frames(1);
        return Brain().IsBlending();
    }
};

TEST_F(AccessSettingsTest, ReducedMotionCutsTheCameraAndThePanelsAndStopsBursts) {
    Start(3);  // two sections
    // The authored time is read before the setting changes it and is compared again at the end. It
    // has to be above zero, or a blend time of zero would not show that reduced motion did
    // anything.
    const float authoredBlend = Brain().BlendTime();
    ASSERT_GT(authoredBlend, 0.0f);
    AccessSettings::SetReduceMotion(true);
    EXPECT_EQ(Brain().BlendTime(), 0.0f);
    StopSpawners();
    EXPECT_FALSE(BlendsToTheNextSection()) << "the camera is at the second section's at once";

    MonoPanel& settings = *GetScene().Find("Canvas/Settings")->GetComponent<MonoPanel>();
    settings.OpenPanel();
    Frames(1);
    // A normalized time of 1 is the end of the animation. One frame is too short to play it
    // through, as the last check of this test shows with reduced motion off.
    EXPECT_EQ(settings.animator->NormalizedTime(), 1.0f) << "the panel is in place after one frame";
    settings.ClosePanel();
    Frames(1);
    EXPECT_EQ(settings.animator->NormalizedTime(), 1.0f) << "and gone after one frame";

    MonoBallReceiver& receiver = *MonoBallReceiver::Current();
    // The ball starts at the receiver's own position, so it needs no flight to get there. An
    // emitter that still holds no particles two steps later shows that no burst was played.
    SpawnBall(receiver.GetTransform().Position(), Vec3(0.0f));
    Frames(2, 0.02);
    EXPECT_TRUE(
        GetScene().Find("Effects/Ball Received")->GetComponent<ParticleEmitter>()->Particles().empty());

    AccessSettings::SetReduceMotion(false);
    EXPECT_EQ(Brain().BlendTime(), authoredBlend) << "the authored blend comes back";
    settings.OpenPanel();
    Frames(1);
    EXPECT_LT(settings.animator->NormalizedTime(), 1.0f) << "the panel slides in again";
}

TEST_F(AccessSettingsTest, LeftHandedPlaySwapsTheHudRowInPortraitAndLandscape) {
    // The pause button has to stay last, because right.back() below takes the last rectangle as
    // the button's.
    const std::vector<std::string> row = {"Canvas/Progress/Level", "Canvas/Progress/Bar",
                                          "Canvas/Progress/Score", "Canvas/Progress/ButtonPause"};
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The size is set before the game starts, so each pass lays the HUD out for its own screen
        // from the beginning.
        platform.SetScreenSize(width, height);
        AccessSettings::Reset();
        Start();
        GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
        Frames(60);  // the HUD is in place
        std::vector<Rect> right;
        for (const std::string& path : row)
            right.push_back(ScreenRect(path.c_str()));
        const Rect pause = right.back();
        EXPECT_GT(pause.x + pause.width / 2.0f, width / 2.0f)
            << "right-handed: the pause button on the right";

        AccessSettings::SetLeftHanded(true);
        Frames(1);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Rect r = ScreenRect(row[i].c_str()), was = right[i];
            // A mirrored box starts as far from the left edge as the old one ended from the right
            // edge. On a screen 1080 wide, a box at x 900 with width 120 ended at 1020, so it now
            // starts at 1080 - 1020 = 60. Height on the screen and width stay as they were.
            EXPECT_NEAR(r.x, width - (was.x + was.width), 0.5f) << row[i] << " mirrored";
            EXPECT_NEAR(r.y, was.y, 0.5f) << row[i];
            EXPECT_NEAR(r.width, was.width, 0.5f) << row[i];
        }
        AccessSettings::SetLeftHanded(false);
        Frames(1);
        EXPECT_NEAR(ScreenRect("Canvas/Progress/ButtonPause").x, pause.x, 0.5f) << "back on the right";
        // The next pass starts the game again at the other size, so this one has to end first.
        app.Stop();
    }
}

TEST_F(AccessSettingsTest, TheSettingsAreKeptForTheNextLaunch) {
    Start();
    EXPECT_FALSE(AccessSettings::ReduceMotion() || AccessSettings::LargerText() ||
                 AccessSettings::LeftHanded());
    AccessSettings::SetReduceMotion(true);
    AccessSettings::SetLargerText(true);
    EXPECT_EQ(BestFitText::TextScale(), AccessSettings::LargerTextScale);
    app.Stop();
    // The reset comes between the two launches so that the values in memory are back at their
    // defaults. What the second launch shows can then only have come from what was stored.
    AccessSettings::Reset();
    EXPECT_EQ(BestFitText::TextScale(), 1.0f);

    Start();
    EXPECT_TRUE(AccessSettings::ReduceMotion());
    EXPECT_TRUE(AccessSettings::LargerText());
    EXPECT_FALSE(AccessSettings::LeftHanded());
    EXPECT_EQ(BestFitText::TextScale(), AccessSettings::LargerTextScale);
    EXPECT_EQ(Brain().BlendTime(), 0.0f) << "applied at start";
}

}  // namespace
