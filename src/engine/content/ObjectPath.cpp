/*
 * Turns the text of a reference into the live object or component it names. Resolve splits the
 * text at the first "#", checks the component type and the wanted type before it touches the
 * scene, has a Walk follow the object part name by name, then picks among the components of the
 * object reached. Every failure returns nullptr with a message in `problem`; a success leaves
 * `problem` as it was.
 */
#include "engine/content/ObjectPath.h"

#include <charconv>

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Walks the object part of a path. `current` is nullptr while the walk stands on a scene file's top
// (above its root objects).
class Walk {
  public:
    // Keeps a view and references, so path, origin and scope must outlive the walk. One Walk
    // serves one Run: walked_ and absolute_ are not reset.
    Walk(std::string_view path, SceneObject& origin, const PathScope& scope)
        : path_(path), origin_(origin), scope_(scope) {}

    /// The object named, or nullptr with `problem` set.
    SceneObject* Run(std::string_view objectPart, std::string& problem) {
        std::string_view rest = objectPart;
        SceneObject* current = nullptr;
        if (rest.starts_with('/')) {
            absolute_ = true;
            current = scope_.root;  // nullptr for a scene file: its top
            rest.remove_prefix(1);
        } else if (rest == "." || rest == ".." || rest.starts_with("./") || rest.starts_with("../")) {
            // The dots stay in `rest` and are taken as ordinary steps by the loop: "../Spawn"
            // steps to the parent, then to its child Spawn.
            current = &origin_;
        } else {
            problem = "bad reference " + Quoted(path_) + ": a path starts with \"/\", \"./\" or \"../\"";
            return nullptr;
        }
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            // The second test catches a trailing slash, which would otherwise end the loop
            // unnoticed: "/A/" and "./" are refused just as "/A//B" is.
            if (name.empty() || (slash != std::string_view::npos && slash + 1 == rest.size())) {
                problem = "bad reference " + Quoted(path_) + ": an empty name in the path";
                return nullptr;
            }
            // Step runs before the name is added to walked_, so its messages name the place
            // searched: for "/A/B" with B missing, that is "/A".
            if (!Step(current, name, problem)) return nullptr;
            if (absolute_ || !walked_.empty()) walked_ += '/';
            walked_ += name;
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        // Reached in a scene file by "/", or by a ".." that ends above a root object.
        if (!current) {
            problem = "bad reference " + Quoted(path_) + ": it names the scene, not an object";
            return nullptr;
        }
        return current;
    }

  private:
    bool Step(SceneObject*& current, std::string_view name, std::string& problem) {
        if (name == ".") return true;
        if (name == "..") {
            // Tested before asking for the parent, since a file's root may itself hang under an
            // object of another file. The null test keeps a scene file's top, where both pointers
            // are null, for the next message.
            if (current == scope_.root && scope_.root) {
                problem = "bad reference " + Quoted(path_) + ": it goes above the root object of its file";
                return false;
            }
            if (!current) {
                problem = "bad reference " + Quoted(path_) + ": it goes above the scene";
                return false;
            }
            Transform* parent = current->GetTransform().Parent();
            // An object without a parent leads to the scene's top, from where a further name is
            // looked up among the scope's roots.
            current = parent ? &parent->Owner() : nullptr;
            return true;
        }
        SceneObject* found = nullptr;
        int matches = 0;
        auto consider = [&](SceneObject& candidate) {
            if (candidate.Name() != name) return;
            // Keeps the first match but goes on counting, so that duplicate names are refused
            // instead of depending on sibling order.
            if (!found) found = &candidate;
            ++matches;
        };
        if (current) {
            const Transform& t = current->GetTransform();
            for (int i = 0; i < t.ChildCount(); ++i)
                consider(t.GetChild(i).Owner());
        } else if (scope_.roots) {
            for (SceneObject* root : *scope_.roots)
                consider(*root);
        }
        const std::string where =
            current ? Quoted(walked_.empty() ? "/" : walked_) : std::string("the scene");
        if (matches == 0) {
            problem =
                "dangling reference " + Quoted(path_) + ": no object named " + Quoted(name) + " in " + where;
            return false;
        }
        if (matches > 1) {
            problem = "ambiguous reference " + Quoted(path_) + ": " + std::to_string(matches) +
                      " objects named " + Quoted(name) + " in " + where;
            return false;
        }
        current = found;
        return true;
    }

