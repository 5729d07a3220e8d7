/*
 * Replays the level's solution for the active section as translucent copies of its force fields.
 * Available runs Prepare, which turns the solution's drags into moves and caches them per level
 * and section. Play builds one ghost for each field moved and starts the timeline, Tick advances
 * it, and Stop destroys the copies. Entry i of moves_ and entry i of moveFields_ describe the same
 * drag, and a pose's move index is looked up in the latter. Pose gives the current moment to
 * others, such as the finger on the HUD.
 */
#include "game/hint/MonoHintGhost.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoForceField.h"
#include "game/services/ProcessorDebug.h"
#include "game/sharing/LevelFiles.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
// A ghost floats this far above the floor, so that it draws over the field it starts on.
constexpr float Lift = 0.03f;
}  // namespace

ORRERY_DEFINE_TYPE(MonoHintGhost, "Orrery.Source.MonoHintGhost") {
    type.Field("ghostAlpha", &MonoHintGhost::ghostAlpha);
    type.Field("passes", &MonoHintGhost::passes);
}

MonoHintGhost::MonoHintGhost() {
    // The newest instance replaces the one before it as the default.
    _default.Reset(this);
}

void MonoHintGhost::LoadDrags(const MonoLevelController& level) {
    // Stored before loading, so a solution that fails is not loaded and logged again at each later
    // Prepare for the same level.
    dragsLevel_ = level.Owner().Name();
    // A shared level's hint is the solution its code carried.
    const std::string file = LevelFiles::Of(dragsLevel_).solution;
    try {
        drags_ = SolutionDrags::Load(file);
    } catch (const ContentError& error) {
        // A broken solution costs the level its hint, never the game; said in every build.
        drags_.clear();
        Log::Error(ProcessorDebug::FormatLog(this, std::string("no hint: ") + error.what()));
    }
}

// Rebuilds the moves when the level or section differs from the last call. MonoHintButton asks on
// every Tick, so the early return carries the usual case.
void MonoHintGhost::Prepare() {
    MonoLevelController* level = MonoLevelController::Current();
    const int section = level ? level->curSectionIndex : -1;
    if (level == preparedLevel_.Get() && section == preparedSection_) return;
    preparedLevel_.Reset(level);
    preparedSection_ = section;
    moves_.clear();
    moveFields_.clear();
    // With no level, or an index outside its sections, the moves stay empty and no hint is
    // available.
    if (!level || section < 0 || section >= static_cast<int>(level->sections.size())) return;
    // Drags cover the whole level, so another section of the same level reuses them.
    if (level->Owner().Name() != dragsLevel_) LoadDrags(*level);
    const MonoLevelSection* active = level->sections[static_cast<std::size_t>(section)].Get();
    // Where each field is when the script reaches a drag: where it starts, or where the script's last
    // drag of it left it.
    std::vector<std::pair<const MonoForceField*, Vec3>> at;
    const Vec2 half = level->size * 0.5f;
    for (const SolutionDrag& drag : drags_) {
        // Drops one leading slash from the path: "/A/B" is looked up as "A/B". A drag whose object
        // or force field is not found is left out.
        SceneObject* object =
            GetScene().Find(std::string_view(drag.field).substr(drag.field.starts_with('/')));
        MonoForceField* field = object ? object->GetComponent<MonoForceField>() : nullptr;
        if (!field) continue;
        auto known = std::find_if(at.begin(), at.end(), [&](const auto& f) { return f.first == field; });
        // The first drag starts from the field's start position, not from where the player has
        // moved it since.
        if (known == at.end()) known = at.insert(at.end(), {field, field->startPosition});
        const Vec3 from = known->second;
        // Where the level controller keeps the field: inside its rectangle, on its parent's axes.
        Vec3 to(drag.to.x, from.y, drag.to.y);
        // The drag gives x and z in world space, and the height comes from the previous position.
        // The clamp is done in the parent's space: a size of 10 with offset 1 allows -4 to 6 on
        // that axis. A field without a parent is not clamped.
        if (const Transform* parent = field->GetTransform().Parent()) {
            Vec3 local = parent->InverseTransformPoint(to);
            local.x = std::clamp(local.x, level->offset.x - half.x, level->offset.x + half.x);
            local.z = std::clamp(local.z, level->offset.y - half.y, level->offset.y + half.y);
            to = parent->TransformPoint(local);
        }
        // The clamped point is kept as the start of this field's next drag, so consecutive moves
        // join up.
        known->second = to;
        if (field->Owner().GetComponentInParent<MonoLevelSection>() != active) continue;
        moves_.push_back({from, to, drag.seconds});
        moveFields_.emplace_back(field);
    }
}

bool MonoHintGhost::Available() {
    Prepare();
    return !moves_.empty();
}

