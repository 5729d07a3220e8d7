#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentReader.h"
#include "engine/content/IncludeOrigins.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ObjectLabel.h"
#include "engine/content/TypeLookup.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/SceneLoading.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Template.h"

namespace Orrery::Engine {

namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void ExpectKind(ContentReader& reader, std::string_view key, const char* expected, const Json& j) {
    reader.ErrorAt(key, std::string("expected ") + expected + ", found " + Detail::JsonKind(j));
}

constexpr std::string_view objectKeys[] = {"name",      "tag",        "layer",   "active",
                                           "transform", "components", "children"};
constexpr std::string_view includeKeys[] = {"include", "name", "active", "transform"};
constexpr std::string_view sceneKeys[] = {"objects", "dataAssets"};

template <std::size_t N>
bool Known(const std::string_view (&keys)[N], std::string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// One load: the files it reads, the objects it builds, the problems it finds. The scene's build batch
// stays open for the builder's life; objects it made are destroyed again unless the load succeeds.
class Builder {
  public:
    Builder(Scene& scene, Transform* parent, bool reportProgress)
        : scene_(scene), parent_(parent), reportProgress_(reportProgress) {
        // Includes keep the files they used only while origins are recorded (live reload).
        session_.SetNotingUses(IncludeOrigins::Recording());
        session_.Problems().SetPlaceNamer(
            [this](std::string_view file, std::string_view pointer) { return PlaceName(file, pointer); });
        scene_.BeginBuild();
    }
    ~Builder() {
        if (!succeeded_) DestroyCreated();
        // After a failure nothing of this load is left to wake, so closing the batch here cannot throw.
        if (!closed_) scene_.EndBuild();
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    ContentSession& Session() noexcept { return session_; }

    /// The parsed top-level file at `path`; throws the problems when it cannot be read or parsed.
    const Json& OpenTop(std::string_view path) {
        const AssetDatabase::Location location = AssetDatabase::Locate(path);
        if (!location.problem.empty())
            throw ContentError(ContentProblems::Line(path, "/", "bad asset path: " + location.problem));
        if (!location.exists)
            throw ContentError(ContentProblems::Line(
                path, "/",
                "missing file: no such file in the assets folder " + AssetDatabase::Root().generic_string()));
        return OpenTop(AssetSource(path, location.file, Object::StaticType()));
    }
    const Json& OpenTop(const AssetSource& source) {
        chain_.emplace_back(source.Path());
        const Json* j = Open(source);
        if (!j) session_.Problems().ThrowIfAny();
        return *j;
    }
    /// The top-level file from text in memory, read as the file at `path`.
    const Json& OpenTopText(std::string_view path, std::string_view text) {
        chain_.emplace_back(path);
        session_.NoteUse(path);
        File& file = files_[std::string(path)];
        file.ok = JsonFile::Parse(text, path, file.json, session_.Problems());
        if (!file.ok) session_.Problems().ThrowIfAny();
        return file.json;
    }

    /// Builds a scene file's objects at the scene's roots; returns its data assets.
    std::vector<DataAsset*> BuildSceneFile(const Json& j) {
        PathScope& scope = scopes_.emplace_back(PathScope{nullptr, &sceneRoots_});
        ContentReader reader(session_, chain_.front(), &scope);
        std::vector<DataAsset*> dataAssets;
        if (auto file = files_.find(chain_.front()); file != files_.end()) file->second.scene = true;
        if (!j.is_object()) {
            reader.Error(std::string("expected a scene {\"objects\": [...]}, found ") + Detail::JsonKind(j));
            return dataAssets;
        }
        // An object file (a level, say) given where a scene is expected: say how to use it.
        if (j.contains("name") && !j.contains("objects")) {
            std::string message =
                "an object file (a level, part or template) is not a scene: include it from a scene, "
                "{\"objects\": [{\"include\": ";
            message.append(Quoted(chain_.front())).append("}]}");
            reader.Error(message);
            return dataAssets;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Known(sceneKeys, it.key()))
                reader.ErrorAt(it.key(), "unknown key " + Quoted(it.key()) +
                                             " of a scene (known: \"objects\", \"dataAssets\")");

        const Json* objects = Member(reader, j, "objects", "an array of objects", &Json::is_array);
        if (reportProgress_) {
            std::size_t count = 0;
            if (objects)
                for (const Json& o : *objects)
                    count = std::min(count + Count(o), ContentLimits::maxObjectsInAll + 1);
            StartProgress(static_cast<int>(count));
        }
        if (objects)
            EachElement(reader, *objects, "objects", [&](const Json& o) {
                if (SceneObject* root = BuildObject(o, reader, parent_, scope)) sceneRoots_.push_back(root);
            });
        if (const Json* list = Member(reader, j, "dataAssets", "an array of asset paths", &Json::is_array))
            EachElement(reader, *list, "dataAssets", [&](const Json& ref) {
                auto* data = static_cast<DataAsset*>(reader.Asset(ref, DataAsset::StaticType()));
                if (!data) return;
                if (std::find(dataAssets.begin(), dataAssets.end(), data) != dataAssets.end())
                    reader.Error("data asset " + Quoted(data->Path()) + " is listed twice");
                else
                    dataAssets.push_back(data);
            });
        return dataAssets;
    }

    /// Builds an object file under the builder's parent.
    SceneObject* BuildObjectFile(const Json& j) {
        PathScope& scope = scopes_.emplace_back();
        ContentReader reader(session_, chain_.front(), &scope);
        return BuildObject(j, reader, parent_, scope);
    }

    /// Builds `origin`'s include again under the builder's parent, left inactive.
    SceneObject* BuildIncludeAgain(const IncludeOrigin& origin) {
        chain_.emplace_back(origin.includingFile);
        PathScope& scope = scopes_.emplace_back();
        ContentReader reader(session_, origin.includingFile, &scope);
        SceneObject* object = BuildInclude(origin.include, reader, parent_, scope);
        if (object) object->SetActive(false);
        return object;
    }

    /// Sets the references, runs the content checks and throws every problem found; on success the
    /// objects stay and wake now (outside a destructor, so that a component failing in Awake reaches the
    /// caller as its error).
    void Finish() {
        session_.ResolveReferences();
        session_.RunChecks();
        session_.Problems().ThrowIfAny();
        succeeded_ = true;
        closed_ = true;
        scene_.EndBuild();
    }

  private:
    // ---- files -------------------------------------------------------------------------------

    // Each file of the load is read and parsed once; nullptr when it cannot be (problems recorded).
    const Json* Open(const AssetSource& source) {
        const std::string path(source.Path());
        session_.NoteUse(path);
        if (auto it = files_.find(path); it != files_.end())
            return it->second.ok ? &it->second.json : nullptr;
        File& file = files_[path];
        try {
            file.ok = JsonFile::Parse(source.ReadBytes(), path, file.json, session_.Problems());
        } catch (const ContentError& error) {
            session_.Problems().AddAll(error);
        }
        return file.ok ? &file.json : nullptr;
    }

    // The object file an include names, or nullptr after reporting why there is none.
    const Json* OpenInclude(const Json& include, ContentReader& reader, std::string& path, bool report) {
        if (!include.is_string()) {
            if (report) ExpectKind(reader, "include", "the asset path of an object file (a string)", include);
            return nullptr;
        }
        path = include.get<std::string>();
        const AssetDatabase::Location location = AssetDatabase::Locate(path);
        if (!location.problem.empty() || !location.exists) {
            if (report)
                reader.ErrorAt("include", location.problem.empty()
                                              ? "missing file " + Quoted(path)
                                              : "bad asset path " + Quoted(path) + ": " + location.problem);
            return nullptr;
        }
        if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
            if (report) {
                std::string cycle;
                for (const std::string& p : chain_)
                    cycle += p + " -> ";
                reader.ErrorAt("include", "include cycle: " + cycle + path);
            }
            return nullptr;
        }
        return Open(AssetSource(path, location.file, Object::StaticType()));
    }

    // ---- progress ----------------------------------------------------------------------------

    // Objects in an object description, includes followed (for the progress total). Each file is
    // counted once (a file included many times would otherwise be walked as often), the sum stops
    // growing past the limit of a load, and nesting past the object depth limit is not walked.
    std::size_t Count(const Json& j, std::size_t depth = 0) {
        if (!j.is_object() || depth >= ContentLimits::maxObjectDepth) return 0;
        if (const auto include = j.find("include"); include != j.end()) {
            ContentReader silent(session_, chain_.back());
            std::string path;
            const Json* file = OpenInclude(*include, silent, path, false);
            if (!file) return 0;
            if (const auto known = counted_.find(path); known != counted_.end()) return known->second;
            chain_.push_back(path);
            const std::size_t n = Count(*file, depth + 1);
            chain_.pop_back();
            counted_.emplace(path, n);
            return n;
        }
        std::size_t n = 1;
        if (const auto children = j.find("children"); children != j.end() && children->is_array())
            for (const Json& child : *children) {
                n += Count(child, depth + 1);
                if (n > ContentLimits::maxObjectsInAll) return n;
            }
        return n;
    }

    // Files read and objects to build, plus one last step: references, checks and waking.
    void StartProgress(int objects) {
        filesDone_ = static_cast<int>(files_.size());
        total_ = filesDone_ + objects + 1;
        SceneLoading::Report(filesDone_, total_);
    }
    void ObjectDone() {
        ++built_;
        if (reportProgress_)
            SceneLoading::Report(
                std::min(filesDone_ + static_cast<int>(std::min<std::size_t>(built_, total_)), total_ - 1),
                total_);
    }

    // ---- objects -----------------------------------------------------------------------------

    // `j` at the reader's pointer: an object or an include. `scope` is the file's: its root is the first
    // object built in an object file.
    SceneObject* BuildObject(const Json& j, ContentReader& reader, Transform* parent, PathScope& scope) {
        if (!j.is_object()) {
            reader.Error(std::string("expected an object, found ") + Detail::JsonKind(j));
            return nullptr;
        }
        if (!WithinLimits(reader, scope)) return nullptr;
        if (j.contains("include")) return BuildInclude(j, reader, parent, scope);

        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Known(objectKeys, it.key()))
                reader.ErrorAt(it.key(),
                               "unknown key " + Quoted(it.key()) +
                                   " of an object (known: \"name\", \"tag\", \"layer\", \"active\", "
                                   "\"transform\", \"components\", \"children\", or \"include\")");
        std::string name;
        if (const auto it = j.find("name"); it == j.end())
            reader.Error("missing \"name\"");
        else if (!it->is_string())
            ExpectKind(reader, "name", "a string", *it);
        else
            name = it->get<std::string>();

        const Json* transformJson = Member(reader, j, "transform", "an object", &Json::is_object);
        std::unique_ptr<Transform> transform;
        if (transformJson && transformJson->contains("type")) {
            reader.Push("transform");
            const TypeInfo* type =
                TypeLookup::Find(reader, *transformJson, Transform::StaticType(), "transform");
            reader.Pop();
            if (type && type != &Transform::StaticType())
                transform.reset(static_cast<Transform*>(type->Create()));
        }

        SceneObject& object = scene_.CreateObject(std::move(name), parent, std::move(transform));
        if (parent == parent_) created_.emplace_back(object);
        if (!scope.root && !scope.roots) scope.root = &object;
        ObjectDone();
        SceneObject* const outerOrigin = reader.Origin();
        reader.SetOrigin(&object);

        if (const Json* tag = Member(reader, j, "tag", "a string", &Json::is_string))
            object.SetTag(tag->get<std::string>());
        if (const auto layer = j.find("layer"); layer != j.end()) ReadLayer(*layer, object, reader);
        if (const Json* active = Member(reader, j, "active", "a boolean", &Json::is_boolean))
            object.SetActive(active->get<bool>());
        if (transformJson) {
            reader.Push("transform");
            ReadTransform(*transformJson, object.GetTransform(), reader, false);
            reader.Pop();
        }
        if (const Json* components =
                Member(reader, j, "components", "an array of components", &Json::is_array))
            EachElement(reader, *components, "components",
                        [&](const Json& c) { BuildComponent(c, object, reader); });
        if (const Json* children = Member(reader, j, "children", "an array of objects", &Json::is_array)) {
            ++depth_;
            EachElement(reader, *children, "children",
                        [&](const Json& c) { BuildObject(c, reader, &object.GetTransform(), scope); });
            --depth_;
        }
        reader.SetOrigin(outerOrigin);
        return &object;
    }

    // Whether one more object may be built here; reports (once per limit) when not.
    bool WithinLimits(ContentReader& reader, const PathScope& scope) {
        const auto refuse = [&reader](bool& reported, const std::string& message) {
            if (!reported) reader.Error(message);
            reported = true;
            return false;
        };
        if (depth_ >= ContentLimits::maxObjectDepth)
            return refuse(tooDeep_, "objects nested deeper than " +
                                        std::to_string(ContentLimits::maxObjectDepth) +
                                        " levels (children and includes together)");
        if (built_ >= ContentLimits::maxObjectsInAll)
            return refuse(tooMany_, "more than " + std::to_string(ContentLimits::maxObjectsInAll) +
                                        " objects in the whole load, includes followed");
        if (++perFile_[&scope] > ContentLimits::maxObjectsPerFile)
            return refuse(tooManyInFile_, "more than " + std::to_string(ContentLimits::maxObjectsPerFile) +
                                              " objects in one file");
        return true;
    }

    // {"include": "levels/level1.json", "name": ..., "active": ..., "transform": {...}}: the included
    // file's object, with the overrides applied on top of what the file says.
    SceneObject* BuildInclude(const Json& j, ContentReader& reader, Transform* parent, PathScope& scope) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Known(includeKeys, it.key()))
                reader.ErrorAt(it.key(),
                               "unknown key " + Quoted(it.key()) +
                                   " of an include (it can set \"name\", \"active\" and \"transform\")");
        std::string path;
        const std::size_t usesBefore = session_.Uses().size();
        if (++includes_ > ContentLimits::maxIncludes) {
            if (!tooManyIncludes_)
                reader.ErrorAt("include", "more than " + std::to_string(ContentLimits::maxIncludes) +
                                              " includes in the whole load");
            tooManyIncludes_ = true;
            return nullptr;
        }
        const Json* file = OpenInclude(j["include"], reader, path, true);
        if (!file) return nullptr;

