/*
 * Builds one-line problem texts and gathers them, without duplicates, until ThrowIfAny joins them
 * into a single ContentError. AddAll splits such an error back into lines, which works because
 * Line escapes line breaks inside its parts.
 */
#include "engine/content/ContentProblems.h"

#include "engine/core/Errors.h"

namespace Orrery::Engine {

std::string ContentProblems::Line(std::string_view file, std::string_view pointer, std::string_view message) {
    std::string line;
    // The 4 covers the two ": " separators; escapes can still make the string grow.
    line.reserve(file.size() + pointer.size() + message.size() + 4);
    auto append = [&line](std::string_view text) {
        for (const char c : text) {
            // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the < 0x20
            // test and be escaped.
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f) {
                static constexpr char hex[] = "0123456789abcdef";
                line += "\\x";
                // High digit first: a line feed, 0x0a, becomes \x0a.
                line += hex[u >> 4];
                line += hex[u & 0xf];
            } else {
                line += c;
            }
        }
    };
    append(file);
    line += ": ";
    append(pointer);
    line += ": ";
    append(message);
    return line;
}

void ContentProblems::Add(std::string_view file, std::string_view pointer, std::string_view message) {
    if (namer_)
        if (const std::string name = namer_(file, pointer); !name.empty()) {
            AddLine(Line(file, std::string(pointer) + " (" + name + ")", message));
            return;
        }
    AddLine(Line(file, pointer, message));
}

void ContentProblems::AddAll(const ContentError& error) {
    const std::string_view text = error.what();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) AddLine(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
}

void ContentProblems::AddLine(std::string line) {
    // insert copies the line, so it can still be moved afterwards; a repeat keeps its first
    // position.
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
}

void ContentProblems::ThrowIfAny() const {
    if (lines_.empty()) return;
    std::string text;
    for (const std::string& line : lines_) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    throw ContentError(text);
}

}  // namespace Orrery::Engine
