/*
 * Merges the queue into the file, then empties it; a throwing Merge leaves the queue intact.
 */
#include "engine/storage/SaveWriter.h"

namespace Orrery::Engine {

void SaveWriter::Save() {
    file_.Merge(pending_);
    pending_.Clear();
}

}  // namespace Orrery::Engine
