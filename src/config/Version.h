#pragma once

#include <string>
#include <string_view>

/// Which build this is, as tracking, logs and labels report it.
namespace Version {

inline constexpr int Nr = 108;
inline constexpr std::string_view Time = "2019-06-21.23:08";
inline constexpr std::string_view Env = "RELEASE";

/// All of the above in one text.
std::string Id();

} // namespace Version
