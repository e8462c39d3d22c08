#pragma once

#include <fmt/core.h>

#include <concepts>
#include <string>
#include <string_view>

namespace QxDetail {

/// A pointer, an optional or a `Ref`: something that may be absent.
template <class T>
concept Nullable = !std::convertible_to<T, std::string_view> && requires(const T& value) {
    static_cast<bool>(value);
    *value;
};

/// A value's own text form, by its `ToString` where it has one. Empty for an absent value.
template <class T>
std::string TextForm(const T& value) {
    if constexpr (Nullable<T>) {
        return value ? TextForm(*value) : "";
    } else if constexpr (std::same_as<T, const char*>) {
        return value ? value : "";
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires { ToString(value); }) {
        return std::string(ToString(value));
    } else {
        return fmt::format("{}", value);
    }
}

} // namespace QxDetail
