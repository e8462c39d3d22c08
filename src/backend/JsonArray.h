#pragma once

#include <utility>
#include <vector>

namespace Json {

/// A vector that the stored form counts as a fixed array: unlike a list, it takes no "$id" number.
template <class T>
struct Array : std::vector<T> {
    using std::vector<T>::vector;

    Array(std::vector<T> elements) : std::vector<T>(std::move(elements)) {}
};

} // namespace Json
