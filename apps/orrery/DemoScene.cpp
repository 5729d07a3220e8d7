/*
 * Builds a small moving scene from code: sky, camera, floor and props, then the HUD, then the
 * balls. Each ball carries a roller that works out its place from one growing distance, so nothing
 * but that number changes from frame to frame. The HUD button finds the rollers when it is
 * clicked, which is why it can be built before them. Materials and the flag sprite belong to
 * DemoScene, while the scene's objects only point at them.
 */
#include "DemoScene.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Desktop {

using namespace Orrery::Engine;

namespace {

/// Rolls its ball down a lane of the floor and starts again at the top.
class DemoRoller : public Behaviour {
    ORRERY_TYPE(DemoRoller, Behaviour)

  public:
    DemoRoller() { ReceiveUpdates(true, false); }

    float lane = 0.0f;      // x of the lane
    float distance = 0.0f;  // how far down the lane
    float speed = 2.0f;     // units per second

    // Start and End are the z of the lane's two ends, and End is also where the receiver ring
    // lies. Their difference, 7.2, is written out again where the balls are first spread along the
    // lanes, so change both together.
    static constexpr float Start = -3.6f, End = 3.6f, Radius = 0.25f;

  protected:
    void Update(float dt) override {
        // The distance is never wrapped back: the weave and the rolling angle use the full value,
        // and only the place along the lane repeats.
        distance += speed * dt;
        const float length = End - Start;
        // With a length of 7.2, a distance of 9.2 gives 2.0 along the lane, so the ball is at z =
        // -1.6 on its second run.
        const float along = std::fmod(distance, length);
        // A gentle weave, so the picture moves like play.
        const float x = lane + 0.3f * std::sin(distance * 1.3f + lane);
        GetTransform().SetPosition(Vec3(x, Radius, Start + along));
        // Rolling: a turn about x of distance / radius radians.
        GetTransform().SetRotation(Math::FromEuler(Vec3(distance / Radius * Math::Rad2Deg, 0.0f, 0.0f)));
    }
};

// Balls take these colours in turn, so ball 6 is coral again. The loops read the array's size, so
// a colour can be added here alone.
const Color Palette[] = {
    {1.0f, 0.42f, 0.36f, 1.0f},   // coral
    {1.0f, 0.78f, 0.2f, 1.0f},    // sunflower
    {0.35f, 0.62f, 1.0f, 1.0f},   // sky blue
    {0.98f, 0.45f, 0.72f, 1.0f},  // pink
    {0.55f, 0.4f, 0.95f, 1.0f},   // violet
    {0.3f, 0.82f, 0.58f, 1.0f},   // green
};

// Creates a root object with one renderer and returns the renderer, through which a caller reaches
// the object to tag it or add components. The material is passed on by address, so it has to
// outlive the drawing; the callers take theirs from NewMaterial. Names may repeat, as "Seat" and
// "Ball" do.
MeshRenderer& Mesh(Scene& scene, const char* name, MeshKind kind, Vec3 position, Vec3 scale,
                   Material& material, Vec3 euler = Vec3(0.0f)) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetEulerAngles(euler);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(kind);
    r.SetMaterial(&material);
    return r;
}

