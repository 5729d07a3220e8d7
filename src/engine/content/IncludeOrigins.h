#pragma once
// Where objects built from includes came from, kept for tools that build them again when their files
// change (live reload). Off unless a tool asks for it: a plain run keeps nothing.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Orrery::Engine {

class SceneObject;

/// One include as the loader followed it.
struct IncludeOrigin {
    /// The file holding the include ("scenes/game.json").
    std::string includingFile;
    /// The include as written there: {"include": "levels/level7.json", "name": ..., "active": ...}.
    nlohmann::json include;
    /// Every file the build read and every asset path it asked for, includes followed, the included
    /// file first; each once.
    std::vector<std::string> uses;

    /// The included file's asset path.
    std::string File() const { return include.value("include", std::string()); }
};

class IncludeOrigins {
  public:
    IncludeOrigins() = delete;

    /// Starts or stops keeping origins; stopping forgets those kept.
    static void SetRecording(bool on);
    static bool Recording() noexcept;
    /// Called by the loader for each object it built from an include.
    static void Record(SceneObject& object, IncludeOrigin origin);
    /// The origin of `object`, or nullptr when it was not built from an include while recording.
    /// Transient: valid until the next Record or SetRecording.
    static const IncludeOrigin* Of(const SceneObject& object);
};

}  // namespace Orrery::Engine
