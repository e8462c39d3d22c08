// Placeholder until avatars are written.
#include "shell/services/SetAvatar.h"

std::string SetAvatar::GetAvatarUrl(const std::string&) {
    return {};
}
