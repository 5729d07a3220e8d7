// A refusal shake: it moves on real time while the game clock is stopped, also a cell that a grid places
// every frame, and the element ends where it stood, also when shaken again mid-shake or hidden before
// the end.

#include "game/ui/MonoShake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/UiFixture.h"
#include "engine/core/Time.h"
#include "game/ui/MonoSimpleGrid.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoShake;

namespace {

class MonoShakeTest : public Orrery::Testing::UiFixture {
  protected:
    MonoShakeTest()
        : cell(Node("Cell", &RootCanvas().GetTransform())), shake(cell.Owner().AddComponent<MonoShake>()) {
        cell.SetAnchoredPosition(home);
        shake.Bind(*app.GetLayer());
        Time::SetTimeScale(0.0f);  // paused: the level select is open above the pause panel
    }
    ~MonoShakeTest() override { Time::SetTimeScale(1.0f); }

    /// The largest distance from home over `frames` frames.
    float Swing(int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            most = std::max(most, std::abs(cell.AnchoredPosition().x - home.x));
            EXPECT_EQ(cell.AnchoredPosition().y, home.y);
        }
        return most;
    }

    const Vec2 home{120.0f, -40.0f};
    RectTransform& cell;
    MonoShake& shake;
};

TEST_F(MonoShakeTest, ItSwingsOnRealTimeAndComesBackHome) {
    shake.Shake();
    EXPECT_GT(Swing(12), 0.5f * shake.amplitude);
    EXPECT_LE(Swing(30), shake.amplitude);
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(cell.AnchoredPosition(), home);
}

TEST_F(MonoShakeTest, ACellThatAGridPlacesEveryFrameShakesToo) {
    RectTransform& grid = Node("Grid", &RootCanvas("Grid Canvas").GetTransform());
    auto& layout = grid.Owner().AddComponent<Orrery::Source::MonoSimpleGrid>();
    layout.rowCount = 4;
    layout.offsetlLeft = 100.0f;
    cell.SetParent(&grid, false);
    Frames(1);
    const Vec2 placed = cell.AnchoredPosition();
    shake.Shake();
    float most = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        most = std::max(most, std::abs(cell.AnchoredPosition().x - placed.x));
    }
    EXPECT_GT(most, 0.5f * shake.amplitude);
    Frames(30);
    EXPECT_EQ(cell.AnchoredPosition(), placed);
}

TEST_F(MonoShakeTest, ShakingAgainOrHidingMidShakeKeepsItsHome) {
    shake.Shake();
    Frames(4);
    shake.Shake();  // from where it stands now, not as its new home
    Swing(40);
    EXPECT_EQ(cell.AnchoredPosition(), home);

    shake.Shake();
    Frames(3);  // a quarter of the way through a swing
    ASSERT_NE(cell.AnchoredPosition(), home);
    cell.Owner().SetActive(false);
    EXPECT_EQ(cell.AnchoredPosition(), home);
    cell.Owner().SetActive(true);
    EXPECT_FALSE(shake.Shaking());
}

}  // namespace
