/*
 * Drives a tutorial arrow through frames of fixed length and checks its phase, its position
 * between two points and the alpha of its sprite. The fixture wires up the arrow's public fields
 * and then binds it to a level layer; the tests only advance time and read the results.
 */
#include "game/camera_input/MonoArrowTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/EngineFixture.h"
#include "common/SpineFixture.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/MonoLevelController.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoArrowTutorial;

namespace {

/// An arrow sliding from x 0 to x 4 over one second, with an alpha curve rising from 0 at t 0 to 1 at
/// t 2, so that a phase read beyond 1 shows.
class ArrowTest : public Orrery::Testing::EngineFixture {
  protected:
    ArrowTest() {
        Layer& layer = StartLayer();
        SceneObject& start = GetScene().CreateObject("From");
        SceneObject& end = GetScene().CreateObject("To");
        end.GetTransform().SetPosition({4, 0, 0});
        SceneObject& object = GetScene().CreateObject("Arrow");
        SceneObject& sprite = GetScene().CreateObject("Sprite", &object.GetTransform());
        sprite.GetTransform().SetLocalScale({2, 2, 1});
        renderer = &sprite.AddComponent<SpriteRenderer>();
        // Distinct colour channels, so that a fade touching more than the alpha would show.
        renderer->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        arrow = &object.AddComponent<MonoArrowTutorial>();
        arrow->from = &start.GetTransform();
        arrow->to = &end.GetTransform();
        arrow->view = renderer;
        arrow->curveColor = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
        arrow->period = 1.0f;
        arrow->Bind(layer);
    }
    float X() const { return arrow->GetTransform().Position().x; }

    MonoArrowTutorial* arrow = nullptr;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(ArrowTest, SlidesAndFadesOverThePeriodWrappingOnlyPastIt) {
    EXPECT_EQ(arrow->StartLocalScale(), Vec3(2, 2, 1));
    // A phase of exactly 1 is kept and shows the end point. Only the next step, 1.25, exceeds the
    // period and wraps to 0.25.
    const float phases[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f};
    for (float phase : phases) {
        Frames(1, 0.25);
        EXPECT_FLOAT_EQ(arrow->AccumulatedPeriod(), phase);
        EXPECT_FLOAT_EQ(X(), 4.0f * phase);
        EXPECT_FLOAT_EQ(renderer->GetColor().a, phase / 2.0f);
    }
    EXPECT_EQ(renderer->GetColor().r, 0.2f) << "only the alpha changes";
}

TEST_F(ArrowTest, AFrameLongerThanTwoPeriodsLeavesThePhaseBeyondTheEnd) {
    // Raises the cap on a frame's time so that the 2.5 second step arrives whole. One period is
    // taken off, not as many as fit, which leaves 1.5.
    Time::Main().maximumDeltaTime = 10.0f;
    Frames(1, 2.5);
    EXPECT_FLOAT_EQ(arrow->AccumulatedPeriod(), 1.5f);
    EXPECT_FLOAT_EQ(X(), 4.0f) << "the position's phase is clamped";
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.75f) << "the curve's is not";
}

TEST_F(ArrowTest, ThePhaseCarriesOnAcrossADisable) {
    Frames(1, 0.25);
    arrow->SetEnabled(false);
    // These two frames would add half a second if a disabled arrow still counted time.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(arrow->AccumulatedPeriod(), 0.25f);
    arrow->SetEnabled(true);
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(arrow->AccumulatedPeriod(), 0.5f);
}

}  // namespace
