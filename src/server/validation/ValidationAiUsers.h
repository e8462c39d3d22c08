#pragma once

#include "server/validation/Protocol.h"

#include <vector>

namespace ValidationAiUsers {

/// The bots' accounts, the tutorial's three first. Their passwords are the setting `BotPasswords`; a bot without one
/// is a failure, so that no account is ever made that anyone could enter.
std::vector<Tovaro::JsonAiUser> Users();

} // namespace ValidationAiUsers
