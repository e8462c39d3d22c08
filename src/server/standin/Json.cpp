/*
 * Turns JSON text into a `Json` tree and back. For reading, RapidJSON checks the grammar and sends
 * events to `TreeBuilder`, which converts numbers itself and attaches each value to the innermost
 * open container; `ParseJson` then checks what follows the value and turns failures into
 * exceptions. For writing, `Write` walks the tree recursively and appends to one string, with
 * `WriteString` replacing malformed UTF-8 and `WriteNumber` choosing the form of numbers.
 */
#include "server/standin/Json.h"

#include "engine/core/JsonNumbers.h"

#include <fmt/core.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace StandIn {
namespace {

/// Whether a number that no double holds lies above the largest rather than below the smallest: its order of
/// magnitude, the digits before the point (or minus the zeros after it) plus the exponent, says which.
bool IsTooLarge(std::string_view number) {
    // Works on text already known to be out of range. "12.5e400" has order 2 + 400, so it is too
    // large; "0.001e-400" has -2 - 400, so it is too small.
    const std::size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    if (mantissa.starts_with('-')) {
        mantissa.remove_prefix(1);
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    long long order = static_cast<long long>(whole.size());
    // JSON allows a leading zero only when it is the whole integer part, so this comparison finds
    // every number below one.
    if (whole == "0" && point != std::string_view::npos) {
        order = -static_cast<long long>(mantissa.substr(point + 1).find_first_not_of('0'));
    }
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool isNegative = digits.starts_with('-');
        if (isNegative || digits.starts_with('+')) {
            digits.remove_prefix(1);
        }
        // An exponent too long to read is far beyond either limit.
        constexpr long long Far = 1LL << 40;
        // On failure `from_chars` leaves `exponent` at zero, so it must be set here. The cap also
        // keeps the negation and the sum below from overflowing.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc() ||
            exponent > Far) {
            exponent = Far;
        }
        exponent = isNegative ? -exponent : exponent;
    }
    // Zero is a sufficient divide, because such numbers lie far from it: beyond about 308 on one
    // side or -323 on the other.
    return order + exponent > 0;
}

/// Builds the tree from the reader's events.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    Json Root;
    /// Set when the reader stopped at a number too large for a double.
    bool IsNumberTooLarge = false;

    bool Null() { return Put(nullptr); }
    bool Bool(bool value) { return Put(value); }
    /// Numbers come as their text, read here with exact rounding; below the smallest double they read as zero.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        double value = 0;
        const auto [end, error] = std::from_chars(text, text + length, value);
        if (error == std::errc::result_out_of_range) {
            // Returning false stops the reader with a general termination error; the flag lets
            // `ParseJson` report the true cause.
            IsNumberTooLarge = IsTooLarge({text, length});
            if (IsNumberTooLarge) {
                return false;
            }
            // Keeps the sign of a number too small to hold: "-1e-999" becomes -0.0, which
            // `WriteNumber` later writes as "0".
            value = text[0] == '-' ? -0.0 : 0.0;
        } else if (error != std::errc() || end != text + length) {
            return false;
        }
        return Put(value);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) { return Put(std::string(text, length)); }
    bool StartObject() { return Open(JsonObject{}); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // One key is enough even for nested objects: `Put` or `Open` uses it up before an inner
        // object can bring its own.
        key.assign(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(JsonArray{}); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

private:
    // Bounds the depth of parsed trees, which `Write` later walks by recursion. Container 200
    // still opens; the next one stops the parse.
    static constexpr std::size_t DeepestNesting = 200;

    // Attaches a finished value to the innermost open container, or makes it the root when none is
    // open. A repeated key in an object replaces the earlier value.
    bool Put(Json value) {
        if (open.empty()) {
            Root = std::move(value);
        } else if (auto* object = std::get_if<JsonObject>(&open.back()->Value)) {
            (*object)[key] = std::move(value);
        } else {
            std::get<JsonArray>(open.back()->Value).push_back(std::move(value));
        }
        return true;
    }

    // Places the empty container in the tree first and remembers where it sits, so that later
    // events fill it in place.
    bool Open(Json container) {
        if (open.size() >= DeepestNesting) {
            return false;
        }
        Json* place = nullptr;
        if (open.empty()) {
            Root = std::move(container);
            place = &Root;
        } else if (auto* object = std::get_if<JsonObject>(&open.back()->Value)) {
            place = &((*object)[key] = std::move(container));
        } else {
            auto& array = std::get<JsonArray>(open.back()->Value);
            place = &array.emplace_back(std::move(container));
        }
        // The pointer stays good until `Close`: while a container is open, new values go into it
        // or deeper, so its parent gains no element that could move it.
        open.push_back(place);
        return true;
    }

    bool Close() {
        open.pop_back();
        return true;
    }

    std::string key;
    // The path from the root to the innermost open container. It points into `Root`, so `Root`
    // must not be moved while a container is open.
    std::vector<Json*> open;
};

/// The length of the UTF-8 sequence at `text[i]`, or 0 when it is not one.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only begin overlong forms, and leads above F4 only points past the Unicode
    // range, so neither is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    // A longer form must not encode what a shorter one can, and surrogates have no place in UTF-8.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return overlong || surrogate || point > 0x10FFFF ? 0 : length;
}

