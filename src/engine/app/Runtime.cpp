/*
 * Keeps the program-wide flags and the system language in one static record that the methods read
 * and write. Quitting is cooperative: Quit sets a flag, and the frame loop has to look at it
 * through QuitRequested. Language and locale are stored separately, so both setters update the two
 * together, SetSystemLanguage from the code table and SetSystemLocale by parsing the name it is
 * given.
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
    /// The locale, normalised, zero-terminated (a fixed buffer keeps the setters noexcept).
    char locale[16] = "en";
};

struct Code {
    const char* code;
    SystemLanguage language;
};
// Codes must be exactly two letters, because LanguageFromLocale compares two characters and then
// expects a separator. Unknown has no entry, so looking it up finds nothing.
constexpr Code LanguageCodes[] = {
    {"en", SystemLanguage::English},   {"ru", SystemLanguage::Russian}, {"be", SystemLanguage::Belarusian},
    {"uk", SystemLanguage::Ukrainian}, {"de", SystemLanguage::German},  {"fr", SystemLanguage::French},
    {"es", SystemLanguage::Spanish},   {"it", SystemLanguage::Italian}, {"pt", SystemLanguage::Portuguese},
    {"pl", SystemLanguage::Polish},    {"zh", SystemLanguage::Chinese}, {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
};

// Handles ASCII only, so the result does not depend on the C locale and other bytes pass through
// unchanged.
char Lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Built on first use, so it is ready even for calls made during static initialisation.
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
    // Emptied first, so a language without a table entry leaves "" and not the previous locale.
    State().locale[0] = '\0';
    for (const Code& c : LanguageCodes)
        if (c.language == language) std::strcpy(State().locale, c.code);
}

// The view points into the shared buffer and its length is fixed at the call. A later setter
// rewrites the characters beneath it, so copy the text to keep it.
std::string_view Runtime::SystemLocale() noexcept {
    return State().locale;
}

void Runtime::SetSystemLocale(const char* locale) noexcept {
    const SystemLanguage language = LanguageFromLocale(locale);
    State().language = language == SystemLanguage::Unknown ? SystemLanguage::English : language;
    // "pt-br.UTF-8@euro" → "pt_BR": the encoding and modifier go, the region is upper case.
    char* out = State().locale;
    std::size_t n = 0;
    bool region = false;
    // Null is read as an empty name. The bound stops n at 15, which leaves the last of the 16
    // bytes for the terminator.
    for (const char* c = locale ? locale : ""; *c && *c != '.' && *c != '@' && n + 1 < sizeof State().locale;
         ++c) {
        if (*c == '_' || *c == '-') {
            // Stays set for the rest of the name, so "zh-hant-tw" becomes "zh_HANT_TW".
            region = true;
            out[n++] = '_';
        } else {
            out[n++] = region ? Upper(*c) : Lower(*c);
        }
    }
    out[n] = '\0';
}

SystemLanguage Runtime::LanguageFromLocale(const char* locale) noexcept {
    if (!locale || std::strlen(locale) < 2) return SystemLanguage::Unknown;
    // The third character must end the code: "de" and "de-AT" are German, "deu" is not. The length
    // check above makes reading locale[2] valid, as in a two-letter name it is the terminator.
    for (const Code& c : LanguageCodes)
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
