/*
 * Formats numbers, strings, enumerators and references into the writer's buffer, and turns the
 * compact text into its final forms. The text is written in one forward pass, so a record cannot
 * know yet whether something later will refer to it. `WriteReference` therefore only marks the
 * record, and `Finish` makes a second pass that inserts the ids, which is why it has to come after
 * all writing. `Indent` works on a finished text alone and shares no state with the writer.
 */
#include "backend/detail/JsonWriter.h"

#include "engine/core/TypeName.h"
#include "engine/core/Utf8.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Json::Detail {
namespace {

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

/// The letter that follows the backslash, or zero for a character that is written as it is.
char EscapeLetter(char c) {
    // Indexed by character code: 9 gives 't', 10 gives 'n', and a zero entry means no letter. The
    // length is spelled out because the view would otherwise end at the first zero inside the
    // literal.
    constexpr std::string_view OfControls("0\0\0\0\0\0\0abtn\0fr", 14);
    if (c == '"' || c == '\\') {
        return c;
    }
    return static_cast<unsigned char>(c) < OfControls.size() ? OfControls[c] : '\0';
}

/// An escape for each UTF-16 unit.
std::string UnicodeEscapes(std::uint32_t code) {
    if (code <= 0xFFFF) {
        return fmt::format("\\u{:04x}", code);
    }
    // A code above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
    // bits 0x3D give d83d, and the low ten bits 0x200 give de00. The subtraction leaves the low
    // ten bits alone, so the second half masks `code` directly.
    return fmt::format("\\u{:04x}\\u{:04x}", 0xD800 + ((code - 0x10000) >> 10), 0xDC00 + (code & 0x3FF));
}

std::string GeneralForm(double value, int digits) {
    return fmt::format("{:.{}G}", value, digits);
}

double Rounded(double value, int digits) {
    const std::string text = GeneralForm(value, digits);
    // Stays zero if the rounded text lies beyond the range of a double, as the largest double does
    // at 15 digits. The comparison in `WriteReal` then fails and 17 digits are used.
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

/// The length of the string that `text` starts with, quotes included.
std::size_t QuotedLength(std::string_view text) {
    std::size_t end = 1;
    while (text[end] != '"') {
        // A backslash is skipped together with the character after it, so an escaped quote does
        // not end the string. There is no check for the end of the text: the closing quote must be
        // there.
        end += text[end] == '\\' ? 2 : 1;
    }
    return end + 1;
}

} // namespace

std::string Writer::Finish() && {
    // `shared` is ordered by address, but the ids must go in by position, so that the buffer can
    // be copied once from front to back.
    std::map<std::size_t, int> numberByEnd;
    for (const auto& [address, record] : shared) {
        if (record.IsMetAgain) {
            numberByEnd.emplace(record.End, record.Number);
        }
    }

    constexpr std::size_t LongestId = std::string_view(R"(,"$id":"2147483647")").size();
    std::string text;
    text.reserve(length + numberByEnd.size() * LongestId);
    std::size_t copied = 0;
    for (const auto& [end, number] : numberByEnd) {
        text.append(buffer, copied, end - copied);
        // The id goes in just before the closing brace: `{"a":1}` with number 3 becomes
        // `{"a":1,"$id":"3"}`. A record without fields ends in '{' here and takes no comma.
        text += fmt::format(R"({}"$id":"{}")", text.back() == '{' ? "" : ",", number);
        copied = end;
    }
    text.append(buffer, copied, length - copied);
    return text;
}

void Writer::WriteInteger(std::int64_t value) {
    constexpr std::size_t Longest = std::string_view("-9223372036854775808").size();
    char* const start = MakeRoom(Longest);
    length += std::to_chars(start, start + Longest, value).ptr - start;
}

void Writer::WriteReal(float value) {
    // Seven digits are all that a float is good for; the rest would turn 0.1 into 0.100000001490116.
    WriteReal(Rounded(value, 7));
}

void Writer::WriteReal(double value) {
    if (!std::isfinite(value)) {
        throw std::runtime_error(fmt::format("JSON has no form for the number {}", value));
    }
    // Fifteen digits are kept when they read back as the same double, so 0.1 stays "0.1"; 0.1 +
    // 0.2 needs 17 and gives "0.30000000000000004". Comparing with zero also turns -0.0 into "0".
    const std::string text = value == 0 ? "0" : GeneralForm(value, Rounded(value, 15) == value ? 15 : 17);
    Put(text);
    // 5 becomes "5.0", so a real stays distinguishable from an integer, while "1E+20" is left
    // alone.
    if (text.find_first_of(".E") == std::string::npos) {
        Put(".0");
    }
}

void Writer::WriteString(std::string_view value) {
    Put("\"");
    while (!value.empty()) {
        const char c = value.front();
        if (!IsAscii(c)) {
            // The loop relies on `TakeCodePoint` to shorten `value`, hence the `continue` past
            // `remove_prefix`.
            Put(UnicodeEscapes(Engine::Utf8::TakeCodePoint(value)));
            continue;
        }
        if (const char letter = EscapeLetter(c)) {
            Put("\\");
            Put({&letter, 1});
        } else {
            Put({&c, 1});
        }
        value.remove_prefix(1);
    }
    Put("\"");
}

void Writer::WriteEnumerator(std::span<const Enumerator> enumerators, int value, const std::type_info& type) {
    const auto found = std::ranges::find(enumerators, value, &Enumerator::Value);
    if (found == enumerators.end()) {
        throw std::runtime_error(fmt::format("{} is no value of {}", value, Engine::TypeName(type)));
    }
    Put("\"");
    Put(found->Name);
    Put("\"");
}

void Writer::WriteReference(SharedRecord& record) {
    // The record may still be open, as in a cycle; its `End` is filled in when it closes, before
    // `Finish` looks at it.
    record.IsMetAgain = true;
    Put(R"({"$ref":")");
    WriteInteger(record.Number);
    Put(R"("})");
}

void Writer::Grow(std::size_t count) {
    constexpr std::size_t FirstSize = 1024;
    // Resized and not just reserved, because the pieces are copied straight into the characters.
    // Doubling keeps the number of moves low, and `length + count` covers a piece larger than
    // that. Pointers got from `MakeRoom` earlier are invalid afterwards.
    buffer.resize(std::max({FirstSize, 2 * buffer.size(), length + count}));
}

std::string Indent(std::string_view compact) {
    constexpr std::size_t Step = 4;
    std::string pretty;
    std::size_t margin = 0;
    const auto newLine = [&] { pretty.append("\n").append(margin, ' '); };

    while (!compact.empty()) {
        const bool isEmptyPair = compact.starts_with("[]") || compact.starts_with("{}");
        // A string is one token, so brackets, commas and colons inside it cause no line breaks. An
        // empty pair is one token too and stays on its line. Other characters, such as the digits
        // of a number, pass through one by one.
        const std::string_view token = compact.substr(0, compact[0] == '"' ? QuotedLength(compact)
                                                         : isEmptyPair     ? 2
                                                                           : 1);
        compact.remove_prefix(token.size());

        if (token == "}" || token == "]") {
            // Brackets must be balanced, as `margin` is unsigned and would wrap below zero.
            margin -= Step;
            newLine();
        }
        pretty += token;
        if (token == "{" || token == "[") {
            margin += Step;
            newLine();
        } else if (token == ",") {
            newLine();
        } else if (token == ":") {
            pretty += ' ';
        }
    }
    return pretty;
}

} // namespace Json::Detail
