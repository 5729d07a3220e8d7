#pragma once
// Facts about the running program and requests to it: development build, editor, playing, quit, system
// language. (App, beside it, is the frame loop that runs a scene on a backend's devices.)

#include <string_view>

#include "engine/core/Reflection.h"

namespace Orrery::Engine {

enum class SystemLanguage {
    Unknown = 0,
    English,
    Russian,
    Belarusian,
    Ukrainian,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Polish,
    Chinese,
    Japanese,
    Korean,
};

class Runtime {
  public:
    /// Development builds write diagnostic lines; on in debug and test builds, settable at run time.
    static bool IsDevelopmentBuild() noexcept;
    static void SetDevelopmentBuild(bool on) noexcept;
    /// The game never runs inside an editor.
    static constexpr bool IsEditor() noexcept { return false; }
    /// True while the frame loop runs a scene.
    static bool IsPlaying() noexcept;
    static void SetPlaying(bool playing) noexcept;
    /// Asks the frame loop to stop after the current frame.
    static void Quit() noexcept;
    static bool QuitRequested() noexcept;
    static void ClearQuit() noexcept;
    static SystemLanguage GetSystemLanguage() noexcept;
    /// Also makes SystemLocale the language's two-letter code ("de"; "" for Unknown).
    static void SetSystemLanguage(SystemLanguage language) noexcept;
    /// The system's locale without its encoding or modifier, language in lower case and region in upper
    /// case ("de_DE", "pt_BR", "ru"); "en" until the program takes one.
    static std::string_view SystemLocale() noexcept;
    /// Takes the locale the system names ("de_DE.UTF-8", "pt-BR", "C"); GetSystemLanguage follows it, and
    /// is English for a locale of no language it knows. Longer names than 15 characters are cut there.
    static void SetSystemLocale(const char* locale) noexcept;
    /// Language from a POSIX locale name such as "ru_RU.UTF-8" or "de".
    static SystemLanguage LanguageFromLocale(const char* locale) noexcept;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::SystemLanguage, {"Unknown", 0}, {"English", 1}, {"Russian", 2},
                  {"Belarusian", 3}, {"Ukrainian", 4}, {"German", 5}, {"French", 6}, {"Spanish", 7},
                  {"Italian", 8}, {"Portuguese", 9}, {"Polish", 10}, {"Chinese", 11}, {"Japanese", 12},
                  {"Korean", 13})
