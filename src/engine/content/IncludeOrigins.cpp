/*
 * Keeps a process-wide list that pairs objects with the include each was built from, filled only
 * while recording is on. Record drops entries whose object is gone before it adds one, so the list
 * does not grow with every rebuild, and Of searches it by address.
 */
#include "engine/content/IncludeOrigins.h"

#include <algorithm>
#include <utility>

#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

namespace {

struct Kept {
    Handle<SceneObject> object;
    IncludeOrigin origin;
};

struct Table {
    bool recording = false;
    std::vector<Kept> kept;
};

Table& Origins() {
    static Table table;
    return table;
}

}  // namespace

void IncludeOrigins::SetRecording(bool on) {
    Origins().recording = on;
    // Switching on again keeps what is already recorded; only switching off empties the list.
    if (!on) Origins().kept.clear();
}

bool IncludeOrigins::Recording() noexcept {
    return Origins().recording;
}

void IncludeOrigins::Record(SceneObject& object, IncludeOrigin origin) {
    Table& table = Origins();
    if (!table.recording) return;
    // Objects gone since (a level built again, a failed load) leave their entries here.
    table.kept.erase(
        std::remove_if(table.kept.begin(), table.kept.end(), [](const Kept& k) { return !k.object; }),
        table.kept.end());
    table.kept.push_back(Kept{Handle<SceneObject>(object), std::move(origin)});
}

const IncludeOrigin* IncludeOrigins::Of(const SceneObject& object) {
    for (const Kept& k : Origins().kept)
        if (k.object.Get() == &object) return &k.origin;
    return nullptr;
}

}  // namespace Orrery::Engine
