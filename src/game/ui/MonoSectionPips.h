#pragma once
// The HUD's section pips: one dot a section of the current level, filled up to the section being played
// ("●●○" in the second of three). A level of one section shows none: `view` (the label's own object when
// it is not set) is hidden.
//
//   {"type": "MonoSectionPips", "view": "./Pips", "label": "./Pips/Value#RichTextLabel"}

#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoSectionPips : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoSectionPips, Engine::CachedBehaviour)

    Engine::Handle<Engine::SceneObject> view;
    Engine::Handle<Engine::RichTextLabel> label;

    /// Pips for section `current` (0-based) of `count`; empty for fewer than two sections.
    static std::string PipsText(int current, int count);
    /// Raised with the pips whenever the label shows other ones than before (empty when hidden), for
    /// traces.
    static Engine::Event<const std::string&>& OnShown() noexcept;
    void Tick(float dt) override;

  protected:
    void HandleEnable() override;

  private:
    int shownCurrent = -1;
    int shownCount = -1;
    /// What OnShown last reported; none before the first report.
    std::optional<std::string> shownPips;
};

}  // namespace Orrery::Source
