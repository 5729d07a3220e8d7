/*
 * Hands out integer entity ids from one program-wide table and tells the registered storages when
 * an id comes back. Storages join and leave the list in their constructor and destructor, and
 * Release walks that list.
 */
#include "engine/framework/Entities.h"

#include <algorithm>

namespace Orrery::Engine {

namespace {
struct EntityState {
    std::vector<bool> alive;
    std::vector<int> free;
    std::size_t count = 0;
};
EntityState& State() {
    static EntityState state;
    return state;
}
}  // namespace

std::vector<StorageBase*>& Entities::Storages() {
    // Built on first use, so a storage that is itself a static object can register during static
    // initialization.
    static std::vector<StorageBase*> storages;
    return storages;
}

StorageBase::StorageBase() {
    Entities::Storages().push_back(this);
}
StorageBase::~StorageBase() {
    std::erase(Entities::Storages(), this);
}

int Entities::Create() {
    EntityState& s = State();
    int id;
    if (!s.free.empty()) {
        // The last id released is the first reused: with 0, 1 and 2 alive, releasing 0 and then 1
        // makes Create return 1, 0 and then 3.
        id = s.free.back();
        s.free.pop_back();
        s.alive[static_cast<std::size_t>(id)] = true;
    } else {
        id = static_cast<int>(s.alive.size());
        s.alive.push_back(true);
    }
    ++s.count;
    return id;
}

void Entities::Release(int entity) {
    // A second release would put the id on the free list twice and hand it to two owners.
    if (!Alive(entity)) return;
    EntityState& s = State();
    s.alive[static_cast<std::size_t>(entity)] = false;
    s.free.push_back(entity);
    --s.count;
    const int released[] = {entity};
    for (StorageBase* storage : Storages())
        storage->Dispose(released);
}

bool Entities::Alive(int entity) noexcept {
    const EntityState& s = State();
    return entity >= 0 && static_cast<std::size_t>(entity) < s.alive.size() &&
           s.alive[static_cast<std::size_t>(entity)];
}

std::size_t Entities::AliveCount() noexcept {
    return State().count;
}

}  // namespace Orrery::Engine
