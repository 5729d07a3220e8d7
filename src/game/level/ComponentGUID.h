#pragma once
// An entity's stable text identifier: taken from the template the entity was made from, or a random
// GUID generated once and kept. Records live in their component storage, indexed by entity id.

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Entities.h"

namespace Orrery::Source {

enum class IdSourceType : std::int32_t { None = 0, Template = 1, Random = 2 };

class ComponentGUID {
    ORRERY_RECORD(ComponentGUID)

    /// The effective identifier.
    std::string id;
    IdSourceType sourceType = IdSourceType::None;
    std::string templateId;
    /// Generated identifier, kept once made.
    std::string randomId;

    /// `id` parsed as a GUID; anything but 32 hexadecimal digits (hyphens allowed) is a format error.
    Engine::Guid GetGuid() const { return Engine::Guid::Parse(id); }
    /// Brings `id` up to date with `sourceType`.
    void UpdateGUID();
    /// Forgets `randomId`, then UpdateGUID: with source Random this makes a new identifier.
    void RenerateGUID();
    /// True while no source is chosen.
    bool ErrorVisible() const noexcept { return sourceType == IdSourceType::None; }
};

/// The component storage of ComponentGUID records.
class StorageComponentGUID : public Engine::Storage<ComponentGUID> {
  public:
    static StorageComponentGUID& Default();
    /// A record with every string empty and no source.
    ComponentGUID Create() override { return ComponentGUID{}; }
    /// Records of disposed entities stay as they are.
    void Dispose(std::span<const int> /*disposedIndexes*/) override {}
};

/// Static access to the entity component records.
class Component {
  public:
    Component() = delete;
    static constexpr const char* GUID = "Orrery.Source.ComponentGUID";
    /// The record of `entity`, to read and change in place.
    static ::Orrery::Source::ComponentGUID& ComponentGUID(int entity) {
        return StorageComponentGUID::Default().Get(entity);
    }
};

/// Declares which component types a class needs; read by tooling, not at run time.
struct RequireECSComponentAttribute {
    explicit RequireECSComponentAttribute(std::vector<std::type_index> types) : filter(std::move(types)) {}
    std::vector<std::type_index> filter;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::IdSourceType, {"None", 0}, {"Template", 1}, {"Random", 2})