// Creates a UI object under `parent`, or a root when it is null. The cast below holds because the
// object is created with a RectTransform in place of a plain transform.
RectTransform& Node(Scene& scene, const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 anchored, Vec2 sizeDelta) {
    SceneObject& o = scene.CreateObject(name, parent, std::make_unique<RectTransform>());
    auto& rect = static_cast<RectTransform&>(o.GetTransform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

Image& Panel(RectTransform& rect, Color color) {
    Image& image = rect.Owner().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

RichTextLabel& Label(RectTransform& rect, const char* text, float size, TextAlignment alignment,
                     Color color) {
    RichTextLabel& label = rect.Owner().AddComponent<RichTextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(color);
    // Labels stay out of pointer hits, so the caption that covers the play button does not take
    // the press meant for it.
    label.SetRaycastTarget(false);
    return label;
}

constexpr Color Ink{0.16f, 0.2f, 0.33f, 1.0f};

}  // namespace

}  // namespace Orrery::Desktop

ORRERY_DEFINE_TYPE(Orrery::Desktop::DemoRoller, "Orrery.Desktop.DemoRoller") {}

namespace Orrery::Desktop {

// Level, score and progress are fixed values here; after the build only the button's caption
// changes.
void DemoScene::BuildHud(Scene& scene) {
    // A portrait canvas authored at 1080 × 1920, scaled with the screen.
    RectTransform& root =
        Node(scene, "Canvas", nullptr, Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), Vec2(0.0f), Vec2(100.0f));
    CanvasScaler& scaler = root.Owner().AddComponent<CanvasScaler>();
    scaler.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vec2(1080.0f, 1920.0f));
    scaler.SetMatchWidthOrHeight(0.5f);
    root.Owner().AddComponent<Canvas>();

    // Top bar: level, score and the receiver's progress.
    RectTransform& bar = Node(scene, "Top Bar", &root, Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f),
                              Vec2(0.0f, -40.0f), Vec2(-64.0f, 190.0f));
    Panel(bar, {1.0f, 1.0f, 1.0f, 0.9f});
    Label(Node(scene, "Level", &bar, Vec2(0.0f, 0.4f), Vec2(0.6f, 1.0f), Vec2(0.0f, 0.5f), Vec2(44.0f, 0.0f),
               Vec2(-44.0f, 0.0f)),
          "<b>Level 1</b>", 60.0f, TextAlignment::Left, Ink);
    Label(Node(scene, "Score", &bar, Vec2(0.4f, 0.4f), Vec2(1.0f, 1.0f), Vec2(1.0f, 0.5f), Vec2(-44.0f, 0.0f),
               Vec2(-44.0f, 0.0f)),
          "<color=#FF6B5C>\u2605</color> 120", 60.0f, TextAlignment::Right, Ink);
    // The track spans the bar's width less 88, which leaves 44 on each side, in line with the
    // inset of the labels above it.
    RectTransform& track = Node(scene, "Progress", &bar, Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f),
                                Vec2(0.0f, 40.0f), Vec2(-88.0f, 26.0f));
    Panel(track, {0.87f, 0.9f, 0.95f, 1.0f});
    Image& fill =
        Panel(Node(scene, "Fill", &track, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)),
              {1.0f, 0.55f, 0.35f, 1.0f});
    fill.SetImageType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillAmount(0.6f);

    // The play button at the bottom: rolling stops and starts.
    RectTransform& buttonRect = Node(scene, "Play Button", &root, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f),
                                     Vec2(0.5f, 0.0f), Vec2(0.0f, 56.0f), Vec2(520.0f, 140.0f));
    Panel(buttonRect, {1.0f, 0.78f, 0.2f, 1.0f});
    Button& button = buttonRect.Owner().AddComponent<Button>();
    RichTextLabel& caption =
        Label(Node(scene, "Caption", &buttonRect, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)),
              "<b>PAUSE</b>", 64.0f, TextAlignment::Center, Ink);
    Scene* owner = &scene;
    // The handler keeps the scene's address and a reference to the caption, so both must exist
    // whenever it runs; it uses nothing of DemoScene itself.
    button.OnClick() += Delegate<void()>::Bound(&caption, [owner, &caption] {
        std::vector<DemoRoller*> rollers;
        owner->FindObjectsOfType(rollers);
        // The first roller speaks for all, since the loop below gives every one the same state.
        // With no rollers the scene counts as rolling.
        const bool rolling = rollers.empty() || rollers.front()->Enabled();
        for (DemoRoller* r : rollers)
            r->SetEnabled(!rolling);
        caption.SetText(rolling ? "<b>ROLL</b>" : "<b>PAUSE</b>");
    });
}