        chain_.push_back(path);
        PathScope& inner = scopes_.emplace_back();
        ContentReader innerReader(session_, path, &inner);
        ++depth_;
        SceneObject* object = BuildObject(*file, innerReader, parent, inner);
        --depth_;
        chain_.pop_back();
        if (!object) return nullptr;
        if (!scope.root && !scope.roots) scope.root = object;

        // The overrides are written in the including file: their references resolve there.
        SceneObject* const outerOrigin = reader.Origin();
        reader.SetOrigin(object);
        if (const Json* name = Member(reader, j, "name", "a string", &Json::is_string))
            object->SetName(name->get<std::string>());
        if (const Json* active = Member(reader, j, "active", "a boolean", &Json::is_boolean))
            object->SetActive(active->get<bool>());
        if (const Json* transform = Member(reader, j, "transform", "an object", &Json::is_object)) {
            reader.Push("transform");
            ReadTransform(*transform, object->GetTransform(), reader, true);
            reader.Pop();
        }
        reader.SetOrigin(outerOrigin);
        if (IncludeOrigins::Recording()) RecordOrigin(*object, j, reader.File(), usesBefore);
        return object;
    }

    // The include of `object` as written in `includingFile`, and the paths noted since `usesBefore`.
    void RecordOrigin(SceneObject& object, const Json& include, const std::string& includingFile,
                      std::size_t usesBefore) {
        IncludeOrigin origin{includingFile, include, {}};
        const std::vector<std::string>& uses = session_.Uses();
        for (std::size_t i = usesBefore; i < uses.size(); ++i)
            if (std::find(origin.uses.begin(), origin.uses.end(), uses[i]) == origin.uses.end())
                origin.uses.push_back(uses[i]);
        IncludeOrigins::Record(object, std::move(origin));
    }

    // The names of the object `pointer` stands in, in a file of this load ("" when unknown).
    std::string PlaceName(std::string_view file, std::string_view pointer) const {
        const auto it = files_.find(file);
        if (it == files_.end() || !it->second.ok) return {};
        return ObjectLabel::Of(it->second.json, it->second.scene, pointer, [this](const std::string& path) {
            const auto included = files_.find(path);
            if (included == files_.end() || !included->second.ok || !included->second.json.is_object())
                return std::string();
            return included->second.json.value("name", std::string());
        });
    }

    void BuildComponent(const Json& j, SceneObject& object, ContentReader& reader) {
        if (!j.is_object()) {
            reader.Error(std::string("expected a component {\"type\": ..., fields}, found ") +
                         Detail::JsonKind(j));
            return;
        }
        const TypeInfo* type = TypeLookup::Find(reader, j, Component::StaticType(), "component");
        if (!type) return;
        if (type->IsA(Transform::StaticType())) {
            reader.ErrorAt("type",
                           "a transform is given under the object's \"transform\", not as a component");
            return;
        }
        Component& component = object.AddComponent(*type);
        reader.ReadFields(component, j, {"type"});
        session_.AddCheck(component, reader.File(), reader.Pointer().Text());
    }

    static void ReadLayer(const Json& j, SceneObject& object, ContentReader& reader) {
        if (j.is_string()) {
            const int layer = LayerTable::NameToLayer(j.get<std::string>());
            if (layer < 0)
                reader.ErrorAt("layer", "unknown layer " + Quoted(j.get<std::string>()));
            else
                object.SetLayer(layer);
        } else if (j.is_number_integer() && j.get<std::int64_t>() >= 0 &&
                   j.get<std::int64_t>() < LayerTable::Count) {
            object.SetLayer(j.get<int>());
        } else {
            ExpectKind(reader, "layer", "a layer name or a layer number 0..31", j);
        }
    }

    // "position", "rotation" (Euler degrees), "scale" (a vector or one number), and the reflected fields
    // of the transform's type. An include's override cannot change the type the file gave.
    void ReadTransform(const Json& j, Transform& transform, ContentReader& reader, bool isOverride) {
        if (isOverride) {
            if (const auto type = j.find("type"); type != j.end()) {
                reader.Push("type");
                const TypeInfo* named = type->is_string()
                                            ? TypeLookup::FindName(reader, type->get<std::string>(),
                                                                   Transform::StaticType(), "transform")
                                            : nullptr;
                if (!type->is_string())
                    reader.Error(std::string("expected a type name (a string), found ") +
                                 Detail::JsonKind(*type));
                else if (named && named != &transform.Type())
                    reader.Error("the included object's transform is a " +
                                 std::string(transform.Type().ShortName()) +
                                 "; an include cannot change its type");
                reader.Pop();
            }
        }
        if (Vec3 p = transform.LocalPosition(); ReadValue(reader, j, "position", p))
            transform.SetLocalPosition(p);
        if (Quat q = transform.LocalRotation(); ReadValue(reader, j, "rotation", q))
            transform.SetLocalRotation(q);
        if (const auto scale = j.find("scale"); scale != j.end() && scale->is_number()) {
            if (float uniform = 1.0f; ReadValue(reader, j, "scale", uniform))
                transform.SetLocalScale(Vec3(uniform));
        } else if (Vec3 v = transform.LocalScale(); ReadValue(reader, j, "scale", v)) {
            transform.SetLocalScale(v);
        }
        reader.ReadFields(transform, j, {"type", "position", "rotation", "scale"});
        session_.AddCheck(transform, reader.File(), reader.Pointer().Text());
    }

    // Calls f(element) for every element of the array `array`, the member `key` of the object the
    // reader stands on, with the reader's pointer on the element.
    template <class F>
    static void EachElement(ContentReader& reader, const Json& array, const char* key, F&& f) {
        reader.Push(key);
        for (std::size_t i = 0; i < array.size(); ++i) {
            reader.Push(i);
            f(array[i]);
            reader.Pop();
        }
        reader.Pop();
    }

    // Reads the member `key` of `j`, if it is there, over `value` (which a problem leaves as it was).
    template <class V>
    static bool ReadValue(ContentReader& reader, const Json& j, const char* key, V& value) {
        const auto it = j.find(key);
        if (it == j.end()) return false;
        reader.Push(key);
        FieldTraits<V>::Read(value, *it, reader);
        reader.Pop();
        return true;
    }

    // The member `key` of `j` if it is there and of the right kind; a problem when it is of another kind.
    static const Json* Member(ContentReader& reader, const Json& j, const char* key, const char* expected,
                              bool (Json::*is)() const noexcept) {
        const auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!((*it).*is)()) {
            ExpectKind(reader, key, expected, *it);
            return nullptr;
        }
        return &*it;
    }

    void DestroyCreated() {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (SceneObject* object = it->Get()) scene_.DestroyImmediate(*object);
        created_.clear();
    }

    struct File {
        bool ok = false;
        bool scene = false;  // read as a scene file
        Json json;
    };

    Scene& scene_;
    Transform* parent_;
    bool reportProgress_;
    bool succeeded_ = false;
    bool closed_ = false;
    ContentSession session_;
    std::map<std::string, File, std::less<>> files_;
    std::vector<std::string> chain_;  // the files being built, outermost first (include cycles)
    std::deque<PathScope> scopes_;    // one per file built; references keep pointers to them
    std::vector<SceneObject*> sceneRoots_;
    std::vector<Handle<SceneObject>> created_;  // objects made under the builder's parent
    int filesDone_ = 0, total_ = 0;
    std::size_t built_ = 0;
    // Bounds (ContentLimits): nesting of the object being built, includes followed, objects per inclusion.
    std::size_t depth_ = 0, includes_ = 0;
    std::unordered_map<const PathScope*, std::size_t> perFile_;
    std::map<std::string, std::size_t, std::less<>> counted_;
    bool tooDeep_ = false, tooMany_ = false, tooManyInFile_ = false, tooManyIncludes_ = false;
};

}  // namespace

