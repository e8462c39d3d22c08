/*
 * Holds the parts of the reader that do not depend on the target type: checking kinds and ranges,
 * parsing numbers and enumerators, looking up shared records and wording the errors. The templates
 * in the header call these with limits, enumerator tables or type information, and cast the result
 * to the wanted type. A failed check throws, so a value that comes back has passed.
 */
#include "backend/detail/JsonReader.h"

#include "engine/core/TypeName.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Json::Detail {
namespace {

// Demands that the whole text is used up: as an integer, "1.5" stops at the point and fails
// instead of giving 1.
template <class Number>
bool TryParse(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc() && end == text.end();
}

/// Some writers know only one kind of number, and give 1500 as 1500.0 or 1.5e3.
bool TryParseWholeReal(std::string_view text, std::int64_t& number) {
    // From 2^53 on, neighbouring whole numbers share one double, so the digits could have been
    // rounded. Plain digits are not affected, as `ReadInteger` tries them as integers first.
    constexpr double FirstInexact = 0x1p53;
    double real = 0;
    if (!TryParse(text, real) || real != std::trunc(real) || std::abs(real) >= FirstInexact) {
        return false;
    }
    number = static_cast<std::int64_t>(real);
    return true;
}

int CombineNames(std::string_view names, std::span<const Enumerator> enumerators, const std::type_info& type) {
    int value = 0;
    // "A,B" gives A, moves `start` to 2, gives B and ends at 4. Because of `<=`, an empty text or
    // a trailing comma still looks up an empty name; spaces are not trimmed.
    for (std::size_t start = 0; start <= names.size();) {
        const std::string_view name = names.substr(start, names.find(',', start) - start);
        const auto found = std::ranges::find(enumerators, name, &Enumerator::Name);
        if (found == enumerators.end()) {
            throw std::runtime_error(fmt::format("Cannot find enum name {} on type {}", name, Engine::TypeName(type)));
        }
        value |= found->Value;
        start += name.size() + 1;
    }
    return value;
}

} // namespace

void Reader::ExpectElements(const Node& node, std::size_t count) {
    if (Expect(node, Kind::Array).CountChildren() != count) {
        Fail(node, fmt::format("must have {} entries", count));
    }
}

std::int64_t Reader::ReadInteger(const Node& node, std::int64_t min, std::int64_t max) {
    const std::string_view text = Expect(node, Kind::Number).Text;
    std::int64_t value = 0;
    if (!(TryParse(text, value) || TryParseWholeReal(text, value)) || value < min || value > max) {
        Fail(node, fmt::format("must be a whole number from {} to {}", min, max));
    }
    return value;
}

void Reader::ReadReal(const Node& node, float& value) {
    if (!TryParse(Expect(node, Kind::Number).Text, value)) {
        Fail(node, "is out of range");
    }
}

void Reader::ReadReal(const Node& node, double& value) {
    if (!TryParse(Expect(node, Kind::Number).Text, value)) {
        Fail(node, "is out of range");
    }
}

int Reader::ReadEnumerator(const Node& node, std::span<const Enumerator> enumerators, const std::type_info& type) {
    using Limits = std::numeric_limits<int>;
    const int value = node.Type == Kind::String ? CombineNames(node.Text, enumerators, type)
                                                : static_cast<int>(ReadInteger(node, Limits::min(), Limits::max()));
    // Tests the combined value too: names worth 1 and 2 make 3, which passes only if 3 is itself
    // listed.
    if (std::ranges::find(enumerators, value, &Enumerator::Value) == enumerators.end()) {
        Fail(node, fmt::format("is no value of {}", Engine::TypeName(type)));
    }
    return value;
}

std::shared_ptr<void> Reader::Resolve(const Node& reference, const std::type_info& type) const {
    const auto found = shared.find(Expect(reference, Kind::String).Text);
    // The type must match exactly, because the caller casts the untyped pointer back without a
    // further check.
    if (found == shared.end() || *found->second.Type != type) {
        Fail(reference, fmt::format("names no earlier {}", Engine::TypeName(type)));
    }
    return found->second.Target;
}

void Reader::Fail(const Node& node, std::string_view complaint) {
    const std::string subject = node.Name.empty() ? "a value" : fmt::format("\"{}\"", node.Name);
    throw std::runtime_error(fmt::format("Unexpected JSON: {} {}", subject, complaint));
}

void Reader::FailKind(const Node& node, Kind expected) {
    // Indexed by `Kind`, so the order must follow that enum.
    constexpr std::array Names{"null", "true or false", "a number", "a string", "an array", "an object"};
    Fail(node,
         fmt::format("must be {}, not {}", Names[static_cast<int>(expected)], Names[static_cast<int>(node.Type)]));
}

} // namespace Json::Detail
