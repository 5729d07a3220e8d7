#pragma once
// The failed panel's line that says why the level was lost: the last failure's reason (LevelFailure),
// localized and filled with its number, refreshed when another failure comes or the language changes.
// Before any failure the label keeps its authored text.
//
//   {"type": "MonoFailedReason", "label": ".#RichTextLabel"}

#include <string>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoFailedReason : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoFailedReason, Engine::CachedBehaviour)

    Engine::Handle<Engine::RichTextLabel> label;

    void Tick(float dt) override;

  private:
    int shownFailure = 0;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
