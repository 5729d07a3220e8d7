#pragma once
// Content rules of a component's (or data asset's) own, checked once its content is loaded: a
// section without a receiver, a spawner whose template has no ball. Implement IContentCheck on the
// component; the loader calls it after every reference of the load is set, and what it reports comes
// out with the loader's own problems, as "file: /pointer: message" at the component.

#include <string>
#include <string_view>

namespace Orrery::Engine {

class ContentProblems;

/// Collects the problems one checked object reports. Transient: valid during CheckContent only.
class ContentCheck {
  public:
    ContentCheck(ContentProblems& problems, std::string_view file, std::string_view pointer) noexcept
        : problems_(problems), file_(file), pointer_(pointer) {}

    /// A problem of the checked object as a whole, reported at its place in its file.
    void Error(std::string_view message);
    /// A problem of one of its authored fields, reported at that field ("spawnPoint").
    void FieldError(std::string_view field, std::string_view message);
    /// Number of problems reported through this check.
    int Count() const noexcept { return count_; }

  private:
    ContentProblems& problems_;
    std::string_view file_;
    std::string_view pointer_;
    int count_ = 0;
};

/// Implemented by components and data assets that have content rules of their own.
class IContentCheck {
  public:
    virtual ~IContentCheck() = default;
    /// Reports every broken rule through `check`; references are set, Awake has not run yet.
    virtual void CheckContent(ContentCheck& check) const = 0;
};

}  // namespace Orrery::Engine
