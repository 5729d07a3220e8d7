#include "game/ui/localization/LocalizationTable.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Errors.h"

namespace Orrery::Source {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

/// UTF-8 forms of the white space beyond ASCII (NEL, no-break space, the Unicode spaces, line and
/// paragraph separators): cells typed in spreadsheets carry them.
constexpr std::string_view UnicodeSpaces[] = {
    "\xC2\x85", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007",   "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

/// Bytes of the white space character at the start (`front`) or end of `s`; 0 when there is none.
std::size_t SpaceLength(std::string_view s, bool front) {
    if (s.empty()) return 0;
    if (IsSpace(static_cast<unsigned char>(front ? s.front() : s.back()))) return 1;
    for (std::string_view space : UnicodeSpaces)
        if (s.size() >= space.size() && s.substr(front ? 0 : s.size() - space.size(), space.size()) == space)
            return space.size();
    return 0;
}

std::string Trim(std::string_view s) {
    while (const std::size_t n = SpaceLength(s, true))
        s.remove_prefix(n);
    while (const std::size_t n = SpaceLength(s, false))
        s.remove_suffix(n);
    return std::string(s);
}

std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

/// Quoted spans: a double quote, at least one character of any kind, as few as possible, a double quote.
std::vector<std::string> QuotedSpans(const std::string& text) {
    std::vector<std::string> spans;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('"', at);
        if (open == std::string::npos || open + 2 > text.size()) break;
        const std::size_t close = text.find('"', open + 2);  // at least one character between the quotes
        if (close == std::string::npos) break;
        spans.push_back(text.substr(open, close - open + 1));
        at = close + 1;
    }
    return spans;
}

}  // namespace

std::string LocalizationTable::ReplaceMarkers(std::string_view text) {
    std::string s(text);
    ReplaceAll(s, "[Newline]", "\n");
    return s;
}

void LocalizationTable::Merge(LocalizationDictionary& dictionary, std::string_view source,
                              std::string_view name, std::vector<std::string>* languages) {
    std::string text = ReplaceMarkers(source);
    for (const std::string& span : QuotedSpans(text)) {
        std::string replacement = span;
        std::erase(replacement, '"');
        ReplaceAll(replacement, ",", "[comma]");
        ReplaceAll(replacement, "\n", "[newline]");
        ReplaceAll(text, span, replacement);
    }
    std::vector<std::string> lines;
    // Lines end at line feeds; a carriage return before one belongs to the line end (tables saved on
    // Windows read the same).
    for (std::string& line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    if (lines.empty()) return;

    std::vector<std::string> header;
    for (const std::string& cell : Split(lines[0], ','))
        header.push_back(Trim(cell));
    for (std::size_t i = 1; i < header.size(); ++i) {
        dictionary.try_emplace(header[i]);
        if (languages && std::find(languages->begin(), languages->end(), header[i]) == languages->end())
            languages->push_back(header[i]);
    }

    for (std::size_t row = 1; row < lines.size(); ++row) {
        std::vector<std::string> cells;
        for (const std::string& cell : Split(lines[row], ',')) {
            std::string value = Trim(cell);
            ReplaceAll(value, "[comma]", ",");
            ReplaceAll(value, "[newline]", "\n");
            cells.push_back(std::move(value));
        }
        const std::string where = std::string(name) + ": row " + std::to_string(row + 1);
        for (std::size_t i = 1; i < header.size(); ++i) {
            if (i >= cells.size())
                throw std::out_of_range(where + ": " + std::to_string(cells.size()) +
                                        " cells, the header has " + std::to_string(header.size()));
            auto& column = dictionary[header[i]];
            if (!column.emplace(cells[0], cells[i]).second)
                throw Engine::EngineError(
                    where + ": An item with the same key has already been added. Key: " + cells[0] +
                    " (language " + header[i] + ")");
        }
    }
}

}  // namespace Orrery::Source
