#pragma once
// The panel live reload (orrery --watch) shows the problems of an edited file on: one
// "file: /pointer: message" line each, over the game, until a good version of the file loads.

#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoWatchProblems : public Engine::Behaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoWatchProblems, Engine::Behaviour)

    /// Shown while there are problems; it should start inactive.
    Engine::Handle<Engine::SceneObject> panel;
    /// Where the lines are written (inside `panel`).
    Engine::Handle<Engine::RichTextLabel> label;

    /// Shows `lines`, or hides the panel when there are none.
    void Show(const std::vector<std::string>& lines);
    /// The lines shown, one per line ("" while hidden).
    const std::string& Text() const noexcept { return text_; }

    void CheckContent(Engine::ContentCheck& check) const override;

  private:
    std::string text_;
};

}  // namespace Orrery::Source
