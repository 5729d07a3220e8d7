/*
 * Fills the gaps between neighbouring section floors with boxes. TickLate watches for a change of
 * the current level and calls Lay once for it; Lay measures the floors pair by pair and creates
 * the boxes as children of the level's root. Those children also serve as the record that the work
 * is done.
 */
#include "game/level/MonoSectionBridges.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/SectionFloor.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSectionBridges, "Orrery.Source.MonoSectionBridges") {
    type.Field("drop", &MonoSectionBridges::drop);
}

void MonoSectionBridges::TickLate(float /*dt*/) {
    MonoLevelController* level = MonoLevelController::Current();
    if (!level || level == level_) return;
    // Remembered before laying, so a level whose floors are not found is not tried again on each
    // frame. The pointer is only compared, never followed.
    level_ = level;
    Lay(*level);
}

void MonoSectionBridges::Lay(MonoLevelController& level) const {
    Transform& root = level.GetTransform();
    // A single child with this prefix is enough to leave the whole level as it is.
    for (int i = 0; i < root.ChildCount(); ++i)
        if (root.GetChild(i).Owner().Name().starts_with("Bridge ")) return;
    // Written as k + 1 < size because size - 1 would wrap round for an empty list. A pair without
    // both floors is skipped, and the names of later bridges still follow k.
    for (std::size_t k = 0; k + 1 < level.sections.size(); ++k) {
        const MonoLevelSection* from = level.sections[k].Get();
        const MonoLevelSection* to = level.sections[k + 1].Get();
        const SceneObject* a = from ? FindSectionFloor(from->Owner()) : nullptr;
        const SceneObject* b = to ? FindSectionFloor(to->Owner()) : nullptr;
        if (!a || !b) continue;
        const FloorArea fa = FloorAreaOf(*a), fb = FloorAreaOf(*b);
        // From the nearer edges of the two floors, overlapping each a little under its top.
        const bool rightward = fb.min.x >= fa.max.x;
        // Floors at x -5 to 5 and 9 to 19 give x0 = 5 and x1 = 9: a box centred on 7 and 4.2 wide,
        // reaching 0.1 under each floor.
        const float x0 = rightward ? fa.max.x : fb.max.x, x1 = rightward ? fb.min.x : fa.min.x;
        const float z0 = std::min(fa.min.y, fb.min.y), z1 = std::max(fa.max.y, fb.max.y);
        // The lower of the two tops counts, so the bridge stays below both floors. With both at 0
        // and a drop of 0.02 the box's centre lies at -0.27.
        const float top = std::min(fa.top, fb.top) - drop, depth = 0.5f;
        SceneObject& bridge = level.GetScene().CreateObject("Bridge " + std::to_string(k), &root);
        bridge.SetLayer(a->Layer());
        Transform& t = bridge.GetTransform();
        t.SetPosition(Vec3((x0 + x1) * 0.5f, top - depth * 0.5f, (z0 + z1) * 0.5f));
        t.SetLocalScale(Vec3(std::abs(x1 - x0) + 0.2f, depth, z1 - z0));
        bridge.AddComponent<BoxCollider>();
        MeshRenderer& view = bridge.AddComponent<MeshRenderer>();
        view.SetMesh(MeshKind::Box);
        if (const MeshRenderer* floorView = a->GetComponent<MeshRenderer>())
            view.SetMaterial(floorView->GetMaterial());
    }
}

}  // namespace Orrery::Source