SceneLoader::LoadedScene SceneLoader::LoadScene(std::string_view path) {
    std::string name(path);
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    LoadedScene loaded;
    loaded.scene = std::make_unique<Scene>(Scene::Kind::Live, std::move(name));
    loaded.dataAssets = LoadInto(*loaded.scene, path);
    return loaded;
}

std::vector<DataAsset*> SceneLoader::LoadInto(Scene& scene, std::string_view path) {
    std::vector<DataAsset*> dataAssets;
    {
        Builder builder(scene, nullptr, true);
        dataAssets = builder.BuildSceneFile(builder.OpenTop(path));
        builder.Finish();
    }
    // The builder has closed the build batch: every component is awake now.
    SceneLoading::Report(1, 1);
    return dataAssets;
}

namespace {
/// Builds the object file `open` gives the builder (the file at `path`, or text read as it) under `parent`.
template <class Open>
SceneObject& BuildObjectFile(Scene& scene, std::string_view path, Transform* parent, Open&& open) {
    Handle<SceneObject> root;
    {
        Builder builder(scene, parent, false);
        root = builder.BuildObjectFile(open(builder));
        builder.Finish();
    }
    if (!root) throw EngineError("the object loaded from " + std::string(path) + " was destroyed as it woke");
    return *root;
}
}  // namespace

