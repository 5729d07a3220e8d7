#pragma once
// The problems found while loading content, as "file: /json/pointer: message" lines in the order they
// were found. The same line is kept once (a file included twice reports its problems once).

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Orrery::Engine {

class ContentError;

class ContentProblems {
  public:
    /// "file: pointer: message", with control characters (line breaks, NUL) written as "\xNN" so that
    /// a line stays one line and the message text stays whole.
    static std::string Line(std::string_view file, std::string_view pointer, std::string_view message);

    /// Names the object a pointer of a file stands in ("Section 0/Spawner"), or "" for none.
    using PlaceNamer = std::function<std::string(std::string_view file, std::string_view pointer)>;
    /// With a namer, Add writes the object's name after the pointer: "file: pointer (name): message".
    void SetPlaceNamer(PlaceNamer namer) { namer_ = std::move(namer); }

    /// Adds "file: pointer: message".
    void Add(std::string_view file, std::string_view pointer, std::string_view message);
    /// Adds every line of an error thrown by a nested load (an asset the content refers to).
    void AddAll(const ContentError& error);

    bool Empty() const noexcept { return lines_.empty(); }
    std::size_t Count() const noexcept { return lines_.size(); }
    const std::vector<std::string>& Lines() const noexcept { return lines_; }

    /// Throws one ContentError holding every line, one per problem, when there is any.
    void ThrowIfAny() const;

  private:
    void AddLine(std::string line);

    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
    PlaceNamer namer_;
};

}  // namespace Orrery::Engine
