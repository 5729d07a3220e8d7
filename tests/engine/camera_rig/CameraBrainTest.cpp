/*
 * Tests how a game camera follows and blends between virtual cameras. Each test places virtual
 * cameras in a scene, runs a number of fixed-length frames, and compares the game camera with
 * where it should then be. Virtual cameras compete by priority and then by how recently they went
 * live; the brain on the game camera takes the winner during a frame, either at once or through an
 * eased blend. The frame that notices a change only starts the blend, so many tests run one frame
 * more than the blend time needs.
 */
#include "engine/camera_rig/CameraBrain.h"

#include <gtest/gtest.h>

#include <string>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "common/RecordingReadContext.h"
#include "engine/camera_rig/CameraRigSystem.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace {

using namespace Orrery::Engine;

// Frames of 1/40 s: the default 1.5 s blend takes 60 of them.
constexpr double Dt = 1.0 / 40.0;

// Holds one orthographic game camera with a brain. It stands at Start, a position no virtual
// camera here uses, so a camera that was left alone can be told from one that was moved.
class CameraBrainTest : public Orrery::Testing::EngineFixture {
  protected:
    CameraBrainTest() {
        StartLayer();
        SceneObject& o = GetScene().CreateObject("Game Camera");
        camera = &o.AddComponent<Camera>();
        camera->SetOrthographic(true);
        brain = &o.AddComponent<CameraBrain>();
        o.GetTransform().SetPosition(Start);
    }

    /// A live virtual camera at `position`, looking down at `pitch` degrees, with an orthographic size.
    VirtualCamera& Make(const char* name, Vec3 position, float pitch, float size, int priority = 10) {
        SceneObject& o = GetScene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles({pitch, 0.0f, 0.0f});
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        // Only the size is chosen; the other lens values stay at their defaults.
        LensSettings lens;
        lens.orthographicSize = size;
        v.SetLens(lens);
        return v;
    }

    // Turns frame counts into blend time: 20 frames are 0.5 s.
    void Run(int frames) { Frames(frames, Dt); }

    Vec3 Position() const { return camera->GetTransform().Position(); }
    void ExpectAt(const VirtualCamera& v, const std::string& what) const {
        // Position and size have to match exactly, while the rotation may differ by a thousandth
        // of a degree.
        EXPECT_EQ(Position(), v.GetTransform().Position()) << what;
        EXPECT_LT(Math::Angle(camera->GetTransform().Rotation(), v.GetTransform().Rotation()), 1e-3f) << what;
        EXPECT_EQ(camera->OrthographicSize(), v.Lens().orthographicSize) << what;
    }

    static constexpr Vec3 Start{0.0f, 50.0f, -50.0f};
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, FirstLiveVirtualCameraIsTakenAtOnceAndFollowed) {
    VirtualCamera& a = Make("Section 0", {0.0f, 10.0f, 0.0f}, 90.0f, 7.0f);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_FALSE(brain->IsBlending());
    ExpectAt(a, "cut");
    // A moving virtual camera is followed exactly, lens included.
    a.GetTransform().SetPosition({3.0f, 12.0f, 1.0f});
    // Changed as a copy and handed back, so the new values pass through the setter.
    LensSettings lens = a.Lens();
    lens.orthographicSize = 6.0f;
    lens.nearClipPlane = 2.0f;
    lens.farClipPlane = 2000.0f;
    a.SetLens(lens);
    Run(1);
    ExpectAt(a, "followed");
    EXPECT_EQ(camera->NearClipPlane(), 2.0f);
    EXPECT_EQ(camera->FarClipPlane(), 2000.0f);
}

// Moves its object one unit along X in every late update, as followers and constraints do.
class LateMover : public Behaviour {
  public:
    // Asks for the late update alone.
    LateMover() { ReceiveUpdates(false, true); }
    void LateUpdate(float) override { GetTransform().Translate({1.0f, 0.0f, 0.0f}); }
};

