#pragma once

#include <string>
#include <string_view>

/// Argon2id hashes of the local accounts' passwords. Any thread may call.
namespace Tovaro::Local::Passwords {

std::string Hash(std::string_view password);

bool IsHash(std::string_view stored);

bool Verify(std::string_view stored, std::string_view password);

} // namespace Tovaro::Local::Passwords
