/*
 * Creates the private template scene along with the asset and hands out its first root as the
 * prototype, throwing if none has been built yet.
 */
#include "engine/scene/Template.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Template, "Orrery.Engine.Template") {}

Template::Template() : scene_(std::make_unique<Scene>(Scene::Kind::Template, "Template")) {}
Template::~Template() = default;

SceneObject& Template::Root() const {
    if (scene_->Roots().empty()) throw EngineError("template " + Path() + " has no root object");
    return scene_->Roots().front()->Owner();
}

}  // namespace Orrery::Engine
