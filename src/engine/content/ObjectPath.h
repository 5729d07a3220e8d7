#pragma once
// References to scene objects and components, as authored in content files:
//
//   "/Level 1/Section 0/Spawn"     from the top of the file: the scene file's root objects, or the
//                                  root object of a level or template file ("/" is that root)
//   "."  "./Visual/Seat 0"         from the object whose component holds the field
//   ".."  "../Spawn"               from that object's parent ("." and ".." may appear anywhere)
//   "...#MonoSpawner"              that object's first component of the named type
//   "...#MonoSpawner[1]"           its second one (0-based, counting components of that type)
//
// Without a suffix a field of a component type takes the object's first component of that type, and
// a field of type SceneObject the object itself. A path never leaves the file it is written in.
// Sibling names must be unique along a path; names with "/" or "#" cannot be referred to.

#include <string>
#include <string_view>
#include <vector>

namespace Orrery::Engine {

class Object;
class SceneObject;
class TypeInfo;

/// Where absolute paths written in one file start: the root object of a level or template file, or
/// the root objects of a scene file.
struct PathScope {
    SceneObject* root = nullptr;
    const std::vector<SceneObject*>* roots = nullptr;
};

class ObjectPath {
  public:
    /// The object or component `path` names, seen from `origin`, if it is a `wanted`; otherwise
    /// nullptr with `problem` saying why ("dangling reference ...", "reference of the wrong type ...").
    static Object* Resolve(std::string_view path, const TypeInfo& wanted, SceneObject& origin,
                           const PathScope& scope, std::string& problem);
};

}  // namespace Orrery::Engine
