#pragma once
// Parsing content files: invalid JSON is reported with its line and column, and a key given twice in
// one object (which JSON readers otherwise settle silently by keeping one) is a problem too.

#include <nlohmann/json.hpp>
#include <string_view>

namespace Orrery::Engine {

class ContentProblems;

class JsonFile {
  public:
    /// Parses `text`, the contents of the content file `file`, into `out`. Every problem goes to
    /// `problems`; false when the text is not JSON at all (`out` is then null).
    static bool Parse(std::string_view text, std::string_view file, nlohmann::json& out,
                      ContentProblems& problems);
    /// The same for a file read on its own: its JSON, or a ContentError with every problem.
    static nlohmann::json Read(std::string_view text, std::string_view file);
};

}  // namespace Orrery::Engine
