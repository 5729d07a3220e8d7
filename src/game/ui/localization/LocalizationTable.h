#pragma once
// Reading of translation tables: comma-separated text, first line the language names, each further line
// a key and its texts. Quoted cells may hold commas and line breaks; "[comma]", "[newline]" and
// "[Newline]" are markers for ",", a line feed, and a line feed that also ends an unquoted row.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Orrery::Source {

/// Language name → (key → text).
using LocalizationDictionary = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

class LocalizationTable {
  public:
    LocalizationTable() = delete;
    /// Every "[Newline]" replaced by a line feed.
    static std::string ReplaceMarkers(std::string_view text);
    /// Adds the table `text` (named `name` in errors) to `dictionary`, and to `languages` the header's
    /// languages it does not hold yet, in header order. A key given twice for one language and a row with
    /// fewer cells than the header are errors; rows read before the error stay.
    static void Merge(LocalizationDictionary& dictionary, std::string_view text, std::string_view name,
                      std::vector<std::string>* languages = nullptr);
};

}  // namespace Orrery::Source
