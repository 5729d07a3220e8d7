/*
 * Walks a label's text once from front to back and cuts it into text runs and line breaks. Each
 * call of Next resumes at pos_ and hands the tags it meets to Apply, which updates the running
 * style_, until a run or a break can be returned. Where a tag starts and ends is decided by
 * Engine::RichTextMarkup; only names and values are read here. On/off tags keep depth counters,
 * while colour, mark, alpha and size save the previous value on a stack that the closing tag pops.
 */
#include "backends/sdl/text/MarkupReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/RichTextMarkup.h"

namespace Orrery::Sdl {

using Engine::Vec4;

namespace {

int Hex(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquoted(std::string_view v) noexcept {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Succeeds only when the whole of `v` is one number: "12px" stops at the 'p' and fails. `out` may
// already be written by then, so callers use it only after true.
bool ParseNumber(std::string_view v, float& out) noexcept {
    if (v.empty()) return false;
    const char* end = v.data() + v.size();
    const auto r = std::from_chars(v.data(), end, out);
    // "nan" and "inf" read as numbers, but no size, alpha or mark is made of them.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace

MarkupReader::MarkupReader(std::string_view text, bool rich, const TextStyle& base) noexcept
    : text_(text), rich_(rich), base_(base), style_(base) {}

bool MarkupReader::ParseColor(std::string_view value, Vec4& out) noexcept {
    value = Unquoted(value);
    struct Named {
        std::string_view name;
        Vec4 color;
    };
    static constexpr Named names[] = {
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}},     {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"green", {0.0f, 0.5f, 0.0f, 1.0f}},     {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},
        {"purple", {0.63f, 0.13f, 0.94f, 1.0f}}, {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"white", {1.0f, 1.0f, 1.0f, 1.0f}},     {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const Named& n : names)
        if (value == n.name) {
            out = n.color;
            return true;
        }
    if (value.empty() || value.front() != '#') return false;
    const std::string_view hex = value.substr(1);
    int digits[8];
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (std::size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = Hex(hex[i])) < 0) return false;
    // Starts with alpha 1, which the forms without alpha digits keep. `out` is written only once
    // every digit has proved valid.
    Vec4 c(1.0f);
    const bool shortForm = hex.size() <= 4;
    const std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
    for (std::size_t k = 0; k < channels; ++k) {
        // A short digit counts as itself doubled: 8 gives 8 * 17 = 136, the same as "88", and f
        // gives 255.
        const int v = shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1];
        c[static_cast<int>(k)] = static_cast<float>(v) / 255.0f;
    }
    out = c;
    return true;
}

std::size_t MarkupReader::TagAt(std::size_t i, bool& lineBreak) const noexcept {
    return Engine::RichTextMarkup::MarkupTagLength(text_.substr(i), lineBreak);
}

void MarkupReader::Apply(std::string_view inner) noexcept {
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    const std::size_t eq = inner.find('=');
    const std::string_view name = inner.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : inner.substr(eq + 1);
    // Nested tags add up, so after "<b><b></b>" the depth is 1 and the text is still bold. A
    // closing tag with nothing open stays at 0.
    const auto count = [closing](int& depth) { depth = closing ? (depth > 0 ? depth - 1 : 0) : depth + 1; };

    if (name == "b") {
        count(bold_);
    } else if (name == "i") {
        count(italic_);
    } else if (name == "u") {
        count(underline_);
    } else if (name == "s") {
        count(strike_);
    } else if (name == "sub") {
        // Subscript and superscript share one signed counter, so a <sub> directly inside a <sup>
        // brings it back to 0.
        script_ += closing ? 1 : -1;
    } else if (name == "sup") {
        script_ += closing ? -1 : 1;
    } else if (name == "color") {
        if (closing) {
            Vec4 back;
            if (colors_.Pop(back)) style_.color = back;
        } else {
            // Pushed even when the value turns out unreadable, so that the matching closing tag
            // pops this entry and not the one of an outer tag.
            colors_.Push(style_.color);
            Vec4 c;
            // Replaces the alpha as well: "#F00" inside an <alpha> tag draws at alpha 1 until the
            // colour is closed.
            if (ParseColor(value, c)) style_.color = c;
        }
    } else if (name == "mark") {
        if (closing) {
            Vec4 back;
            if (marks_.Pop(back)) style_.mark = back;
        } else {
            marks_.Push(style_.mark);
            Vec4 c;
            if (ParseColor(value, c)) style_.mark = c;
        }
    } else if (name == "alpha") {
        if (closing) {
            float back = 1.0f;
            if (alphas_.Pop(back)) style_.color.w = back;
        } else {
            alphas_.Push(style_.color.w);
            const std::string_view v = Unquoted(value);
            // Exactly two digits are accepted: "#80" gives 8 * 16 + 0 = 128, an alpha of about
            // 0.5.
            if (v.size() == 3 && v[0] == '#' && Hex(v[1]) >= 0 && Hex(v[2]) >= 0)
                style_.color.w = static_cast<float>(Hex(v[1]) * 16 + Hex(v[2])) / 255.0f;
        }
    } else if (name == "size") {
        if (closing) {
            float back = base_.size;
            if (sizes_.Pop(back)) style_.size = back;
        } else {
            sizes_.Push(style_.size);
            std::string_view v = Unquoted(value);
            float n = 0.0f;
            // Percentages and em values are taken from the base size and signed values from the
            // current one. With a base of 40, "150%" and "1.5em" give 60 at any nesting, while
            // "+8" inside "+8" gives 56. The suffixes are tested first, and std::from_chars takes
            // no leading plus, so "+50%" changes nothing.
            if (v.size() > 1 && v.back() == '%') {
                if (ParseNumber(v.substr(0, v.size() - 1), n)) style_.size = base_.size * n / 100.0f;
            } else if (v.size() > 2 && v.substr(v.size() - 2) == "em") {
                if (ParseNumber(v.substr(0, v.size() - 2), n)) style_.size = base_.size * n;
            } else if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
                const bool minus = v.front() == '-';
                if (ParseNumber(v.substr(1), n)) style_.size += minus ? -n : n;
            } else if (ParseNumber(v, n)) {
                style_.size = n;
            }
            // A change can leave the range, as "-20" does at size 10; that ends at 0 and not at a
            // negative size.
            style_.size = std::clamp(style_.size, 0.0f, maxSize);
        }
    }
    style_.bold = bold_ > 0;
    style_.italic = italic_ > 0;
    style_.underline = underline_ > 0;
    style_.strike = strike_ > 0;
    style_.script = script_;
}

MarkupReader::Piece MarkupReader::Next() noexcept {
    while (pos_ < text_.size()) {
        if (text_[pos_] == '\n') {
            ++pos_;
            return {Kind::LineBreak, {}, nullptr};
        }
        if (rich_ && text_[pos_] == '<') {
            bool lineBreak = false;
            if (const std::size_t length = TagAt(pos_, lineBreak)) {
                // The length counts both angle brackets: "<b>" has length 3 and leaves the single
                // character "b".
                const std::string_view inner = text_.substr(pos_ + 1, length - 2);
                pos_ += length;
                if (lineBreak) return {Kind::LineBreak, {}, nullptr};
                Apply(inner);
                continue;
            }
        }
        // A run: up to the next line feed or the next '<' that starts a tag.
        const std::size_t start = pos_;
        // The first character is taken unchecked: it is neither a line feed nor the start of a
        // tag, as both were handled above. This also keeps a lone '<' from stopping the reader.
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            bool lineBreak = false;
            if (rich_ && text_[pos_] == '<' && TagAt(pos_, lineBreak) > 0) break;
            ++pos_;
        }
        return {Kind::Text, text_.substr(start, pos_ - start), &style_};
    }
    return {};
}

}  // namespace Orrery::Sdl
