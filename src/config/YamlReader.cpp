/*
 * Parses YAML files into nodes that remember their file, and converts the nodes' texts to bools,
 * numbers and colours. `Load` gives the root, `Entries` and `Items` hand out children that carry
 * the same file name, and the `Read` overloads work on a node's `Text`. A value that does not fit
 * ends in `Fail`, which throws an error with the file and line. Targets are assigned only after
 * the checks, so a failed `Read` of a single value leaves its target as it was.
 */
#include "config/YamlReader.h"

#include "engine/core/Files.h"

#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace YamlReader {
namespace {

// yaml-cpp counts lines from 0, people from 1.
std::runtime_error Problem(std::string_view file, const YAML::Mark& where, std::string_view problem) {
    return std::runtime_error(fmt::format("{}:{}: {}", file, where.line + 1, problem));
}

/// The whole text, or nothing.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text, auto... base) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    // `from_chars` stops at the first character that does not fit: "12px" yields 12 with `end` at
    // the "p", and is refused here. A number out of range comes back as `error`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<Engine::Color> ParseHexColor(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    const std::size_t digits = text.size();
    // The cast matters because `isxdigit` is undefined for negative values, which a plain `char`
    // can hold.
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if ((digits != 3 && digits != 4 && digits != 6 && digits != 8) || !std::ranges::all_of(text, isHex)) {
        return std::nullopt;
    }
    // One digit a channel stands for two equal ones: "f80" is "ff8800".
    const std::size_t width = digits <= 4 ? 1 : 2;
    // Alpha starts full, so a colour of three or six digits is opaque.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 0xFF};
    for (std::size_t i = 0; i * width < digits; ++i) {
        // Dereferenced without a check: one or two characters already known to be hex digits
        // always parse.
        const unsigned value = *ParseNumber<unsigned>(text.substr(i * width, width), 16);
        // Multiplying by 17 doubles the digit: "8" is 8 * 17 = 136, which is 0x88, and "f" is 15 *
        // 17 = 255.
        channels[i] = static_cast<std::uint8_t>(width == 1 ? value * 17 : value);
    }
    const auto unit = [&](std::size_t i) { return static_cast<float>(channels[i]) / 255; };
    return Engine::Color{unit(0), unit(1), unit(2), unit(3)};
}

} // namespace

void Read(const Node& node, bool& value) {
    std::string text = node.Text();
    // Lowercased first, so "True" and "FALSE" pass, while "yes", "on" and an empty value fail.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text != "true" && text != "false") {
        node.Fail("expected true or false, not \"" + node.Text() + "\"");
    }
    value = text == "true";
}

void Read(const Node& node, int& value) {
    const auto number = ParseNumber<int>(node.Text());
    if (!number) {
        node.Fail("expected a whole number, not \"" + node.Text() + "\"");
    }
    value = *number;
}

void Read(const Node& node, float& value) {
    const auto number = ParseNumber<float>(node.Text());
    // `from_chars` also accepts "inf" and "nan", which the finite check keeps out.
    if (!number || !std::isfinite(*number)) {
        node.Fail("expected a number, not \"" + node.Text() + "\"");
    }
    value = *number;
}

void Read(const Node& node, Engine::Color& color) {
    const std::string text = node.Text();
    const auto parsed = ParseHexColor(text);
    if (!parsed) {
        node.Fail("expected parsable color string " + text);
    }
    color = *parsed;
}

Node::Node(std::string file, const YAML::Node& node)
    : file(std::move(file)), node(std::make_shared<YAML::Node>(node)) {}

Node Node::Load(const std::filesystem::path& file) {
    try {
        return {file, YAML::Load(Engine::Files::Read(file))};
    } catch (const YAML::Exception& error) {
        throw Problem(file.string(), error.mark, error.msg);
    } catch (const std::filesystem::filesystem_error& error) {
        // A file that cannot be read has no line to report, so only its name and the system's
        // message are given.
        throw std::runtime_error(fmt::format("{}: {}", file.string(), error.code().message()));
    }
}

std::string Node::Text() const {
    // A key with nothing after it is null in YAML. It reads as an empty text, which suits a string
    // but fails as a number or a bool.
    if (node->IsNull()) {
        return "";
    }
    if (!node->IsScalar()) {
        Fail("expected a text");
    }
    return node->Scalar();
}

std::vector<Entry> Node::Entries() const {
    // Null passes as a map without keys, and the loop below then adds nothing.
    if (!node->IsMap() && !node->IsNull()) {
        Fail("expected keys with values");
    }
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (const auto& pair : *node) {
        const Node key(file, pair.first);
        // yaml-cpp keeps both pairs of a repeated key, so the repeat is caught here and reported
        // at the later key's line.
        if (!seen.insert(key.Text()).second) {
            key.Fail(fmt::format("repeated key \"{}\"", key.Text()));
        }
        entries.push_back({key, Node(file, pair.second)});
    }
    return entries;
}

std::vector<Node> Node::Items() const {
    // As with maps, a key left without a value counts as an empty list.
    if (!node->IsSequence() && !node->IsNull()) {
        Fail("expected a list");
    }
    std::vector<Node> items;
    for (const auto& item : *node) {
        items.push_back(Node(file, item));
    }
    return items;
}

void Node::Fail(std::string_view problem) const {
    throw Problem(file, node->Mark(), problem);
}

} // namespace YamlReader
