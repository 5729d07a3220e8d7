/*
 * Maps an identifier and its settings to a SaveFile and a tag, then leaves the work to that
 * SaveFile. One optional default store is shared by the whole process and must be set before
 * Default is called.
 */
#include "engine/storage/SaveStore.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/storage/AtomicFile.h"

namespace Orrery::Engine {

namespace {
std::unique_ptr<SaveStore>& DefaultSlot() {
    static std::unique_ptr<SaveStore> _default;
    return _default;
}
}  // namespace

SaveStore::SaveStore(std::filesystem::path directory)
    : directory_(std::move(directory)), preferences_(directory_) {
    AtomicFile::RemoveStaleTemporaries(directory_);
    AtomicFile::RemoveStaleTemporaries(PreferencesStore::FolderIn(directory_));
}

SaveStore& SaveStore::Default() {
    std::unique_ptr<SaveStore>& store = DefaultSlot();
    if (!store)
        throw StorageError("save store: no save directory set (call SaveStore::SetSaveDirectory first)");
    return *store;
}

void SaveStore::SetSaveDirectory(std::filesystem::path directory) {
    // The new store is built before the old one is replaced, so a throwing constructor leaves the
    // old default in place. Success destroys the old store, and references obtained from Default()
    // dangle.
    DefaultSlot() = std::make_unique<SaveStore>(std::move(directory));
}

bool SaveStore::HasDefault() noexcept {
    return DefaultSlot() != nullptr;
}

SaveFile SaveStore::File(std::string_view file) const {
    // Has to precede the join: "../x" would leave the directory, and an absolute path would
    // replace it.
    ValidateFileName(file);
    return SaveFile(directory_ / std::string(file), std::string(file));
}

SaveFile SaveStore::Resolve(std::string_view identifier, const SaveSettings& settings,
                            std::string& tag) const {
    if (settings.location == SaveLocation::Preferences) {
        if (identifier.empty()) throw StorageError("preferences: empty key");
        tag = identifier;
        return preferences_.File();
    }
    SaveIdentifier parsed = SaveIdentifier::Parse(identifier);
    tag = std::move(parsed.tag);
    return File(parsed.file);
}

void SaveStore::CheckWritable() const {
    // An empty refusal_ means that saving is allowed.
    if (!refusal_.empty()) throw StorageError(refusal_);
}

void SaveStore::Save(std::string_view identifier, SaveValue value, const SaveSettings& settings) {
    CheckWritable();
    std::string tag;
    // Resolve fills `tag` before Save's argument is built from it: since C++17 the object
    // expression is evaluated before the arguments.
    Resolve(identifier, settings, tag).Save(tag, std::move(value));
}

bool SaveStore::Exists(std::string_view identifier, const SaveSettings& settings) const {
    std::string tag;
    return Resolve(identifier, settings, tag).Exists(tag);
}

}  // namespace Orrery::Engine
