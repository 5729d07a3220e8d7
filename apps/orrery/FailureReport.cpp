/*
 * Reports a fatal message on stderr, in a log file within the save folder, and in a message box
 * when someone can see it. Each step tolerates the failure of the one before, so a log that cannot
 * be written still leaves the other outputs.
 */
#include "FailureReport.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>

namespace Orrery::Desktop {

std::filesystem::path WriteFailureLog(const std::filesystem::path& saveDir, const std::string& message) {
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is missing, opening the file fails
    // and is reported.
    std::filesystem::create_directories(saveDir, ec);
    std::filesystem::path file = saveDir / FailureLogName;
    // Appends, so earlier failures stay in the log.
    std::ofstream out(file, std::ios::app);
    if (!out) {
        std::fprintf(stderr, "orrery: could not write %s\n", file.string().c_str());
        return {};
    }
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* utc = std::gmtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", utc);
    out << stamp << ": " << message << '\n';
    // Closing flushes the buffer, so a late write error such as a full disk shows in the check
    // below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "orrery: could not write %s\n", file.string().c_str());
        return {};
    }
    return file;
}

void ReportFailure(const std::string& message, const std::filesystem::path& saveDir, bool interactive) {
    std::fprintf(stderr, "orrery: %s\n", message.c_str());
    std::string shown = message;
    if (!saveDir.empty()) {
        const std::filesystem::path log = WriteFailureLog(saveDir, message);
        if (!log.empty()) {
            std::fprintf(stderr, "orrery: written to %s\n", log.string().c_str());
            shown += "\n\nThe message was saved in " + log.string();
        }
    }
    if (!interactive) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers show no window, so a box would have nobody to dismiss it.
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Orrery stopped", shown.c_str(), nullptr) != 0)
        std::fprintf(stderr, "orrery: no message box: %s\n", SDL_GetError());
}

}  // namespace Orrery::Desktop
