#pragma once
// The root of a level: chooses the active section, tells every section-aware object whether its section
// is the active one, switches the sections' virtual cameras, moves on when the active receiver is full,
// ends the level with a win after the last section, and keeps the level's force fields inside the
// play-field rectangle after every frame.

#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class MonoLevelSection;
class MonoForceField;

class MonoLevelController : public Engine::CachedBehaviour,
                            public Engine::ITickLate,
                            public IResettable,
                            public Engine::IContentCheck {
    ORRERY_TYPE(MonoLevelController, Engine::CachedBehaviour)

    /// The controller made current last.
    static MonoLevelController* Current() noexcept { return _current.Get(); }

    /// Filled by Setup: the level's sections in play order and its force fields.
    std::vector<Engine::Handle<MonoLevelSection>> sections;
    std::vector<Engine::Handle<MonoForceField>> forceFields;
    /// Extent of the play field: x along the local x axis, y along the local z axis.
    Engine::Vec2 size{10.0f, 10.0f};
    /// Centre of the play field on the local x and z axes.
    Engine::Vec2 offset{0.0f, 0.0f};
    int curSectionIndex = 0;

    void SetAsCurrent();
    void ChooseSection(int sectionIndex);
    void CompleteCurrentSection();
    void ResetOnRestart() override { ChooseSection(0); }
    void ResetOnGameEnd() override;
    void TickLate(float dt) override;
    /// A level needs a section that is active within it (the one play starts in) and a force-field
    /// rectangle of a size from 0 to LevelLimits::maxFieldArea on each side.
    void CheckContent(Engine::ContentCheck& check) const override;

    /// Raised after every section change (traces).
    static Engine::Event<MonoLevelController&>& OnSectionChosen() noexcept;

  protected:
    void Setup() override;

  private:
    static inline Engine::Handle<MonoLevelController> _current;
};

}  // namespace Orrery::Source
