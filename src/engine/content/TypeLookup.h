#pragma once
// Types named in content ("type": "MonoSpawner" or "Orrery.Source.MonoSpawner"), with problems that
// say what is wrong with the name: unknown, ambiguous, of the wrong kind, not creatable.

#include <nlohmann/json.hpp>
#include <string_view>

namespace Orrery::Engine {

class ContentReader;
class TypeInfo;

class TypeLookup {
  public:
    /// The type named by the "type" member of the object `j`, if it is a creatable `base`. Otherwise
    /// reports a problem (at "type", or at the object when the member is missing) and returns nullptr.
    /// `kind` names what is looked for in messages ("component", "asset", "transform").
    static const TypeInfo* Find(ContentReader& reader, const nlohmann::json& j, const TypeInfo& base,
                                std::string_view kind);
    /// The same for a type name read elsewhere; problems are reported at the reader's pointer.
    static const TypeInfo* FindName(ContentReader& reader, std::string_view name, const TypeInfo& base,
                                    std::string_view kind);
};

}  // namespace Orrery::Engine
