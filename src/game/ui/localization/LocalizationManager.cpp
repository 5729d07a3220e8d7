#include "game/ui/localization/LocalizationManager.h"

#include "engine/app/Application.h"
#include "engine/content/Resources.h"
#include "engine/core/Errors.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
std::string& CurrentLanguage() {
    static std::string language = "English";
    return language;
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
    if (!Dictionary().empty()) return;
    for (TextAsset* table : Resources::LoadAllText(path))
        LocalizationTable::Merge(Dictionary(), table->Text(), table->Path());
    AutoLanguage();
}

std::string LocalizationManager::Localize(std::string_view localizationKey) {
    if (Dictionary().empty()) {
        Read("Localization");
        const SystemLanguage system = Application::GetSystemLanguage();
        const bool russian = system == SystemLanguage::Russian || system == SystemLanguage::Belarusian ||
                             system == SystemLanguage::Ukrainian;
        SetLanguage(russian ? "Russian" : "English");
    }
    return GetValue(localizationKey, Language());
}

std::string LocalizationManager::Localize(std::string_view localizationKey,
                                          const std::vector<std::string>& args) {
    return Format(Localize(localizationKey), args);
}

std::string LocalizationManager::GetValue(std::string_view localizationKey, std::string_view column) {
    const auto language = Dictionary().find(column);
    if (language == Dictionary().end()) throw KeyNotFoundError("Language(Column) not found: " + Language());
    const auto text = language->second.find(std::string(localizationKey));
    if (text == language->second.end())
        throw KeyNotFoundError("Translation(value) not found: " + std::string(localizationKey));
    return text->second;
}

std::string LocalizationManager::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw FormatError("format \"" + std::string(format) + "\": unclosed {");
        std::size_t index = 0;
        const std::string_view digits = format.substr(i + 1, close - i - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            throw FormatError("format \"" + std::string(format) + "\": bad placeholder {" +
                              std::string(digits) + "}");
        for (char d : digits)
            index = index * 10 + static_cast<std::size_t>(d - '0');
        if (index >= args.size())
            throw FormatError("format \"" + std::string(format) + "\": no argument for {" +
                              std::string(digits) + "}");
        out += args[index];
        i = close;
    }
    return out;
}

void LocalizationManager::Reset() {
    Dictionary().clear();
    CurrentFont().Reset();
    CurrentLanguage() = "English";
}

}  // namespace Orrery::Source
