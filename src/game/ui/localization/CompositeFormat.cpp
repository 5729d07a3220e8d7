/*
 * Expands a format string in one pass from left to right. Plain characters and doubled braces are
 * copied, while an opening brace hands over to an ItemReader, which parses one item and reports
 * where it ended. The argument is then written by NumberFormat, padded and appended. Inserted text
 * is not scanned again, so braces inside an argument stay as they are.
 */
#include "game/ui/localization/CompositeFormat.h"

#include "engine/core/Errors.h"
#include "game/ui/localization/NumberFormat.h"

namespace Orrery::Source {

using Engine::FormatError;

namespace {

// Item indices beyond this are refused before they can overflow.
constexpr std::size_t MaxIndex = 1000000;

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). A two-byte Cyrillic
// letter therefore counts once. Combining marks count separately.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    return count;
}

// Parses a single item, starting just after its opening brace. It holds views into the caller's
// format string, including formatString, so that string must outlive the reader.
class ItemReader {
  public:
    ItemReader(std::string_view format, std::size_t open) : at(open + 1), format(format), open(open) {}

    /// Reads "{index[,alignment][:formatString]}" and leaves the reader past the closing brace.
    void Read() {
        // No spaces are skipped before the index, so "{ 0}" is refused, while "{0 , -8 }" is
        // accepted and gives alignment -8.
        index = Number("an argument index");
        SkipSpaces();
        if (Peek() == ',') {
            ++at;
            SkipSpaces();
            const bool left = Peek() == '-';
            if (left) ++at;
            const std::size_t width = Number("an alignment");
            // Checked while still unsigned, so the cast to int and the later negation cannot
            // overflow.
            if (width > static_cast<std::size_t>(CompositeFormat::MaxWidth))
                Fail("alignment wider than " + std::to_string(CompositeFormat::MaxWidth));
            alignment = left ? -static_cast<int>(width) : static_cast<int>(width);
            SkipSpaces();
        }
        if (Peek() == ':') {
            const std::size_t begin = ++at;
            // Stops at either kind of brace. An opening brace then fails as malformed below, so a
            // format string cannot contain braces, not even doubled ones.
            while (at < format.size() && format[at] != '}' && format[at] != '{')
                ++at;
            formatString = format.substr(begin, at - begin);
        }
        // The end must be tested before the character is read, as every step above may have run to
        // the end of the string.
        if (at >= format.size()) Fail("unclosed {");
        if (format[at] != '}') Fail("malformed format item");
        ++at;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw FormatError("format \"" + std::string(format) + "\", item at offset " + std::to_string(open) +
                          ": " + what);
    }

    std::size_t index = 0;
    int alignment = 0;
    std::string_view formatString;
    std::size_t at;

  private:
    // Returns a null character at the end, which matches no digit, space or punctuation, so the
    // scanning loops stop there.
    char Peek() const { return at < format.size() ? format[at] : '\0'; }
    void SkipSpaces() {
        while (Peek() == ' ')
            ++at;
    }
    std::size_t Number(const char* what) {
        if (Peek() < '0' || Peek() > '9')
            Fail(at >= format.size() ? "unclosed {" : std::string("expected ") + what);
        std::size_t value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + static_cast<std::size_t>(format[at++] - '0');
            // Tested after each digit, so the value is at most 1000000 before it is multiplied and
            // long digit runs cannot wrap around.
            if (value > MaxIndex) Fail(std::string(what) + " too large");
        }
        return value;
    }

    std::string_view format;
    std::size_t open;
};

}  // namespace

std::string CompositeFormat::Format(std::string_view format, const std::vector<FormatArgument>& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before items and stray braces. "{{0}}" comes out as "{0}"
        // without reading an argument, and in "{0}}}" the item takes the first closing brace and
        // the other two give one.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '}')
            throw FormatError("format \"" + std::string(format) + "\": a } at offset " + std::to_string(i) +
                              " closes no item (write }} for a brace)");
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        ItemReader item(format, i);
        item.Read();
        if (item.index >= args.size())
            item.Fail("no argument " + std::to_string(item.index) + " (" + std::to_string(args.size()) +
                      " given)");
        std::string text;
        try {
            text = NumberFormat::Write(args[item.index], item.formatString);
        } catch (const FormatError& e) {
            // Rethrown through the item so that the message also carries the whole format and the
            // item's offset.
            item.Fail(e.what());
        }
        const std::size_t width =
            static_cast<std::size_t>(item.alignment < 0 ? -item.alignment : item.alignment);
        const std::size_t length = CodePoints(text);
        // For the text "7", alignment 3 gives two spaces and then 7, and -3 gives 7 and then two
        // spaces. Text already as wide as the alignment is kept whole, never cut.
        const std::string padding(length < width ? width - length : 0, ' ');
        out += item.alignment < 0 ? text + padding : padding + text;
        i = item.at;
    }
    return out;
}

}  // namespace Orrery::Source
