#pragma once
// Bounds on what one load of content may hold, so that no file (or web of includes) can exhaust the
// stack, the memory or the patience of the loader. Each is reported as "file: /pointer: message".
// docs/scene-format.md lists them.

#include <cstddef>

namespace Orrery::Engine {

struct ContentLimits {
    /// Bytes of one content file (8 MiB, some seventy times the largest shipped level): reading and
    /// building more would stall a live reload for seconds and take hundreds of megabytes.
    static constexpr std::size_t maxFileBytes = std::size_t{8} << 20;
    /// JSON nesting of one file: objects and arrays inside each other.
    static constexpr std::size_t maxJsonDepth = 256;
    /// Scene objects inside each other, children and includes together.
    static constexpr std::size_t maxObjectDepth = 100;
    /// Objects one file (one inclusion of it) may describe.
    static constexpr std::size_t maxObjectsPerFile = 400000;
    /// Objects one load may build, every include followed.
    static constexpr std::size_t maxObjectsInAll = 500000;
    /// Includes one load may follow.
    static constexpr std::size_t maxIncludes = 10000;
};

}  // namespace Orrery::Engine
