/*
 * Reads text with simple tags into runs of one style each. `Parse` cuts the text into tokens,
 * pairs closing tags with opening ones, then walks the tokens with a list of the tags now open,
 * from which `StyleOf` works out the style of each piece. Tags without a partner and tags it does
 * not know come out as ordinary text, so no input is refused. Tokens only view the text, which
 * must outlive them. `Escape` and `Literal` are the two ways to show text without its tags being
 * read.
 */
#include "engine/graphics/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <string>

namespace Engine::RichText {
namespace {

enum class TagKind { Bold, Color, Size, Break };

/// A tag found in the text, or a piece of plain text when `Kind` is empty.
struct Token {
    // The exact characters of the token, brackets included, so that an unpaired tag can be shown
    // as written.
    std::string_view Source;
    std::optional<TagKind> Kind;
    bool IsClosing = false;
    Engine::Color Color;
    float Size = 0;
    /// `Size` is then a factor of the size around the tag.
    bool IsRelativeSize = false;
    /// For a tag: whether it has found its partner, and so counts as a tag.
    bool IsPaired = false;
};

/// Glyphs larger than this would fill the glyph atlas by themselves.
constexpr float MostSize = 400;

std::optional<Color> ParseColor(std::string_view hex) {
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // Parsing must reach the last character, or "12x" would pass as a number.
    if (error != std::errc() || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    if (hex.size() == 3) {
        // One digit stands for two equal ones, hence the 17: "f80" gives 15 * 17 / 255 = 1, then 8
        // * 17 / 255 = 0.53, then 0.
        const auto spread = [&](int shift) { return static_cast<float>((value >> shift) & 0xF) * 17 / 255; };
        return Color{spread(8), spread(4), spread(0)};
    }
    if (hex.size() == 6) {
        // Adds an opaque alpha byte, so that six digits read like eight: FF8000 becomes FF8000FF.
        value = value << 8 | 0xFF;
    }
    const auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

/// The names that a colour tag may use instead of digits, plain until `RichText::NameColor` changes them.
std::map<std::string, Color, std::less<>>& ColorNames() {
    static std::map<std::string, Color, std::less<>> names{
        {"white", {1, 1, 1}},    {"black", {0, 0, 0}}, {"grey", {0.5f, 0.5f, 0.5f}}, {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}}, {"blue", {0, 0, 1}},  {"yellow", {1, 1, 0}},
    };
    return names;
}

std::optional<Color> NamedColor(std::string_view name) {
    const auto found = ColorNames().find(name);
    return found == ColorNames().end() ? std::nullopt : std::optional(found->second);
}

/// A tag's value may stand in double quotes.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The whole string must be a number above 0 and at most `MostSize`. `from_chars` also accepts
// "nan", which would slip through both comparisons, so finiteness is tested too.
std::optional<float> ParseSize(std::string_view number) {
    float size = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(size) || size <= 0 ||
        size > MostSize) {
        return std::nullopt;
    }
    return size;
}

/// What the inside of "<...>" says, if it is a tag this reader knows.
std::optional<Token> ParseTag(std::string_view inside) {
    // Matching is exact: other letter case or stray spaces make the tag unknown, and it stays
    // plain text.
    Token tag;
    if (inside == "br" || inside == "br/" || inside == "br /") {
        tag.Kind = TagKind::Break;
        // A break has no closing tag, so it counts as paired from the start.
        tag.IsPaired = true;
        return tag;
    }
    tag.IsClosing = inside.starts_with('/');
    if (tag.IsClosing) {
        inside.remove_prefix(1);
        if (inside == "b" || inside == "color" || inside == "size") {
            tag.Kind = inside == "b" ? TagKind::Bold : inside == "color" ? TagKind::Color : TagKind::Size;
            return tag;
        }
        return std::nullopt;
    }
    if (inside == "b") {
        tag.Kind = TagKind::Bold;
        return tag;
    }
    if (inside.starts_with("color=")) {
        const std::string_view value = Unquoted(inside.substr(6));
        if (const auto color = value.starts_with('#') ? ParseColor(value.substr(1)) : NamedColor(value)) {
            tag.Kind = TagKind::Color;
            tag.Color = *color;
            return tag;
        }
    }
    if (inside.starts_with("size=")) {
        std::string_view value = Unquoted(inside.substr(5));
        tag.IsRelativeSize = value.ends_with('%');
        if (tag.IsRelativeSize) {
            value.remove_suffix(1);
        }
        if (const auto size = ParseSize(value)) {
            tag.Kind = TagKind::Size;
            // The limit was checked on the percentage itself, so "150%" becomes 1.5 and the
            // largest factor is 4.
            tag.Size = tag.IsRelativeSize ? *size / 100 : *size;
            return tag;
        }
    }
    return std::nullopt;
}

// Splits the text without losing a character: the sources of the tokens, joined in order, give the
// text back.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t plainFrom = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::size_t end = text.find_first_of("<>", at + 1);
        if (end == std::string_view::npos || text[end] == '<') {
            // Another '<' before any '>' means this one opens no tag: in "a < b <b>" the search
            // starts again at the second '<'. With neither left, the rest is plain.
            at = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        if (auto tag = ParseTag(text.substr(at + 1, end - at - 1))) {
            if (at > plainFrom) {
                tokens.push_back({.Source = text.substr(plainFrom, at - plainFrom)});
            }
            tag->Source = text.substr(at, end + 1 - at);
            tokens.push_back(*tag);
            plainFrom = end + 1;
        }
        // After an unknown tag `plainFrom` has not moved, so the tag becomes part of the plain
        // piece around it.
        at = end + 1;
    }
    if (plainFrom < text.size()) {
        tokens.push_back({.Source = text.substr(plainFrom)});
    }
    return tokens;
}

/// Pairs each closing tag with the nearest opening tag of its kind before it that has no partner yet.
void Pair(std::vector<Token>& tokens) {
    // Closing tags are taken from left to right, so nested tags of one kind pair from the inside
    // out. Kinds are matched apart from each other, so "<b>x<size=20>y</b>z</size>" pairs both and
    // "z" is sized but not bold.
    for (std::size_t closing = 0; closing < tokens.size(); ++closing) {
        Token& close = tokens[closing];
        if (!close.Kind || !close.IsClosing) {
            continue;
        }
        for (std::size_t opening = closing; opening-- > 0;) {
            Token& open = tokens[opening];
            if (open.Kind == close.Kind && !open.IsClosing && !open.IsPaired) {
                open.IsPaired = close.IsPaired = true;
                break;
            }
        }
    }
}

// Applies the open tags from the outermost in, so the innermost colour or absolute size wins.
TextStyle StyleOf(const std::vector<const Token*>& open, const TextStyle& base) {
    TextStyle style = base;
    for (const Token* tag : open) {
        switch (*tag->Kind) {
        case TagKind::Bold:
            style.Weight = FontWeight::Bold;
            break;
        case TagKind::Color:
            style.Color = tag->Color;
            break;
        case TagKind::Size:
            // Relative sizes multiply: a base of 20 inside two "50%" tags gives 5. The product is
            // capped because several factors within the limit can still pass it together.
            style.Size = tag->IsRelativeSize ? std::min(style.Size * tag->Size, MostSize) : tag->Size;
            break;
        case TagKind::Break:
            break;
        }
    }
    return style;
}

/// Plain text with "&lt;" and "&amp;" read as the characters they stand for.
std::string Unescaped(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    // A single pass, so what it produces is not read again: "&amp;lt;" becomes "&lt;" and not "<".
    // That makes it undo `Escape`.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at).starts_with("&lt;")) {
            plain += '<';
            // The loop adds the last step past the entity.
            at += 3;
        } else if (text.substr(at).starts_with("&amp;")) {
            plain += '&';
            at += 4;
        } else {
            plain += text[at];
        }
    }
    return plain;
}

