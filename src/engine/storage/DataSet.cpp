/*
 * Keeps the entry list and the tag index in step: lookups search only the index, then read the
 * list at the stored position without a bounds check, so each mutation must leave both agreeing.
 */
#include "engine/storage/DataSet.h"

namespace Orrery::Engine {

std::string TagPlace(std::string_view origin, std::string_view tag) {
    std::string place(origin);
    place += ": tag \"";
    place += tag;
    place += "\": ";
    return place;
}

void DataSet::Set(std::string_view tag, SaveValue value) {
    if (const auto it = index_.find(tag); it != index_.end()) {
        entries_[it->second].value = std::move(value);
        return;
    }
    // The size before the push is the new entry's position: with three entries stored, the tag
    // maps to 3.
    index_.emplace(std::string(tag), entries_.size());
    entries_.push_back({std::string(tag), std::move(value)});
}

bool DataSet::Remove(std::string_view tag) {
    const auto it = index_.find(tag);
    if (it == index_.end()) return false;
    // Erasing moves later entries down by one, so removing position 1 of 4 leaves indexes 2 and 3
    // outdated until Reindex rebuilds them; each removal costs linear time.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    return true;
}

void DataSet::Clear() noexcept {
    entries_.clear();
    index_.clear();
}

const SaveValue* DataSet::Find(std::string_view tag) const noexcept {
    const auto it = index_.find(tag);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
}

const SaveValue& DataSet::At(std::string_view tag) const {
    if (const SaveValue* value = Find(tag)) return *value;
    throw StorageError(TagPlace(origin_, tag) + "not found");
}

void DataSet::ThrowTypeMismatch(std::string_view tag, SaveValueType stored, SaveValueType requested) const {
    throw StorageError(TagPlace(origin_, tag) + "stored as " + ToString(stored) + ", requested as " +
                       ToString(requested));
}

void DataSet::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].tag, i);
}

}  // namespace Orrery::Engine
