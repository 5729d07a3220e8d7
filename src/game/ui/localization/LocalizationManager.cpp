/*
 * Holds the language, the loaded tables and the current font as process-wide state, each in a
 * function-local static built on first use. A lookup enters through Localize, which fills the
 * dictionary while it is empty, settles the language and then leaves the search to GetValue.
 * SetLanguage and SetCurFont store first and raise their event afterwards, so handlers already
 * read the new value.
 */
#include "game/ui/localization/LocalizationManager.h"

#include "engine/app/Runtime.h"
#include "engine/content/Resources.h"
#include "engine/core/Errors.h"
#include "game/ui/localization/CompositeFormat.h"
#include "game/ui/localization/LocalizationLanguages.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
std::string& CurrentLanguage() {
    static std::string language = "English";
    return language;
}
std::vector<std::string>& LoadedLanguages() {
    static std::vector<std::string> languages;
    return languages;
}
Handle<Font>& CurrentFont() {
    static Handle<Font> font;
    return font;
}
}  // namespace

Event<>& LocalizationManager::FontChanged() noexcept {
    static Event<> event;
    return event;
}

Font* LocalizationManager::CurFont() noexcept {
    return CurrentFont().Get();
}

void LocalizationManager::SetCurFont(Font* font) {
    CurrentFont().Reset(font);
    FontChanged().Invoke();
}

Event<>& LocalizationManager::LocalizationChanged() noexcept {
    static Event<> event;
    return event;
}

LocalizationDictionary& LocalizationManager::Dictionary() noexcept {
    static LocalizationDictionary dictionary;
    return dictionary;
}

const std::vector<std::string>& LocalizationManager::Languages() noexcept {
    return LoadedLanguages();
}

const std::string& LocalizationManager::Language() noexcept {
    return CurrentLanguage();
}

void LocalizationManager::SetLanguage(std::string language) {
    CurrentLanguage() = std::move(language);
    LocalizationChanged().Invoke();
}

void LocalizationManager::AutoLanguage() {
    SetLanguage("English");
}

void LocalizationManager::Read(std::string_view path) {
    // A filled dictionary ends the call before AutoLanguage, so a repeated Read neither merges the
    // same keys twice, which Merge rejects, nor changes the language.
    if (!Dictionary().empty()) return;
    for (TextAsset* table : Resources::LoadAllText(path))
        LocalizationTable::Merge(Dictionary(), table->Text(), table->Path(), &LoadedLanguages());
    AutoLanguage();
}

std::string LocalizationManager::Localize(std::string_view localizationKey) {
    if (Dictionary().empty()) {
        Read("Localization");
        // Read has already set "English" and raised LocalizationChanged, so a loading lookup
        // raises it twice. A language set before the tables are loaded is overwritten here; after
        // an explicit Read that loaded one, the locale is not consulted.
        SetLanguage(
            LocalizationLanguages::ForLocale(Dictionary(), Languages(), Runtime::SystemLocale(), "English"));
    }
    return GetValue(localizationKey, Language());
}

std::string LocalizationManager::Localize(std::string_view localizationKey,
                                          const std::vector<FormatArgument>& args) {
    const std::string text = Localize(localizationKey);
    // Only the formatting is guarded: a missing key or language leaves the lookup above as its own
    // KeyNotFoundError.
    try {
        return CompositeFormat::Format(text, args);
    } catch (const FormatError& e) {
        throw FormatError("translation of \"" + std::string(localizationKey) + "\" in " + Language() + ": " +
                          e.what());
    }
}

std::string LocalizationManager::GetValue(std::string_view localizationKey, std::string_view column) {
    const auto language = Dictionary().find(column);
    if (language == Dictionary().end()) throw KeyNotFoundError("Language(Column) not found: " + Language());
    // Unlike the outer map, the inner one has no transparent comparison and needs a std::string to
    // search.
    const auto text = language->second.find(std::string(localizationKey));
    if (text == language->second.end())
        throw KeyNotFoundError("Translation(value) not found: " + std::string(localizationKey));
    return text->second;
}

// Raises no event and keeps the subscribers; the emptied dictionary makes the next Localize load
// and choose by locale again.
void LocalizationManager::Reset() {
    Dictionary().clear();
    LoadedLanguages().clear();
    CurrentFont().Reset();
    CurrentLanguage() = "English";
}

}  // namespace Orrery::Source
