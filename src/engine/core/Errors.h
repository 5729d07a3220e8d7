#pragma once
// Exception types. Every message names what failed and where.

#include <stdexcept>
#include <string>

namespace Orrery::Engine {

/// A misuse of the engine or a broken invariant at run time.
class EngineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A problem in authored content: message form "file: /json/pointer: message", one line per problem.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A save file or preferences store that cannot be read or written; names the file and the tag.
class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Text that does not have the form it must have (a GUID that is not 32 hexadecimal digits, for example).
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A lookup of something that is not there (the message says what and where).
class KeyNotFoundError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orrery::Engine
