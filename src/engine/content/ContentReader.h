#pragma once
// Reading authored fields from content files. A ContentSession holds what one load shares: its
// problems, the references that wait until the whole content is built, and the objects whose own
// content rules are checked at the end. A ContentReader reads within one file: it knows the file, the
// JSON pointer it stands on, and where the file's reference paths start.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblems.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/ObjectPath.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

class SceneObject;

class ContentSession {
  public:
    ContentProblems& Problems() noexcept { return problems_; }

    /// A reference to a scene object or component, set by ResolveReferences.
    struct PendingReference {
        std::string file;
        std::string pointer;
        std::string path;
        const TypeInfo* type;
        void (*assign)(void* slot, Object* target);
        void* slot;
        SceneObject* origin;
        const PathScope* scope;
    };
    void AddReference(PendingReference reference) { references_.push_back(std::move(reference)); }
    /// Sets every waiting reference whose target exists and has the wanted type; reports the others.
    void ResolveReferences();

    /// Asks `object` for its own content rules at the end of the load, if it implements IContentCheck.
    void AddCheck(Object& object, std::string file, std::string pointer);
    /// Runs the checks added so far.
    void RunChecks();

    /// Notes that the load read the file, or asked for the asset, at asset path `path`, when noting is on
    /// (tools that follow a load's files turn it on; a plain load keeps nothing).
    void NoteUse(std::string_view path) {
        if (notingUses_) uses_.emplace_back(path);
    }
    void SetNotingUses(bool on) noexcept { notingUses_ = on; }
    /// Every path noted, in order (repeats kept).
    const std::vector<std::string>& Uses() const noexcept { return uses_; }

  private:
    struct Checked {
        Object* object;
        std::string file;
        std::string pointer;
    };

    ContentProblems problems_;
    std::vector<PendingReference> references_;
    std::vector<Checked> checked_;
    std::vector<std::string> uses_;
    bool notingUses_ = false;
};

class ContentReader final : public ReadContext {
  public:
    /// Reads in `file`. References to scene objects resolve in `scope`; without one (data assets) the
    /// file can refer to assets only.
    ContentReader(ContentSession& session, std::string file, const PathScope* scope = nullptr);

    const std::string& File() const noexcept { return file_; }
    JsonPointer& Pointer() noexcept { return pointer_; }
    ContentSession& Session() noexcept { return session_; }
    /// The object relative reference paths start from.
    SceneObject* Origin() const noexcept { return origin_; }
    void SetOrigin(SceneObject* origin) noexcept { origin_ = origin; }

    /// Reads the members of `j` (an object) into the reflected fields of `object`, skipping the keys in
    /// `skip`; unknown keys are problems.
    void ReadFields(Object& object, const nlohmann::json& j, std::initializer_list<std::string_view> skip);
    /// Reports a problem at the current pointer followed by `key`.
    void ErrorAt(std::string_view key, std::string_view message);

    void Error(std::string_view message) override;
    void Push(std::string_view key) override { pointer_.Push(key); }
    void Push(std::size_t index) override { pointer_.Push(index); }
    void Pop() override { pointer_.Pop(); }
    void Reference(const nlohmann::json& ref, const TypeInfo& type, void (*assign)(void* slot, Object*),
                   void* slot) override;
    Object* Asset(const nlohmann::json& ref, const TypeInfo& type) override;

  private:
    ContentSession& session_;
    std::string file_;
    JsonPointer pointer_;
    const PathScope* scope_;
    SceneObject* origin_ = nullptr;
};

}  // namespace Orrery::Engine
