/*
 * Sorts types into the kinds that the JSON code handles, entirely at compile time, and gives
 * access to the fields and enumerators that Boost.Describe knows of a type. Templates choose a
 * branch by these concepts, and go through `ForEachField` or `Enumerators` instead of naming
 * members themselves.
 */
#pragma once

#include "backend/JsonArray.h"

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The kinds of type that can be written, read and cloned.
namespace Json::Detail {

// Matches the exact type only: a const or reference type gives false. It also cannot match
// `std::array`, whose size is not a type argument, so that has a trait of its own below.
template <class T, template <class...> class Template>
inline constexpr bool IsA = false;
template <template <class...> class Template, class... Args>
inline constexpr bool IsA<Template<Args...>, Template> = true;

template <class T>
inline constexpr bool IsStdArray = false;
template <class T, std::size_t N>
inline constexpr bool IsStdArray<std::array<T, N>> = true;

template <class T>
concept Record = boost::describe::has_describe_members<T>::value;
// A described type with no member `IsValueType` simply does not satisfy this; it is no compile
// error.
template <class T>
concept ValueRecord = Record<T> && T::IsValueType;
template <class T>
concept Enumeration = boost::describe::has_describe_enumerators<T>::value;
// Leaves out `bool` as well as the unsigned types.
template <class T>
concept Integer = std::signed_integral<T>;
template <class T>
concept Resizable = IsA<T, std::vector> || IsA<T, Array>;
template <class T>
concept TextMap = IsA<T, std::map> && std::same_as<typename T::key_type, std::string>;

/// Calls `visit(name, field)` for each field of the record, in order.
template <class T, class Visit>
void ForEachField(T& record, Visit&& visit) {
    namespace describe = boost::describe;
    using Fields = describe::describe_members<std::remove_const_t<T>, describe::mod_public | describe::mod_inherited>;
    // The descriptors are passed as values, but only their static `name` and `pointer` are used.
    // For a const record, `visit` receives const fields.
    boost::mp11::mp_for_each<Fields>([&]<class Field>(Field) {
        constexpr std::string_view name = Field::name;
        visit(name, record.*Field::pointer);
    });
}

struct Enumerator {
    std::string_view Name;
    int Value;
};

// Built once per enumeration, at compile time, by a lambda called on the spot with the list of
// descriptors. The values are narrowed to `int`, the type by which `WriteEnumerator` looks them
// up.
template <Enumeration T>
inline constexpr auto Enumerators = []<template <class...> class List, class... Each>(List<Each...>) {
    return std::array{Enumerator{Each::name, static_cast<int>(Each::value)}...};
}(boost::describe::describe_enumerators<T>());

} // namespace Json::Detail
