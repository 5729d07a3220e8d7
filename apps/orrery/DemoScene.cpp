#include "DemoScene.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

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

    static constexpr float Start = -3.6f, End = 3.6f, Radius = 0.25f;

  protected:
    void Update(float dt) override {
        distance += speed * dt;
        const float length = End - Start;
        const float along = std::fmod(distance, length);
        // A gentle weave, so the picture moves like play.
        const float x = lane + 0.3f * std::sin(distance * 1.3f + lane);
        GetTransform().SetPosition(Vec3(x, Radius, Start + along));
        // Rolling: a turn about x of distance / radius radians.
        GetTransform().SetRotation(Math::FromEuler(Vec3(distance / Radius * Math::Rad2Deg, 0.0f, 0.0f)));
    }
};

const Color Palette[] = {
    {1.0f, 0.42f, 0.36f, 1.0f},   // coral
    {1.0f, 0.78f, 0.2f, 1.0f},    // sunflower
    {0.35f, 0.62f, 1.0f, 1.0f},   // sky blue
    {0.98f, 0.45f, 0.72f, 1.0f},  // pink
    {0.55f, 0.4f, 0.95f, 1.0f},   // violet
    {0.3f, 0.82f, 0.58f, 1.0f},   // green
};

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

}  // namespace

}  // namespace Orrery::Desktop

ORRERY_DEFINE_TYPE(Orrery::Desktop::DemoRoller, "Orrery.Desktop.DemoRoller") {}

namespace Orrery::Desktop {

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
    eye.GetTransform().SetRotation(Math::LookRotation(Vec3(0.0f, 0.0f, 1.0f) - Vec3(0.0f, 12.5f, -7.6f)));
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

    Mesh(scene, FloorName, MeshKind::Box, Vec3(0.0f, -0.25f, -0.9f), Vec3(5.4f, 0.5f, 11.4f), floor);
    Mesh(scene, "Wall Left", MeshKind::Box, Vec3(-2.85f, 0.3f, -0.9f), Vec3(0.3f, 0.6f, 11.4f), wall);
    Mesh(scene, "Wall Right", MeshKind::Box, Vec3(2.85f, 0.3f, -0.9f), Vec3(0.3f, 0.6f, 11.4f), wall);
    Mesh(scene, "Wall Back", MeshKind::Box, Vec3(0.0f, 0.3f, -4.95f), Vec3(5.4f, 0.6f, 0.3f), wall);
    Mesh(scene, "Start Pad", MeshKind::Plane, Vec3(0.0f, 0.005f, -3.9f), Vec3(5.4f, 1.0f, 1.2f), pad);
    Mesh(scene, "Spawner", MeshKind::Cylinder, Vec3(0.0f, 0.35f, -4.45f), Vec3(1.1f, 0.7f, 0.6f), spawner);
    Mesh(scene, "Receiver", MeshKind::Ring, Vec3(0.0f, 0.01f, 3.6f), Vec3(2.2f, 1.0f, 2.2f), receiver);
    for (int i = 0; i < 3; ++i) {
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
    flag.GetTransform().SetRotation(camera.GetTransform().Rotation());
    flag.AddComponent<SpriteRenderer>().SetSprite(flag_.get());

    Material* colours[std::size(Palette)];
    for (std::size_t i = 0; i < std::size(Palette); ++i)
        colours[i] = &NewMaterial(Palette[i]);
    const int lanes = 9;
    for (int i = 0; i < options.balls; ++i) {
        MeshRenderer& ball = Mesh(scene, "Ball", MeshKind::Sphere, Vec3(0.0f), Vec3(0.5f),
                                  *colours[static_cast<std::size_t>(i) % std::size(Palette)]);
        ball.Owner().SetTag(BallTag);
        DemoRoller& roller = ball.Owner().AddComponent<DemoRoller>();
        roller.lane = -2.0f + 4.0f * static_cast<float>(i % lanes) / static_cast<float>(lanes - 1);
        // Spread along the lane, so that many balls fill the floor rather than stack.
        roller.distance =
            7.2f * static_cast<float>((i * 7) % 23) / 23.0f + static_cast<float>(i / (lanes * 23));
        roller.speed = 1.6f + 0.15f * static_cast<float>(i % 5);
    }
}

}  // namespace Orrery::Desktop
