/*
 * Fixes where the preferences file lies and removes single keys by loading, editing and storing
 * the whole file.
 */
#include "engine/storage/PreferencesStore.h"

namespace Orrery::Engine {

std::filesystem::path PreferencesStore::FolderIn(const std::filesystem::path& saveDirectory) {
    return saveDirectory / ".preferences";
}

PreferencesStore::PreferencesStore(const std::filesystem::path& saveDirectory)
    : file_(FolderIn(saveDirectory) / "preferences.json", "preferences") {}

bool PreferencesStore::Delete(std::string_view key) const {
    std::optional<DataSet> data = file_.TryLoad();
    // A missing file and a missing key both return before Store, so neither creates or rewrites
    // the file.
    if (!data || !data->Remove(key)) return false;
    file_.Store(*data);
    return true;
}

}  // namespace Orrery::Engine
