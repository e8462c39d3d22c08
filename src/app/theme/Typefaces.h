#pragma once

#include <string>
#include <vector>

namespace Theme {

/// The font families of every text, in the order in which each character falls back to the next.
inline const std::vector<std::string> FontFamilies{"Lato", "DejaVu Sans", "WenQuanYi Micro Hei"};

} // namespace Theme
