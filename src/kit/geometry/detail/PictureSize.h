#pragma once

#include <cstddef>

namespace QxImageVectorization::Detail {

/// Raises an `ArgumentError` unless w and h are not negative and `available` elements hold w x h.
void CheckSize(int w, int h, std::size_t available);

} // namespace QxImageVectorization::Detail
