#pragma once
// Entity ids of the framework: small integers handed out and taken back, and the component storages
// indexed by them. Storages learn about released entities through Dispose.

#include <cstdint>
#include <span>
#include <vector>

namespace Orrery::Engine {

class StorageBase {
  public:
    StorageBase();
    virtual ~StorageBase();
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;
    /// Told which entity ids were released.
    virtual void Dispose(std::span<const int> disposedIndexes) = 0;
};

class Entities {
  public:
    /// A new entity id (released ids are reused, smallest first is not guaranteed).
    static int Create();
    /// Releases an id and tells every storage. Releasing a dead id does nothing.
    static void Release(int entity);
    static bool Alive(int entity) noexcept;
    static std::size_t AliveCount() noexcept;

  private:
    friend class StorageBase;
    static std::vector<StorageBase*>& Storages();
};

/// Records of type T indexed by entity id; a record exists for every id up to the largest asked for.
template <class T>
class Storage : public StorageBase {
  public:
    /// The record of `entity`, created with Create() when it does not exist yet.
    T& Get(int entity) {
        while (records_.size() <= static_cast<std::size_t>(entity))
            records_.push_back(Create());
        return records_[static_cast<std::size_t>(entity)];
    }
    /// A new record with default values.
    virtual T Create() { return T{}; }
    void Dispose(std::span<const int> /*disposedIndexes*/) override {}
    std::size_t Size() const noexcept { return records_.size(); }

  private:
    std::vector<T> records_;
};

}  // namespace Orrery::Engine
