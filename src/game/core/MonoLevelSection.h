#pragma once
// One section of a level: its own virtual camera, spawner, receiver and obstacles. No logic of its own.

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"

namespace Orrery::Source {

class MonoSpawner;

class MonoLevelSection : public Engine::CachedBehaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoLevelSection, Engine::CachedBehaviour)

    /// The rig's view of this section; its object is active only while the section is.
    Engine::Handle<Engine::VirtualCamera> vcam;
    /// Authored reference to the section's spawner; not consulted at run time.
    Engine::Handle<MonoSpawner> spawner;

    void CheckContent(Engine::ContentCheck& check) const override;
};

}  // namespace Orrery::Source