// Each material has its own allocation, so the references handed out stay valid when the vector
// grows and moves its pointers.
Material& DemoScene::NewMaterial(Color color, bool transparent) {
    auto m = std::make_unique<Material>();
    m->SetColor(color);
    m->SetTransparent(transparent);
    materials_.push_back(std::move(m));
    return *materials_.back();
}

DemoScene::DemoScene(Scene& scene, const DemoOptions& options) {
    Material& sky = NewMaterial(Color{});
    sky.SetShading(MaterialShading::Sky);
    sky.SetTopColor({0.36f, 0.62f, 0.98f, 1.0f});
    sky.SetBottomColor({0.86f, 0.94f, 1.0f, 1.0f});
    scene.System<RenderSettings>().SetSkybox(&sky);

    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag(Camera::MainCameraTag);
    eye.GetTransform().SetPosition(Vec3(0.0f, 12.5f, -7.6f));
    // The view direction is the target minus the eye: from 12.5 up and 7.6 back, down to a point
    // on the floor near the middle.
    eye.GetTransform().SetRotation(Math::LookRotation(Vec3(0.0f, 0.0f, 0.2f) - Vec3(0.0f, 12.5f, -7.6f)));
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetClipPlanes(0.5f, 100.0f);

    Material& floor = NewMaterial({0.62f, 0.88f, 0.76f, 1.0f});
    Material& wall = NewMaterial({0.98f, 0.96f, 0.92f, 1.0f});
    Material& pad = NewMaterial({0.5f, 0.8f, 0.68f, 1.0f});
    Material& spawner = NewMaterial({0.55f, 0.4f, 0.95f, 1.0f});
    Material& receiver = NewMaterial({1.0f, 0.55f, 0.35f, 1.0f});
    Material& seat = NewMaterial({1.0f, 0.85f, 0.45f, 1.0f});
    Material& field = NewMaterial({0.25f, 0.85f, 1.0f, 0.35f}, true);
    Material& arrow = NewMaterial({1.0f, 1.0f, 1.0f, 0.85f}, true);
    Material& post = NewMaterial({1.0f, 0.78f, 0.2f, 1.0f});

    // The box is 0.5 high and centred at y = -0.25, which puts the floor's top at y = 0, the level
    // the other heights start from.
    Mesh(scene, FloorName, MeshKind::Box, Vec3(0.0f, -0.25f, -0.9f), Vec3(5.4f, 0.5f, 11.4f), floor);
    Mesh(scene, "Wall Left", MeshKind::Box, Vec3(-2.85f, 0.3f, -0.9f), Vec3(0.3f, 0.6f, 11.4f), wall);
    Mesh(scene, "Wall Right", MeshKind::Box, Vec3(2.85f, 0.3f, -0.9f), Vec3(0.3f, 0.6f, 11.4f), wall);
    Mesh(scene, "Wall Back", MeshKind::Box, Vec3(0.0f, 0.3f, -4.95f), Vec3(5.4f, 0.6f, 0.3f), wall);
    // The flat shapes lie at slightly different heights, pad 0.005, ring 0.01, field 0.02 and
    // arrow 0.03, so that no two share a plane with each other or the floor and flicker.
    Mesh(scene, "Start Pad", MeshKind::Plane, Vec3(0.0f, 0.005f, -3.9f), Vec3(5.4f, 1.0f, 1.2f), pad);
    Mesh(scene, "Spawner", MeshKind::Cylinder, Vec3(0.0f, 0.35f, -4.45f), Vec3(1.1f, 0.7f, 0.6f), spawner);
    Mesh(scene, "Receiver", MeshKind::Ring, Vec3(0.0f, 0.01f, 3.6f), Vec3(2.2f, 1.0f, 2.2f), receiver);
    for (int i = 0; i < 3; ++i) {
        // Gives x = -0.5, 0 and 0.5, a row centred behind the receiver.
        const float x = -0.5f + 0.5f * static_cast<float>(i);
        Mesh(scene, "Seat", MeshKind::Cone, Vec3(x, 0.2f, 4.4f), Vec3(0.3f, 0.4f, 0.3f), seat);
    }
    Mesh(scene, "Force Field", MeshKind::Disc, Vec3(-1.1f, 0.02f, 0.6f), Vec3(2.4f, 1.0f, 2.4f), field);
    Mesh(scene, "Push", MeshKind::Arrow, Vec3(-1.1f, 0.03f, 0.6f), Vec3(1.0f, 1.0f, 1.0f), arrow,
         Vec3(0.0f, 60.0f, 0.0f));
    Mesh(scene, "Post", MeshKind::Capsule, Vec3(1.5f, 0.5f, -0.8f), Vec3(0.4f, 0.5f, 0.4f), post);

    // The flag: a sprite on a pole by the receiver, facing the camera.
    Mesh(scene, "Flag Pole", MeshKind::Cylinder, Vec3(2.0f, 0.8f, 4.2f), Vec3(0.08f, 1.6f, 0.08f), wall);
    flag_ = std::make_unique<Sprite>();
    // At 100 pixels per unit the flag measures 0.8 by 0.5 units. Its pivot is the top left corner,
    // so it hangs to the right from the point set below, at the pole's edge: 2.0 + 0.04 = 2.04.
    flag_->SetSize(Vec2(80.0f, 50.0f));
    flag_->SetPixelsPerUnit(100.0f);
    flag_->SetPivot(Vec2(0.0f, 1.0f));
    if (!options.flagTexture.empty()) {
        flag_->SetTexture(Texture{options.flagTexture});
    } else {
        flag_->SetColor({1.0f, 0.42f, 0.36f, 1.0f});
    }
    SceneObject& flag = scene.CreateObject("Flag");
    flag.GetTransform().SetPosition(Vec3(2.04f, 1.55f, 4.2f));
    // The camera's rotation is copied once, so it must be set before this, and the flag would not
    // follow a camera that moved later.
    flag.GetTransform().SetRotation(camera.GetTransform().Rotation());
    flag.AddComponent<SpriteRenderer>().SetSprite(flag_.get());

    BuildHud(scene);

    Material* colours[std::size(Palette)];
    for (std::size_t i = 0; i < std::size(Palette); ++i)
        colours[i] = &NewMaterial(Palette[i]);
    const int lanes = 9;
    for (int i = 0; i < options.balls; ++i) {
        // The position is a placeholder, as the roller's first Update places the ball.
        MeshRenderer& ball = Mesh(scene, "Ball", MeshKind::Sphere, Vec3(0.0f), Vec3(0.5f),
                                  *colours[static_cast<std::size_t>(i) % std::size(Palette)]);
        ball.Owner().SetTag(BallTag);
        DemoRoller& roller = ball.Owner().AddComponent<DemoRoller>();
        // Nine lanes run from x = -2 to 2 in steps of 0.5: ball 0 is at -2, ball 4 at 0 and ball 8
        // at 2.
        roller.lane = -2.0f + 4.0f * static_cast<float>(i % lanes) / static_cast<float>(lanes - 1);
        // Spread along the lane, so that many balls fill the floor rather than stack.
        const int round = i / (lanes * 23);  // a whole lane's worth of balls later, one unit further on
        // Each lane has 23 starting slots, and ball 1 takes slot 7, about 2.19 along. As 9 and 23
        // share no factor, the first 207 balls all get different pairs of lane and slot; ball 207
        // repeats ball 0's pair but starts 1.0 further on.
        roller.distance = 7.2f * static_cast<float>((i * 7) % 23) / 23.0f + static_cast<float>(round);
        // Five speeds from 1.6 to 2.2 let the balls drift apart instead of moving as one block.
        roller.speed = 1.6f + 0.15f * static_cast<float>(i % 5);
    }
}

}  // namespace Orrery::Desktop
