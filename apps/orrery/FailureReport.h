#pragma once
// What the desktop game does when it stops on an error: the message goes to stderr, to a log file in the
// save folder and, when someone is watching a window, to an SDL message box.

#include <filesystem>
#include <string>

namespace Orrery::Desktop {

/// Name of the log file written into the save folder.
inline constexpr const char* FailureLogName = "error.log";

/// Appends `message` with the time to `<saveDir>/error.log`; returns the file written, or an empty path
/// when it could not be written (the reason then goes to stderr).
std::filesystem::path WriteFailureLog(const std::filesystem::path& saveDir, const std::string& message);

/// Reports a fatal error: stderr always, the log file when `saveDir` is not empty, a message box when
/// `interactive` (not for scripted runs or offscreen drivers, where nobody could close it).
void ReportFailure(const std::string& message, const std::filesystem::path& saveDir, bool interactive);

}  // namespace Orrery::Desktop
