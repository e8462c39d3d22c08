#pragma once

#include <glm/geometric.hpp>
#include <gmock/gmock.h>

#include <ostream>

namespace glm {

template <length_t N>
void PrintTo(const vec<N, float>& v, std::ostream* out) {
    for (length_t i = 0; i < N; ++i) {
        *out << (i == 0 ? "(" : ", ") << v[i];
    }
    *out << ")";
}

} // namespace glm

/// Matches a vector that differs from `expected` only by rounding.
MATCHER_P(IsNear, expected, "") {
    return glm::distance(arg, expected) < 1e-3f;
}
