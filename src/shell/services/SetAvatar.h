#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/Picture.h"
#include "kit/QxBehaviour.h"

#include <string>

/// Shows the signed-in player's own avatar, a picture that an identicon service draws for the name.
class SetAvatar : public QxBehaviour {
public:
    /// The service's base address (the setting `AvatarUrl`), the name escaped, then "/128?format=png".
    static std::string GetAvatarUrl(const std::string& name);

private:
    void OnEnable() override;
    /// Waits for the picture registry, which may wake after this.
    Engine::Routine Show(std::string url);

    Engine::Ref<Engine::Picture> avatar;
};
