#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The two alphabets that the server's protocol uses: the standard one with padding for credentials, and the URL one
/// without padding inside tokens.
namespace Nakama::Detail {

std::string EncodeBase64(std::string_view bytes);

/// None for a text that holds anything but the URL alphabet, or whose length no encoding gives. Padding is allowed.
std::optional<std::string> DecodeBase64Url(std::string_view text);

} // namespace Nakama::Detail
