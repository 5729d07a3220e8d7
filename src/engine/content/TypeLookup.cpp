/*
 * Turns a type name from content into a registered type that has the wanted base and can be
 * created. Find takes the name from a JSON object's "type" member and hands it to FindName, which
 * tests it in stages. The first stage that fails reports one problem and yields nullptr, so a
 * caller needs no message of its own.
 */
#include "engine/content/TypeLookup.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

const TypeInfo* TypeLookup::Find(ContentReader& reader, const nlohmann::json& j, const TypeInfo& base,
                                 std::string_view kind) {
    const auto it = j.find("type");
    if (it == j.end()) {
        reader.Error("missing \"type\" (the " + std::string(kind) + " type's name)");
        return nullptr;
    }
    // Problems found between Push and Pop point at the member itself; both branches must reach the
    // Pop, or later problems would carry a wrong pointer.
    reader.Push("type");
    const TypeInfo* type = nullptr;
    if (it->is_string())
        type = FindName(reader, it->get<std::string>(), base, kind);
    else
        reader.Error(std::string("expected a type name (a string), found ") + Detail::JsonKind(*it));
    reader.Pop();
    return type;
}

const TypeInfo* TypeLookup::FindName(ContentReader& reader, std::string_view name, const TypeInfo& base,
                                     std::string_view kind) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
        // The failed lookup is explained by short name: types sharing it are listed by full name,
        // and an empty list means the name is unknown.
        std::string candidates;
        for (const TypeInfo* t : TypeRegistry::All())
            if (t->ShortName() == name) candidates += (candidates.empty() ? "" : ", ") + t->Name();
        if (candidates.empty())
            reader.Error("unknown " + std::string(kind) + " type " + quoted);
        else
            reader.Error("ambiguous type name " + quoted + ": use the full name (" + candidates + ")");
        return nullptr;
    }
    if (!type->IsA(base)) {
        const bool vowel =
            !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
        reader.Error(quoted + (vowel ? " is not an " : " is not a ") + std::string(kind) + " type");
        return nullptr;
    }
    if (!type->CanCreate()) {
        reader.Error("type " + quoted + " cannot be created from content");
        return nullptr;
    }
    return type;
}

}  // namespace Orrery::Engine