    std::string_view path_;
    SceneObject& origin_;
    const PathScope& scope_;
    std::string walked_;  // the part of the path walked so far
    bool absolute_ = false;
};

// "MonoSpawner" or "MonoSpawner[2]".
bool ParseComponentSuffix(std::string_view suffix, std::string_view& typeName, int& index) {
    // For "MonoSpawner[2]" (14 characters, "[" at 11) the type name is the first 11 characters and
    // the digits are the 14 - 11 - 2 = 1 character from 12 on.
    index = 0;
    typeName = suffix;
    if (!suffix.ends_with(']')) return !suffix.empty();
    const std::size_t open = suffix.find('[');
    if (open == std::string_view::npos || open == 0) return false;
    typeName = suffix.substr(0, open);
    const std::string_view digits = suffix.substr(open + 1, suffix.size() - open - 2);
    if (digits.empty()) return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The end test refuses "[1x]", the error test a number too large for an int, and the sign test
    // "[-1]", which from_chars accepts.
    return error == std::errc() && end == digits.data() + digits.size() && index >= 0;
}

}  // namespace

Object* ObjectPath::Resolve(std::string_view path, const TypeInfo& wanted, SceneObject& origin,
                            const PathScope& scope, std::string& problem) {
    const std::size_t hash = path.find('#');
    const std::string_view objectPart = path.substr(0, hash);
    const std::string_view suffix =
        hash == std::string_view::npos ? std::string_view() : path.substr(hash + 1);

    std::string_view typeName;
    int index = 0;
    const TypeInfo* componentType = nullptr;
    // Tests for the "#" itself, not for a non-empty suffix, so that a path ending in "#" is an
    // error instead of naming the object.
    if (hash != std::string_view::npos) {
        if (!ParseComponentSuffix(suffix, typeName, index)) {
            problem =
                "bad reference " + Quoted(path) + ": a component is named \"#Type\" or \"#Type[index]\"";
            return nullptr;
        }
        componentType = TypeRegistry::Find(typeName);
        if (!componentType || !componentType->IsA(Component::StaticType())) {
            problem = "bad reference " + Quoted(path) + ": unknown component type " + Quoted(typeName);
            return nullptr;
        }
    }

    // The two tests run in opposite directions: an object fits a field of its own type or a base
    // of it, a component field may want any type derived from Component.
    const bool wantsObject = SceneObject::StaticType().IsA(wanted);  // SceneObject or Object
    const bool wantsComponent = wanted.IsA(Component::StaticType());
    if (!wantsObject && !wantsComponent) {
        problem = "a " + std::string(wanted.ShortName()) + " cannot be referred to by a path";
        return nullptr;
    }

    Walk walk(path, origin, scope);
    SceneObject* object = walk.Run(objectPart, problem);
    if (!object) return nullptr;

    const std::string wrongType = "reference of the wrong type: " + Quoted(path) + " ";
    if (!componentType) {
        if (wantsObject) return object;
        for (int i = 0; i < object->ComponentCount(); ++i)
            if (Component& c = object->ComponentAt(i); c.Type().IsA(wanted)) return &c;
        problem = wrongType + "has no " + std::string(wanted.ShortName());
        return nullptr;
    }

    int seen = 0;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        if (!c.Type().IsA(*componentType)) continue;
        // With index 1 the first match is skipped (0 < 1) and the second taken. Components of
        // derived types count too.
        if (seen++ < index) continue;
        // Only the component picked by the index is tested; a mismatch is an error, not a reason
        // to search on.
        if (c.Type().IsA(wanted)) return &c;
        problem = wrongType + "is a " + std::string(c.Type().ShortName()) + ", the field wants a " +
                  std::string(wanted.ShortName());
        return nullptr;
    }
    problem = "dangling reference " + Quoted(path) + ": " + Quoted(objectPart) + " has " +
              (seen == 0 ? std::string("no ") + std::string(componentType->ShortName())
                         : std::to_string(seen) + " " + std::string(componentType->ShortName()));
    return nullptr;
}

}  // namespace Orrery::Engine
