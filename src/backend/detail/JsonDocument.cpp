#include "backend/detail/JsonDocument.h"

#include "engine/core/JsonNumbers.h"

#include <fmt/core.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace Json::Detail {
namespace {

/// Bounds the recursion of the parser and of the reader.
constexpr std::size_t MaxDepth = 128;

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < ' ';
}

bool HasEscapesOrControls(std::string_view text) {
    // Without an early exit the compiler tests many characters at once.
    unsigned char found = 0;
    for (const char c : text) {
        found |= static_cast<unsigned char>(c == '\\' || IsControl(c));
    }
    return found != 0;
}

void AppendStandardEscape(std::string& text, char letter) {
    if (letter == '0') {
        text += "\\u0000";
    } else if (letter == 'a') {
        text += "\\u0007";
    } else if (std::string_view("\"\\/bfnrtu").find(letter) != std::string_view::npos) {
        text += {'\\', letter};
    } else {
        throw std::runtime_error(fmt::format("Invalid escape sequence \\{}", letter));
    }
}

/// Our strings may hold \0, \a and raw control characters, which a standard parser refuses.
std::string ToStandardJson(std::string_view text) {
    if (!HasEscapesOrControls(text)) {
        return std::string(text);
    }
    std::string standard;
    standard.reserve(text.size());
    bool isInString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isInString && c == '\\' && i + 1 < text.size()) {
            AppendStandardEscape(standard, text[++i]);
        } else if (IsControl(c) && (isInString || c == '\0')) {
            // Outside a string the parser would take a raw zero for the end of the text; this it refuses.
            standard += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            isInString ^= c == '"';
            standard += c;
        }
    }
    return standard;
}

/// Turns the parser's events into nodes.
class NodeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NodeBuilder> {
public:
    explicit NodeBuilder(std::vector<Node>& nodes) : nodes(nodes) {}

    bool Null() { return Add(Kind::Null); }
    bool Bool(bool value) { return Add(Kind::Boolean, value ? "true" : "false"); }
    bool RawNumber(const char* text, unsigned length, bool) { return Add(Kind::Number, {text, length}); }
    bool String(const char* text, unsigned length, bool) { return Add(Kind::String, {text, length}); }
    bool StartArray() { return Open(Kind::Array); }
    bool EndArray(unsigned) { return Close(); }
    bool StartObject() { return Open(Kind::Object); }
    bool EndObject(unsigned) { return Close(); }

    bool Key(const char* text, unsigned length, bool) {
        nextName = {text, length};
        return true;
    }

private:
    bool Add(Kind type, std::string_view text = {}) {
        nodes.push_back({.Type = type, .Name = std::exchange(nextName, {}), .Text = text});
        return true;
    }

    bool Open(Kind type) {
        if (depth == MaxDepth) {
            throw std::runtime_error(fmt::format("Invalid JSON: nested more than {} deep", MaxDepth));
        }
        opened[depth++] = nodes.size();
        return Add(type);
    }

    bool Close() {
        const std::size_t first = opened[--depth];
        nodes[first].Span = static_cast<std::uint32_t>(nodes.size() - first);
        return true;
    }

    std::vector<Node>& nodes;
    std::string_view nextName;
    std::array<std::size_t, MaxDepth> opened{};
    std::size_t depth = 0;
};

} // namespace

Document::Document(std::string_view text) : characters(ToStandardJson(text)) {
    if (!Parse(true)) {
        // Rarely met, so the text is not scanned for it up front.
        characters = Engine::JsonNumbers::WithoutExponentsOfZeros(ToStandardJson(text));
        Parse(false);
    }
}

bool Document::Parse(bool mayRetry) {
    nodes.clear();
    constexpr std::size_t TypicalNodeLength = 10;
    nodes.reserve(characters.size() / TypicalNodeLength);

    // Numbers stay text until the reader knows their type, so that each is rounded once and checked against its range.
    constexpr unsigned Flags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::InsituStringStream stream(characters.data());
    NodeBuilder builder(nodes);
    const rapidjson::ParseResult result = rapidjson::Reader().Parse<Flags>(stream, builder);
    if (result.IsError() && mayRetry && result.Code() == rapidjson::kParseErrorNumberTooBig) {
        return false;
    }
    if (result.IsError()) {
        throw std::runtime_error(
            fmt::format("Invalid JSON at offset {}: {}", result.Offset(), rapidjson::GetParseError_En(result.Code())));
    }
    return true;
}

} // namespace Json::Detail
