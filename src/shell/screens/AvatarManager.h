#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Picture.h"

#include <string>

/// The mascot's face on the login and sign-up forms, whose expression follows what has been typed. The form is a
/// sign-up form when both `Mail` and `PasswordRepeat` are set, else a login form.
class AvatarManager : public Engine::Component {
public:
    /// "signup" or "login", set each frame.
    std::string Type;
    /// The objects that carry the form's fields; any may be absent.
    Engine::Ref<Engine::SceneObject> Name;
    Engine::Ref<Engine::SceneObject> Mail;
    Engine::Ref<Engine::SceneObject> Password;
    Engine::Ref<Engine::SceneObject> PasswordRepeat;
    Engine::Sprite Friendly;
    Engine::Sprite Grinning;
    Engine::Sprite Amazed;
    /// Taken from its own object when it starts.
    Engine::Ref<Engine::Picture> image;
    Engine::Ref<Engine::InputField> nF;
    Engine::Ref<Engine::InputField> mF;
    Engine::Ref<Engine::InputField> pF;
    Engine::Ref<Engine::InputField> prF;

    /// The face for what the fields hold now.
    const Engine::Sprite& ChooseFace();

private:
    void Start() override;
    void Update() override;
};
