/*
 * Reads attributes of one XML element into a caller's numbers, and turns numbers into text and
 * back. `ReadSettings` and `ReadOptional` resolve the path, load the document, look the element up
 * through `Find` and hand each attribute's text to the parsers. The parsers accept a number only
 * if it fills the whole text, and leave the target alone otherwise. `ReadSettings` writes its
 * targets one after the other, so a failure halfway leaves the earlier ones already changed.
 */
#include "ai/tarrow/detail/Settings.h"

#include "engine/core/Resources.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <string_view>

namespace Tarrow::Detail {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `std::from_chars` takes neither leading blanks nor a plus sign, so both are removed first. It
// also stops quietly at the first character that does not fit, hence the test of `end`: " +12 "
// gives 12, but "3.5" read as an int stops at the point and is refused.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// `find_node` tests the descendants of the node it is called on, not that node itself. Starting at
// the document therefore includes the root element, and starting at the root element leaves it
// out.
pugi::xml_node Find(const pugi::xml_document& document, const char* element, Where where) {
    const auto named = [element](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && std::string_view(node.name()) == element;
    };
    return where == Where::Anywhere ? document.find_node(named) : document.document_element().find_node(named);
}

} // namespace

bool ParseNumber(std::string_view text, double& value) {
    // A refused number leaves the target as it was.
    double parsed = 0;
    // `std::from_chars` reads "inf" and "nan" as numbers, so they have to be refused separately.
    if (!ParseWhole(text, parsed) || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseNumber(std::string_view text, int& value) {
    return ParseWhole(text, value);
}

std::string NumberText(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the buffer cannot run out and the error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::string ResolvePath(const std::string& name) {
    constexpr std::string_view prefix = "Assets/";
    if (name.starts_with(prefix)) {
        try {
            return Engine::Resources::PathOf(std::string_view(name).substr(prefix.size())).string();
        } catch (const std::exception&) {
            return name;
        }
    }
    return name;
}

ReadResult ReadSettings(const std::string& file, const char* element, Where where,
                        std::initializer_list<Setting> settings) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(ResolvePath(file).c_str());
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error) {
        return ReadResult::MissingFile;
    }
    if (!parsed) {
        return ReadResult::Failed;
    }
    const pugi::xml_node node = Find(document, element, where);
    if (!node) {
        return ReadResult::Failed;
    }
    for (const Setting& setting : settings) {
        const pugi::xml_attribute attribute = node.attribute(setting.attribute);
        if (!attribute) {
            return ReadResult::Failed;
        }
        const std::string_view text = attribute.value();
        bool ok = false;
        if (int* const* integer = std::get_if<int*>(&setting.target)) {
            ok = ParseNumber(text, **integer);
        } else if (double* const* real = std::get_if<double*>(&setting.target)) {
            ok = ParseNumber(text, **real);
        } else {
            // Parsed as a float and then widened, so "0.1" is stored as about 0.100000001, not as
            // the double nearest to 0.1. A value beyond the float range, such as "1e40", fails.
            float single = 0;
            ok = ParseWhole(text, single) && std::isfinite(single);
            if (ok) {
                *std::get<Single>(setting.target).target = single;
            }
        }
        if (!ok) {
            return ReadResult::Failed;
        }
    }
    return ReadResult::Ok;
}

bool ReadOptional(const std::string& file, const char* element, const char* attribute, int& target) {
    pugi::xml_document document;
    if (!document.load_file(ResolvePath(file).c_str())) {
        return false;
    }
    // pugixml answers a lookup on a null node with a null attribute, so a missing element and a
    // missing attribute both end as false here.
    const pugi::xml_attribute found = Find(document, element, Where::Anywhere).attribute(attribute);
    return found && ParseNumber(found.value(), target);
}

} // namespace Tarrow::Detail
