/*
 * Joins the reported problems into one text, writes it on the label and switches the panel on or
 * off to match.
 */
#include "game/ui/MonoWatchProblems.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoWatchProblems, "Orrery.Source.MonoWatchProblems") {
    type.Field("panel", &MonoWatchProblems::panel);
    type.Field("label", &MonoWatchProblems::label);
}

void MonoWatchProblems::Show(const std::vector<std::string>& lines) {
    text_.clear();
    for (const std::string& line : lines) {
        // The separator goes between lines, so "a" and "b" give "a\nb" with no trailing line feed.
        if (!text_.empty()) text_ += '\n';
        text_ += line;
    }
    // Either reference may be missing here; the other is still updated. CheckContent reports the
    // missing one as a content error.
    if (RichTextLabel* shown = label.Get()) shown->SetText(text_);
    if (SceneObject* shown = panel.Get()) shown->SetActive(!lines.empty());
}

void MonoWatchProblems::CheckContent(ContentCheck& check) const {
    if (!panel.Get()) check.FieldError("panel", "the panel to show is not set");
    if (!label.Get()) check.FieldError("label", "the label to write the problems on is not set");
}

}  // namespace Orrery::Source
