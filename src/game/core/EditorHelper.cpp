/*
 * Publishes one helper instance and gives access to the game data asset through a cached handle,
 * loading the asset from the first listed path when that handle is empty.
 */
#include "game/core/EditorHelper.h"

#include "engine/app/Runtime.h"
#include "engine/content/Resources.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/FrameworkSettings.h"
#include "engine/scene/Scene.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(EditorHelper, "Orrery.Source.EditorHelper") {}

EditorHelper::EditorHelper() {
    // Published on construction, so the helper can be reached before Awake runs.
    _default.Reset(this);
}

void EditorHelper::Awake() {
    if (!Runtime::IsEditor()) GetScene().Destroy(*this);
}

DataGameMain& EditorHelper::GetDataGameMain() {
    if (DataGameMain* cached = dataGameMain.Get()) return *cached;
    const auto& paths = FrameworkSettings::DataAssetPaths();
    if (paths.empty()) throw EngineError("EditorHelper: the framework lists no data assets");
    DataGameMain& loaded = Resources::Load<DataGameMain>(paths.front());
    dataGameMain = &loaded;
    return loaded;
}

}  // namespace Orrery::Source
