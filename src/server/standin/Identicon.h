#pragma once

#include <string>
#include <string_view>

namespace StandIn {

/// A PNG of `size` × `size` pixels: a five-by-five pattern, mirrored left to right, in a colour drawn from the name.
/// The same name always gives the same picture.
std::string IdenticonPng(std::string_view name, int size);

} // namespace StandIn
