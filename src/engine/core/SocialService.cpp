/*
 * Posts the failure, so it follows the request instead of interrupting it.
 */
#include "engine/core/SocialService.h"

#include "engine/core/MainLoop.h"

namespace Engine {

void DesktopSocialService::Refuse(Answer answer) {
    MainLoop::Post([answer = std::move(answer)] { answer(false); });
}

} // namespace Engine