SceneObject& SceneLoader::LoadObject(Scene& scene, std::string_view path, Transform* parent) {
    return BuildObjectFile(scene, path, parent,
                           [&](Builder& builder) -> const Json& { return builder.OpenTop(path); });
}

SceneObject& SceneLoader::LoadObjectText(Scene& scene, std::string_view path, std::string_view text,
                                         Transform* parent) {
    return BuildObjectFile(scene, path, parent,
                           [&](Builder& builder) -> const Json& { return builder.OpenTopText(path, text); });
}

SceneObject& SceneLoader::LoadInclude(Scene& scene, const IncludeOrigin& origin, Transform* parent,
                                      std::vector<std::string>* uses) {
    Handle<SceneObject> root;
    {
        Builder builder(scene, parent, false);
        if (uses) builder.Session().SetNotingUses(true);
        try {
            root = builder.BuildIncludeAgain(origin);
            builder.Finish();
        } catch (const ContentError&) {
            if (uses) *uses = builder.Session().Uses();
            throw;
        }
        if (uses) *uses = builder.Session().Uses();
    }
    if (!root) throw EngineError("the object included from " + origin.File() + " was destroyed as it woke");
    return *root;
}

std::unique_ptr<Asset> SceneLoader::LoadTemplate(const AssetSource& source) {
    auto made = std::make_unique<Template>();
    {
        Builder builder(made->Prototypes(), nullptr, false);
        const Json& j = builder.OpenTop(source);
        if (j.is_object() && j.contains("type")) {
            // Objects have no "type": this is an asset file of another kind.
            const Json& type = j["type"];
            builder.Session().Problems().Add(
                source.Path(), "/type",
                "expected a template (an object file); this file holds " +
                    (type.is_string() ? "a " + Quoted(type.get<std::string>()) + " asset"
                                      : std::string("an asset")));
            builder.Session().Problems().ThrowIfAny();
        }
        builder.BuildObjectFile(j);
        builder.Finish();
    }
    return made;
}

}  // namespace Orrery::Engine
