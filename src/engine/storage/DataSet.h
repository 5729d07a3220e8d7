#pragma once
// A whole save file in memory: its tags in stored order, each with a typed value.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/storage/SaveValue.h"

namespace Orrery::Engine {

class DataSet {
  public:
    struct Entry {
        std::string tag;
        SaveValue value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    DataSet() = default;
    /// `origin` names where the data came from ("saves.txt", "preferences"); error messages start with it.
    explicit DataSet(std::string origin) : origin_(std::move(origin)) {}

    const std::string& Origin() const noexcept { return origin_; }
    void SetOrigin(std::string origin) { origin_ = std::move(origin); }

    /// Replaces the value of `tag` in place, or appends the tag at the end.
    void Set(std::string_view tag, SaveValue value);
    /// Removes `tag`; false when it was not there.
    bool Remove(std::string_view tag);
    void Clear() noexcept;

    bool Contains(std::string_view tag) const noexcept { return Find(tag) != nullptr; }
    /// The value of `tag`, or nullptr. Transient: valid until the data set changes.
    const SaveValue* Find(std::string_view tag) const noexcept;
    /// The value of `tag`; StorageError naming the origin and the tag when it is missing.
    const SaveValue& At(std::string_view tag) const;
    /// The value of `tag` as T; StorageError naming the origin and the tag when it is missing or holds
    /// another type (the message names both types).
    template <StorableValue T>
    T Get(std::string_view tag) const {
        const SaveValue& value = At(tag);
        if (const T* typed = value.TryGet<T>()) return *typed;
        ThrowTypeMismatch(tag, value.Type(), SaveValueTypeOf<T>());
    }

    /// Entries in stored order.
    const std::vector<Entry>& Entries() const noexcept { return entries_; }
    std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }
    std::size_t Size() const noexcept { return entries_.size(); }
    bool Empty() const noexcept { return entries_.empty(); }

    /// Same tags in the same order with equal values; the origin is not compared.
    friend bool operator==(const DataSet& a, const DataSet& b) { return a.entries_ == b.entries_; }

  private:
    [[noreturn]] void ThrowTypeMismatch(std::string_view tag, SaveValueType stored,
                                        SaveValueType requested) const;
    void Reindex();

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::string origin_ = "data set";
    std::vector<Entry> entries_;
    // Tag -> index into entries_, so loading a file with many tags stays linear.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

/// An entry a tolerant read of a file left out, with why.
struct SkippedEntry {
    std::string tag;
    /// Names the origin and the tag: `saves.txt: tag "LevelsUnlocked": value does not match type ...`.
    std::string problem;
    friend bool operator==(const SkippedEntry&, const SkippedEntry&) = default;
};

/// Message prefix naming a place in a save file: `saves.txt: tag "LastLevelIndex": `.
std::string TagPlace(std::string_view origin, std::string_view tag);

}  // namespace Orrery::Engine
