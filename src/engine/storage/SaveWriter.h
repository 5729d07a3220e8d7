#pragma once
// Batched writes to one save file: collect many tags, then write the file once.

#include <string_view>

#include "engine/storage/DataSet.h"
#include "engine/storage/SaveFile.h"

namespace Orrery::Engine {

class SaveWriter {
  public:
    /// Writes to `file` (a copy: the writer does not depend on the store that opened it).
    explicit SaveWriter(SaveFile file) : file_(std::move(file)), pending_(file_.Name()) {}

    /// Queues `value` under `tag`; a later Write of the same tag replaces it. Nothing reaches the file
    /// before Save.
    void Write(std::string_view tag, SaveValue value) { pending_.Set(tag, std::move(value)); }

    /// Writes every queued tag in one atomic replacement, checking the file for existing tags: a queued
    /// tag replaces the file's tag of the same name, the file's other tags stay. The queue is then empty.
    /// On error the file is unchanged and the queue is kept.
    void Save();

    /// Tags queued and not yet saved, in the order first written.
    const DataSet& Pending() const noexcept { return pending_; }
    const SaveFile& File() const noexcept { return file_; }

    // Destroying a writer without Save writes nothing.

  private:
    SaveFile file_;
    DataSet pending_;
};

}  // namespace Orrery::Engine