TEST_F(CameraBrainTest, TheRigRunsAfterTheLateUpdates) {
    VirtualCamera& a = Make("Follower", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    a.Owner().AddComponent<LateMover>();
    Run(3);
    // One unit in each of three frames. A rig that ran before the late updates would leave the
    // camera at x = 2, one step behind.
    EXPECT_EQ(a.GetTransform().Position().x, 3.0f);
    ExpectAt(a, "same frame");
}

TEST_F(CameraBrainTest, BlendEasesInAndOutAndArrivesAtTheBlendTime) {
    VirtualCamera& a = Make("Section 0", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(1);
    VirtualCamera& b = Make("Section 1", {10.0f, 10.0f, 0.0f}, 60.0f, 10.0f, 20);
    Run(1);  // the change is seen: the blend starts where the camera stands
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(brain->IsBlending());
    ExpectAt(a, "blend start");

    Run(15);  // a quarter of the time: eased, so well short of a quarter of the way
    // The easing fits 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Position().x, 10.0f * 0.15625f, 1e-4f);
    Run(15);  // half the time: half way
    EXPECT_NEAR(Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(camera->OrthographicSize(), 8.0f, 1e-4f);
    // Half way between pitches of 90 and 60 degrees is 75, which is 15 degrees from where the
    // blend began.
    EXPECT_NEAR(Math::Angle(camera->GetTransform().Rotation(), a.GetTransform().Rotation()), 15.0f, 1e-2f);
    EXPECT_TRUE(brain->IsBlending());

    // Frame 59 of 60: close to the target, but the blend must not end early.
    Run(29);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_LT(Position().x, 10.0f);
    Run(1);  // 1.5 s after the change
    EXPECT_FALSE(brain->IsBlending());
    ExpectAt(b, "arrival");
    Run(3);
    ExpectAt(b, "after arrival");
}

TEST_F(CameraBrainTest, ChangeMidBlendStartsAgainFromWhereTheCameraStands) {
    Make("Section 0", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(1);
    Make("Section 1", {10.0f, 10.0f, 0.0f}, 90.0f, 6.0f, 20);
    Run(31);  // half way: x = 5
    VirtualCamera& c = Make("Section 2", {5.0f, 10.0f, 20.0f}, 90.0f, 6.0f, 30);
    // The frame that sees the change leaves the camera in place, so x is still 5. The new target
    // has x = 5 too, which leaves z to show the progress: 0 now, 10 at half time, 20 at the end.
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &c);
    EXPECT_NEAR(Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Position().z, 0.0f, 1e-4f);
    Run(30);  // half of a full new blend
    EXPECT_NEAR(Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Position().z, 10.0f, 1e-4f);
    Run(30);
    EXPECT_FALSE(brain->IsBlending());
    ExpectAt(c, "second target");
}

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheLastToGoLive) {
    VirtualCamera& a = Make("A", {1.0f, 0.0f, 0.0f}, 0.0f, 5.0f);
    VirtualCamera& b = Make("B", {2.0f, 0.0f, 0.0f}, 0.0f, 5.0f);
    VirtualCamera& low = Make("Low", {3.0f, 0.0f, 0.0f}, 0.0f, 5.0f, 5);
    // The winner is asked for directly and no frame is run, so each change has to count at once.
    CameraRigSystem& rig = GetScene().System<CameraRigSystem>();
    // Gives a number instead of a pointer, so that a failed check shows which camera won; -1 means
    // none did.
    const auto winnerIndex = [&] {
        const VirtualCamera* w = rig.Winner();
        return w == &a ? 0 : w == &b ? 1 : w == &low ? 2 : -1;
    };
    EXPECT_EQ(winnerIndex(), 1) << "equal priority: the later one";
    a.Owner().SetActive(false);
    a.Owner().SetActive(true);
    EXPECT_EQ(winnerIndex(), 0) << "reactivated: now the later one";
    a.SetEnabled(false);
    EXPECT_EQ(winnerIndex(), 1) << "a disabled virtual camera is not live";
    b.SetPriority(1);
    EXPECT_EQ(winnerIndex(), 2) << "priority beats recency";
    low.Owner().SetActive(false);
    EXPECT_EQ(winnerIndex(), 1);
    GetScene().DestroyImmediate(b.Owner());
    // Nothing is left: A is disabled, Low is inactive and B is gone.
    EXPECT_EQ(winnerIndex(), -1);
    EXPECT_TRUE(rig.LiveCameras().empty());
}

TEST_F(CameraBrainTest, ActivatingTheNextSectionBlendsToIt) {
    // The level controller's way: each section's virtual camera object is switched on or off.
    VirtualCamera& s0 = Make("Section 0", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    VirtualCamera& s1 = Make("Section 1", {0.0f, 10.0f, 8.0f}, 90.0f, 6.0f);
    // Switched off before the first frame; otherwise it would win as the later of two equal
    // priorities.
    s1.Owner().SetActive(false);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &s0);
    // Both switches happen between two frames, so the brain sees one live camera replaced by
    // another. A frame with none live would lead to a cut instead of a blend.
    s0.Owner().SetActive(false);
    s1.Owner().SetActive(true);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &s1);
    EXPECT_TRUE(brain->IsBlending());
    Run(60);
    ExpectAt(s1, "next section");
}

TEST_F(CameraBrainTest, WithoutALiveVirtualCameraTheCameraStaysWhereItIs) {
    Run(3);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(Position(), Start);

    VirtualCamera& a = Make("A", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(1);
    VirtualCamera& b = Make("B", {10.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(31);  // half way
    // B goes first, which makes A the winner for a moment, but no frame runs in between, so the
    // brain does not turn back towards A.
    b.Owner().SetActive(false);
    a.Owner().SetActive(false);
    Run(5);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_FALSE(brain->IsBlending());
    // The unfinished blend is dropped where it stood instead of jumping to either end.
    EXPECT_NEAR(Position().x, 5.0f, 1e-4f);

    // After a time with none, the next one is taken at once.
    b.Owner().SetActive(true);
    Run(1);
    EXPECT_FALSE(brain->IsBlending());
    ExpectAt(b, "after none");
}

TEST_F(CameraBrainTest, BlendTimeCanBeChangedOrCut) {
    Make("A", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(1);
    // Set before the next camera goes live. At 0.5 s the blend takes 20 frames: one to see the
    // change and 10 more to get half way.
    brain->SetBlendTime(0.5f);
    Make("B", {10.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(11);  // half of 0.5 s
    EXPECT_NEAR(Position().x, 5.0f, 1e-4f);
    Run(10);
    EXPECT_FALSE(brain->IsBlending());

    // With no blend time the camera arrives in the same frame that sees the change.
    brain->SetBlendTime(0.0f);
    VirtualCamera& c = Make("C", {-10.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(1);
    EXPECT_FALSE(brain->IsBlending());
    ExpectAt(c, "cut");

    EXPECT_THROW(brain->SetBlendTime(-1.0f), EngineError);
    // The refused value must leave the former one in place.
    EXPECT_EQ(brain->BlendTime(), 0.0f);
}

TEST_F(CameraBrainTest, BlendingAndFollowingAllocateNothing) {
    VirtualCamera& a = Make("A", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    Run(1);
    Make("B", {10.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    // The change is picked up before counting starts, so the counted frames hold just the running
    // blend and the following after it.
    Run(2);
    Orrery::Testing::AllocationCounter::Start();
    Run(70);  // the rest of the blend, then following
    a.GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
}

TEST_F(CameraBrainTest, ABadLensIsReportedWithTheVirtualCamerasName) {
    VirtualCamera& a = Make("Broken Section", {0.0f, 10.0f, 0.0f}, 90.0f, 6.0f);
    LensSettings bad;
    // A size of zero is refused by the setter itself, before any frame runs.
    bad.orthographicSize = 0.0f;
    try {
        a.SetLens(bad);
        ADD_FAILURE() << "accepted";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken Section"), std::string::npos) << e.what();
    }
    // Content bypasses the setter; the rig reports it when it would apply it.
    Orrery::Testing::RecordingReadContext ctx;
    // Near 5 and far 1 are both readable numbers, so reading reports no error. It is the pair that
    // is wrong, and that comes out when the frame applies the lens.
    Detail::ReadFields(VirtualCamera::StaticType(), &a,
                       nlohmann::json::parse(R"({"lens": {"nearClipPlane": 5, "farClipPlane": 1}})"), ctx);
    EXPECT_TRUE(ctx.Errors().empty());
    try {
        Run(1);
        ADD_FAILURE() << "applied";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken Section"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("far plane"), std::string::npos) << e.what();
    }
}

TEST_F(CameraBrainTest, ReadsAuthoredFields) {
    Orrery::Testing::RecordingReadContext ctx;
    VirtualCamera& v = Make("V", {}, 0.0f, 5.0f);
    Detail::ReadFields(VirtualCamera::StaticType(), &v, nlohmann::json::parse(R"({
        "priority": 20, "lens": {"orthographicSize": 8, "fieldOfView": 40, "aspect": 0.5}})"),
                       ctx);
    Detail::ReadFields(CameraBrain::StaticType(), brain,
                       nlohmann::json::parse(R"({"blendTime": 2, "blendCurve": {"linear": [0, 0, 1, 1]}})"),
                       ctx);
    EXPECT_TRUE(ctx.Errors().empty()) << testing::PrintToString(ctx.Errors());
    EXPECT_EQ(v.Priority(), 20);
    EXPECT_EQ(v.Lens().orthographicSize, 8.0f);
    EXPECT_EQ(v.Lens().fieldOfView, 40.0f);
    // The width is the size times the aspect: 8 × 0.5 = 4.
    EXPECT_EQ(v.Lens().OrthographicWidth(), 4.0f);
    EXPECT_EQ(brain->BlendTime(), 2.0f);
    EXPECT_EQ(brain->BlendCurve(), AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(LensSettings, AspectComesFromTheScreenUnlessSet) {
    // The screen state is shared by the whole process, so it is reset here and again at the end to
    // keep other tests from seeing 1920 × 1080.
    Screen::Reset();
    LensSettings lens;
    EXPECT_FLOAT_EQ(lens.Aspect(), 0.5625f);  // 1080 × 1920
    EXPECT_FLOAT_EQ(lens.OrthographicWidth(), 5.0f * 0.5625f);
    Screen::State().width = 1920;
    Screen::State().height = 1080;
    EXPECT_FLOAT_EQ(lens.Aspect(), 1920.0f / 1080.0f);
    // A set aspect takes the place of the screen's, which is still 1920 × 1080 here.
    lens.aspect = 0.75f;
    EXPECT_FLOAT_EQ(lens.Aspect(), 0.75f);
    Screen::Reset();
}

}  // namespace
