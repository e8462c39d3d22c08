#pragma once

#include <string>
#include <string_view>

namespace Engine::JsonNumbers {

/// The JSON text with the exponent left out of every number whose digits are all zeros: "0e999999999" is 0, which a
/// parser that bounds exponents refuses as too large. Strings, and every other number, stay as they are.
std::string WithoutExponentsOfZeros(std::string_view json);

} // namespace Engine::JsonNumbers
