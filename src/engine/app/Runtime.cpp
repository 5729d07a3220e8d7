/*
 * Keeps the program-wide flags and language in one shared state object, and maps locale names to
 * languages. The setters only record values: requesting a quit stops nothing by itself, and the
 * flag stays set until ClearQuit, so whoever runs the loop has to poll it and reset it before
 * another run. The state has no locking.
 */
#include "engine/app/Runtime.h"

#include <cstring>

namespace Orrery::Engine {

namespace {
struct AppState {
    bool development = ORRERY_DEVELOPMENT_DEFAULT;
    bool playing = false;
    bool quit = false;
    SystemLanguage language = SystemLanguage::English;
};
// A function-local static is built on first use, so callers running during static initialisation
// still find it ready.
AppState& State() noexcept {
    static AppState state;
    return state;
}
}  // namespace

bool Runtime::IsDevelopmentBuild() noexcept {
    return State().development;
}
void Runtime::SetDevelopmentBuild(bool on) noexcept {
    State().development = on;
}
bool Runtime::IsPlaying() noexcept {
    return State().playing;
}
void Runtime::SetPlaying(bool playing) noexcept {
    State().playing = playing;
}
void Runtime::Quit() noexcept {
    State().quit = true;
}
bool Runtime::QuitRequested() noexcept {
    return State().quit;
}
void Runtime::ClearQuit() noexcept {
    State().quit = false;
}
SystemLanguage Runtime::GetSystemLanguage() noexcept {
    return State().language;
}
void Runtime::SetSystemLanguage(SystemLanguage language) noexcept {
    State().language = language;
}

// Matches the two-letter language code at the start and ignores territory and encoding. The
// comparison is case-sensitive, and an unlisted language gives Unknown.
SystemLanguage Runtime::LanguageFromLocale(const char* locale) noexcept {
    if (!locale || std::strlen(locale) < 2) return SystemLanguage::Unknown;
    struct Code {
        const char* code;
        SystemLanguage language;
    };
    static constexpr Code codes[] = {
        {"en", SystemLanguage::English},    {"ru", SystemLanguage::Russian},
        {"be", SystemLanguage::Belarusian}, {"uk", SystemLanguage::Ukrainian},
        {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},
        {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},
        {"pt", SystemLanguage::Portuguese}, {"pl", SystemLanguage::Polish},
        {"zh", SystemLanguage::Chinese},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},
    };
    // The third character must end the code or be a separator, so "ru_RU.UTF-8" and "de" match but
    // "eng" does not. The length check above guarantees that locale[2] is at worst the terminator.
    for (const Code& c : codes)
        if (std::strncmp(locale, c.code, 2) == 0 &&
            (locale[2] == '\0' || locale[2] == '_' || locale[2] == '.' || locale[2] == '-' ||
             locale[2] == '@'))
            return c.language;
    if (std::strcmp(locale, "C") == 0 || std::strncmp(locale, "C.", 2) == 0 ||
        std::strcmp(locale, "POSIX") == 0)
        return SystemLanguage::English;
    return SystemLanguage::Unknown;
}

}  // namespace Orrery::Engine
