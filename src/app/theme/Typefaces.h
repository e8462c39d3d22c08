#pragma once

#include <string>
#include <vector>

namespace Theme {

/// The font families of every text, in the order in which each character falls back to the next: emoji in colour
/// before the symbols of the others, and whatever symbol is left from the last.
inline const std::vector<std::string> FontFamilies{"Lato", "Noto Color Emoji", "DejaVu Sans", "WenQuanYi Micro Hei",
                                                   "Symbola"};

} // namespace Theme
