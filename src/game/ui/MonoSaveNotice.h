#pragma once
// A small notice that tells the player their progress is not being saved (a full disk, an unwritable
// save folder): `notice` is shown while SaveGuard reports failing saves and hidden once a save works.

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Source {

class MonoSaveNotice : public Engine::CachedBehaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoSaveNotice, Engine::CachedBehaviour)

    /// The object shown while saving fails (a label, typically); it should start inactive.
    Engine::Handle<Engine::SceneObject> notice;

    /// Shows or hides `notice`.
    void HandleSaveFailingChanged(bool failing);
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void HandleEnable() override;
    void HandleDisable() override;
};

}  // namespace Orrery::Source
