#pragma once

#include <string>

/// The mail of the account last signed in on this device, kept until the player logs out. When the server no longer
/// takes that account's session, the login form offers it again.
namespace LastAccount {

void Remember(const std::string& mail);
/// Empty when none is kept.
std::string Mail();
void Forget();

} // namespace LastAccount
