#pragma once

#include <boost/describe/enum_to_string.hpp>

#include <string>
#include <string_view>

/// How the fields of a record read in its `ToString`.
namespace TextForms {

constexpr std::string_view Flag(bool flag) {
    return flag ? "True" : "False";
}

template <class Enumeration>
std::string_view Name(Enumeration value) {
    return boost::describe::enum_to_string(value, "");
}

/// Of a record behind a pointer or in an optional.
std::string OrNothing(const auto& record) {
    return record ? record->ToString() : "";
}

} // namespace TextForms
