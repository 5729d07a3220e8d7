/*
 * Fills an object's fields from JSON and records problems in the session rather than stopping at
 * the first. ReadFields passes each value to its field's reader along with this reader, whose
 * pointer marks the place for errors. Assets are loaded at once, while references to scene objects
 * are queued in the session until ResolveReferences sets them. RunChecks belongs after that, since
 * content rules expect references already set.
 */
#include "engine/content/ContentReader.h"

#include <algorithm>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

namespace {
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}
}  // namespace

// ---- session ---------------------------------------------------------------------------------

void ContentSession::ResolveReferences() {
    // The queue holds raw pointers to slot, type, origin and scope, so the objects being filled
    // must stay where they are until this has run. A path that fails to resolve leaves its slot
    // untouched.
    for (const PendingReference& r : references_) {
        std::string problem;
        if (Object* target = ObjectPath::Resolve(r.path, *r.type, *r.origin, *r.scope, problem))
            r.assign(r.slot, target);
        else
            problems_.Add(r.file, r.pointer, problem);
    }
    references_.clear();
}

void ContentSession::AddCheck(Object& object, std::string file, std::string pointer) {
    // Objects without content rules are dropped here, which lets RunChecks cast by reference
    // without testing.
    if (dynamic_cast<const IContentCheck*>(&object))
        checked_.push_back(Checked{&object, std::move(file), std::move(pointer)});
}

void ContentSession::RunChecks() {
    for (const Checked& c : checked_) {
        ContentCheck check(problems_, c.file, c.pointer);
        // A standard exception from one check becomes a problem at that object, and the remaining
        // checks still run.
        try {
            dynamic_cast<const IContentCheck&>(*c.object).CheckContent(check);
        } catch (const std::exception& error) {
            problems_.Add(c.file, c.pointer, std::string("the content check failed: ") + error.what());
        }
    }
    checked_.clear();
}

// ---- reader ----------------------------------------------------------------------------------

ContentReader::ContentReader(ContentSession& session, std::string file, const PathScope* scope)
    : session_(session), file_(std::move(file)), scope_(scope) {}

void ContentReader::Error(std::string_view message) {
    session_.Problems().Add(file_, pointer_.Text(), message);
}

void ContentReader::ErrorAt(std::string_view key, std::string_view message) {
    session_.Problems().Add(file_, pointer_.With(key), message);
}

void ContentReader::ReadFields(Object& object, const nlohmann::json& j,
                               std::initializer_list<std::string_view> skip) {
    const TypeInfo& type = object.Type();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        // The field and the type that declares it: its reader wants that type's part of the object.
        const FieldInfo* field = nullptr;
        const TypeInfo* owner = nullptr;
        // Walks from the object's own type towards its base, so a field redeclared in a derived
        // type hides the base one.
        for (const TypeInfo* t = &type; t && !field; t = t->Base())
            for (const auto& f : t->OwnFields())
                if (f->Name() == key) {
                    field = f.get();
                    owner = t;
                    break;
                }
        const std::size_t depth = pointer_.Depth();
        Push(key);
        if (!field) {
            Error("unknown field " + Quoted(key) + " of " + std::string(type.ShortName()));
        } else {
            try {
                field->Read(owner->Cast(&object), it.value(), *this);
            } catch (const std::exception& error) {
                Error(std::string("cannot read the value: ") + error.what());
            }
        }
        // A field reader that throws may leave its own pointer segments behind; popping to the
        // saved depth removes them along with the key, so the next field is reported at its own
        // place.
        while (pointer_.Depth() > depth)
            Pop();
    }
}

void ContentReader::Reference(const nlohmann::json& ref, const TypeInfo& type, void (*assign)(void*, Object*),
                              void* slot) {
    if (!scope_ || !origin_) {
        Error("this file cannot refer to scene objects, only to assets (by path)");
        return;
    }
    if (!ref.is_string()) {
        Error(std::string("expected a reference path (a string) or null, found ") + Detail::JsonKind(ref));
        return;
    }
    session_.AddReference(ContentSession::PendingReference{file_, pointer_.Text(), ref.get<std::string>(),
                                                           &type, assign, slot, origin_, scope_});
}

Object* ContentReader::Asset(const nlohmann::json& ref, const TypeInfo& type) {
    if (!ref.is_string()) {
        Error(std::string("expected an asset path (a string) or null, found ") + Detail::JsonKind(ref));
        return nullptr;
    }
    const std::string path = ref.get<std::string>();
    // Noted before the checks below, so a missing or broken asset counts as used too.
    session_.NoteUse(path);
    // Exists also accepts an asset added in memory, for which Locate may find no file.
    if (!AssetDatabase::Exists(path, type)) {
        const AssetDatabase::Location location = AssetDatabase::Locate(path);
        if (!location.problem.empty())
            Error("bad asset path " + Quoted(path) + ": " + location.problem);
        else
            Error("missing asset " + Quoted(path));
        return nullptr;
    }
    try {
        Engine::Asset& asset = AssetDatabase::LoadAny(path, type);
        // The path may be cached from a request for another type that shares the loader, so what
        // LoadAny returns need not fit this field.
        if (!asset.Type().IsA(type)) {
            Error("reference of the wrong type: asset " + Quoted(path) + " is a " +
                  std::string(asset.Type().ShortName()) + ", the field wants a " +
                  std::string(type.ShortName()));
            return nullptr;
        }
        return &asset;
    } catch (const ContentError& error) {
        // The asset's own problems come first, then the place that refers to it. A remembered
        // failure throws again on each use, but its lines are kept once.
        session_.Problems().AddAll(error);
        Error("cannot use asset " + Quoted(path) + " as a " + std::string(type.ShortName()) +
              ": it has problems");
        return nullptr;
    }
}

}  // namespace Orrery::Engine