void Write(const Json& value, JsonStyle style, std::string& out);

void WriteString(std::string_view text, JsonStyle style, std::string& out) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t length = SequenceAt(text, i);
        if (length == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || (style.EscapeMarkup && (c == '<' || c == '>' || c == '&'))) {
                out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Picks the form by the type the value holds; the final branch is the object. A number that is not
// finite raises from within, leaving `out` half written, which `WriteJson` discards.
void Write(const Json& value, JsonStyle style, std::string& out) {
    std::visit(
        [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += item ? "true" : "false";
            } else if constexpr (std::is_same_v<T, double>) {
                out += WriteNumber(item);
            } else if constexpr (std::is_same_v<T, std::string>) {
                WriteString(item, style, out);
            } else if constexpr (std::is_same_v<T, JsonArray>) {
                out += '[';
                for (std::size_t i = 0; i < item.size(); ++i) {
                    out += i == 0 ? "" : ",";
                    Write(item[i], style, out);
                }
                out += ']';
            } else {
                out += '{';
                bool first = true;
                for (const auto& [key, member] : item) {
                    out += first ? "" : ",";
                    first = false;
                    WriteString(key, style, out);
                    out += ':';
                    Write(member, style, out);
                }
                out += '}';
            }
        },
        value.Value);
}

} // namespace

// Null means either that this is no object or that it lacks the key. Otherwise the pointer refers
// into this value and is good only while the member stays in place.
const Json* Json::Find(std::string_view key) const {
    const JsonObject* object = Object();
    if (object == nullptr) {
        return nullptr;
    }
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &found->second;
}

namespace {

Json ParseJson(std::string_view text, bool mayRetry) {
    TreeBuilder builder;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    // The reader's own conversion of a zero with a large exponent gives a wrong value, so numbers come as text.
    constexpr unsigned Flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                               rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseValidateEncodingFlag;
    // The reader is told to stop after the first value, so the rest of the text is left to the
    // loop below.
    const rapidjson::ParseResult result = reader.Parse<Flags>(stream, builder);
    // Retries only when the reader itself refused a number, not when `RawNumber` found one truly
    // too large. Passing false limits this to one retry, which starts with a new builder.
    if (result.IsError() && mayRetry && !builder.IsNumberTooLarge &&
        result.Code() == rapidjson::kParseErrorNumberTooBig) {
        // The reader bounds exponents even of zeros; rarely met, so the text is not scanned for it up front.
        return ParseJson(Engine::JsonNumbers::WithoutExponentsOfZeros(text), false);
    }
    if (result.IsError()) {
        // A number refused by `RawNumber` arrives as a termination error, so the code is swapped
        // for one that names the cause.
        const rapidjson::ParseErrorCode code =
            builder.IsNumberTooLarge ? rapidjson::kParseErrorNumberTooBig : result.Code();
        throw std::runtime_error(fmt::format("{} at offset {}", rapidjson::GetParseError_En(code), result.Offset()));
    }
    // Only whitespace may follow the value: "{} x" parses the object, skips the space and raises
    // at "x".
    for (std::size_t i = stream.Tell(); i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r' && text[i] != '\t') {
            throw std::runtime_error(fmt::format("invalid character '{}' after top-level value", text[i]));
        }
    }
    return std::move(builder.Root);
}

} // namespace

Json ParseJson(std::string_view text) {
    return ParseJson(text, true);
}

std::string WriteNumber(double number) {
    if (!std::isfinite(number)) {
        // JSON has no form for these, so writing a tree that contains one fails as a whole.
        throw std::runtime_error(fmt::format("json: unsupported value: {}", std::isnan(number) ? "NaN" : "Inf"));
    }
    // Whole numbers below 1e21 are written out in full, without point or exponent: 3.0 is "3" and
    // 1e20 is a one with twenty zeros. Negative zero loses its sign.
    if (number == std::trunc(number) && std::abs(number) < 1e21) {
        return fmt::format("{:.0f}", number == 0 ? 0.0 : number);
    }
    std::string text = fmt::format("{}", number);
    // Exponents without leading zeros: 1e-07 is 1e-7.
    if (const std::size_t e = text.find('e'); e != std::string::npos && e + 2 < text.size() && text[e + 2] == '0') {
        // The character after "e" is the sign, so the one at `e + 2` is the first digit. One
        // removal is enough, as exponents are padded to two digits; "1e+300" stays as it is.
        text.erase(e + 2, 1);
    }
    return text;
}

std::string QuoteJson(std::string_view text, JsonStyle style) {
    std::string out;
    WriteString(text, style, out);
    return out;
}

std::string WriteJson(const Json& value, JsonStyle style) {
    std::string out;
    Write(value, style, out);
    return out;
}

} // namespace StandIn
