#pragma once
// Editor-time companion that lets drawing tools reach the game data asset before the framework has
// plugged it in. Outside an editor it removes itself as soon as it is created.

#include "engine/core/Reflection.h"
#include "engine/scene/Component.h"
#include "game/core/DataGameMain.h"

namespace Orrery::Source {

class EditorHelper : public Engine::Behaviour {
    ORRERY_TYPE(EditorHelper, Engine::Behaviour)

    EditorHelper();
    static EditorHelper& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static EditorHelper* DefaultOrNull() noexcept { return _default.Get(); }

    /// The cached asset, loaded on first use from the first of the framework's data-asset paths.
    DataGameMain& GetDataGameMain();

  protected:
    void Awake() override;

  private:
    Engine::Handle<DataGameMain> dataGameMain;
    static inline Engine::Handle<EditorHelper> _default;
};

}  // namespace Orrery::Source