// Joins text to the run before it when the styles are equal, so an unpaired tag or a break does
// not split a run, and empty text starts none.
void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (!runs.empty() && runs.back().Style == style) {
        runs.back().Text += text;
    } else if (!text.empty()) {
        runs.push_back({.Text = std::string(text), .Style = style});
    }
}

} // namespace

// Adds or replaces a name. Parsing copies the colour into its runs, so text already parsed keeps
// the old one.
void NameColor(std::string name, Color color) {
    ColorNames()[std::move(name)] = color;
}

std::vector<TextRun> Parse(std::string_view text, const TextStyle& base) {
    std::vector<Token> tokens = Tokenize(text);
    Pair(tokens);

    std::vector<TextRun> runs;
    // Points into `tokens`, which must not grow or move from here on.
    std::vector<const Token*> open;
    for (const Token& token : tokens) {
        if (!token.Kind) {
            Append(runs, Unescaped(token.Source), StyleOf(open, base));
        } else if (!token.IsPaired) {
            Append(runs, token.Source, StyleOf(open, base));
        } else if (token.Kind == TagKind::Break) {
            Append(runs, "\n", StyleOf(open, base));
        } else if (!token.IsClosing) {
            open.push_back(&token);
        } else {
            // The last open tag of this kind is the partner that `Pair` chose, since later ones
            // have already been closed and unpaired ones were not added. One is therefore found
            // every time.
            const auto partner = std::ranges::find(open | std::views::reverse, token.Kind, &Token::Kind);
            // Erased from wherever it stands, not popped, because tags of other kinds opened after
            // it may still be open.
            open.erase(std::next(partner).base());
        }
    }
    return runs;
}

// '>' may stay as it is, since a tag starts only at '<'.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '<') {
            escaped += "&lt;";
        } else if (c == '&') {
            escaped += "&amp;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::vector<TextRun> Literal(std::string_view text, const TextStyle& base) {
    if (text.empty()) {
        return {};
    }
    return {{.Text = std::string(text), .Style = base}};
}

} // namespace Engine::RichText
