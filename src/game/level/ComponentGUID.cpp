/*
 * Keeps a record's effective `id` in step with its chosen source, and holds the one shared storage
 * instance, built on first use.
 */
#include "game/level/ComponentGUID.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

ORRERY_DEFINE_TYPE(ComponentGUID, "Orrery.Source.ComponentGUID") {
    type.Field("id", &ComponentGUID::id);
    type.Field("sourceType", &ComponentGUID::sourceType);
    type.Field("templateId", &ComponentGUID::templateId);
    type.Field("randomId", &ComponentGUID::randomId);
}

void ComponentGUID::UpdateGUID() {
    switch (sourceType) {
        case IdSourceType::Random:
            // Generated only while empty, so repeated updates keep the same identifier; without
            // its hyphens it still parses in GetGuid.
            if (randomId.empty()) {
                std::string text = Engine::Guid::NewGuid().ToString();
                std::erase(text, '-');
                randomId = std::move(text);
            }
            id = randomId;
            break;
        case IdSourceType::Template:
            id = templateId;
            break;
        // With no source chosen, `id` keeps whatever it held before.
        case IdSourceType::None:
            break;
    }
}

void ComponentGUID::RenerateGUID() {
    randomId.clear();
    UpdateGUID();
}

StorageComponentGUID& StorageComponentGUID::Default() {
    static StorageComponentGUID storage;
    return storage;
}

}  // namespace Orrery::Source