// Starts over if a hint is already playing. Returns false, and records no hint, when the section
// has none.
bool MonoHintGhost::Play() {
    Stop();
    if (!Available()) return false;
    if (const LayerDefault* layer = LayerDefault::DefaultOrNull())
        LevelProgress::RecordHint(layer->CurLevelIndex());
    // The root is created once and kept between hints; only the ghosts under it are destroyed.
    if (!ghostRoot_.Get()) ghostRoot_.Reset(&GetScene().CreateObject("Hint Ghost"));
    for (const Handle<MonoForceField>& handle : moveFields_) {
        MonoForceField* field = handle.Get();
        // A field dragged several times still gets one ghost, and a field that no longer exists
        // gets none.
        if (!field || std::any_of(ghosts_.begin(), ghosts_.end(),
                                  [&](const Ghost& g) { return g.field.Get() == field; }))
            continue;
        // A copy of the field's look only: its indicator's renderers, placed as on the field.
        const Transform& own = field->GetTransform();
        SceneObject& object = GetScene().CreateObject(field->Owner().Name(), &ghostRoot_->GetTransform());
        Ghost ghost{Handle<MonoForceField>(field), Handle<SceneObject>(&object), {}};
        std::vector<MeshRenderer*> looks;
        if (SceneObject* indicator = field->forceIndicator.Get()) indicator->GetComponentsInChildren(looks);
        // Undoes the field's own rotation and scale, so each part is stored relative to the field.
        // A part of world scale 2 on a field of scale 4 gets 0.5, and the scale of 4 set on the
        // ghost below brings it back to 2.
        const Quat unturn = glm::inverse(own.Rotation());
        const Vec3 scale = own.LossyScale();
        for (const MeshRenderer* look : looks) {
            const Transform& t = look->GetTransform();
            SceneObject& part = GetScene().CreateObject(t.Owner().Name(), &object.GetTransform());
            part.GetTransform().SetLocalPosition(own.InverseTransformPoint(t.Position()));
            part.GetTransform().SetLocalRotation(unturn * t.Rotation());
            part.GetTransform().SetLocalScale(t.LossyScale() / scale);
            MeshRenderer& copy = part.AddComponent<MeshRenderer>();
            copy.SetMesh(look->Mesh());
            copy.SetMaterial(look->GetMaterial());
            ghost.renderers.emplace_back(&copy);
        }
        // Only rotation and scale are set here; ShowGhost gives the position from the pose.
        object.GetTransform().SetRotation(own.Rotation());
        object.GetTransform().SetLocalScale(scale);
        ghosts_.push_back(std::move(ghost));
    }
    // At least one pass is played, even when the field passes is zero or negative.
    path_ = HintPath(moves_, std::max(1, passes));
    time_ = 0.0f;
    playing_ = true;
    // Applies the first pose at once. It has alpha 0, so the copies are placed and faded out
    // before the first Tick instead of showing at full strength.
    ShowGhost(path_.At(0.0f));
    return true;
}

void MonoHintGhost::Stop() {
    playing_ = false;
    ClearGhosts();
}

void MonoHintGhost::ClearGhosts() {
    // An object that is already gone is skipped.
    for (Ghost& ghost : ghosts_)
        if (SceneObject* object = ghost.object.Get()) GetScene().Destroy(*object);
    ghosts_.clear();
}

HintPath::Pose MonoHintGhost::Pose() const noexcept {
    // The default pose has alpha 0 and is not pressed.
    if (!playing_) return {};
    return path_.At(time_);
}

void MonoHintGhost::ShowGhost(const HintPath::Pose& pose) {
    const MonoForceField* shown = pose.move < moveFields_.size() ? moveFields_[pose.move].Get() : nullptr;
    for (Ghost& ghost : ghosts_) {
        SceneObject* object = ghost.object.Get();
        if (!object) continue;
        // Only the ghost of the field being moved is active; the others wait for their own move.
        const bool on = ghost.field.Get() == shown;
        if (object->ActiveSelf() != on) object->SetActive(on);
        if (!on) continue;
        object->GetTransform().SetPosition(pose.at + Vec3(0.0f, Lift, 0.0f));
        // White with a varying alpha: ghostAlpha is the strength when fully faded in, so 0.5 at a
        // pose alpha of 0.5 gives 0.25.
        const Color tint{1.0f, 1.0f, 1.0f, ghostAlpha * pose.alpha};
        for (const Handle<Renderer>& r : ghost.renderers)
            if (Renderer* renderer = r.Get()) renderer->SetColor(tint);
    }
}

void MonoHintGhost::Tick(float dt) {
    if (!playing_) return;
    const MonoUI* ui = MonoUI::DefaultOrNull();
    const MonoLevelController* level = MonoLevelController::Current();
    // A hint is for the section it was asked in, during play.
    if (!ui || ui->CurState() != MonoUI::State::Play || !level || level != preparedLevel_.Get() ||
        level->curSectionIndex != preparedSection_) {
        Stop();
        return;
    }
    time_ += dt;
    // At the end the ghosts are destroyed rather than left faded out, so a new Play builds them
    // again.
    if (time_ >= path_.Duration()) {
        Stop();
        return;
    }
    ShowGhost(path_.At(time_));
}

}  // namespace Orrery::Source
