/*
 * Looks up the form's input fields once at the start, then picks a face from their contents every
 * frame. Absent fields count as empty.
 */
#include "shell/screens/AvatarManager.h"

#include "engine/core/SceneObject.h"

namespace {

Engine::Ref<Engine::InputField> FieldOf(const Engine::Ref<Engine::SceneObject>& object) {
    return object ? object->GetComponent<Engine::InputField>() : nullptr;
}

bool IsFilled(const Engine::Ref<Engine::InputField>& field) {
    return field && !field->Text().empty();
}

std::string TextOf(const Engine::Ref<Engine::InputField>& field) {
    return field ? field->Text() : std::string();
}

} // namespace

void AvatarManager::Start() {
    image = Object().GetComponent<Engine::Picture>();
    nF = FieldOf(Name);
    mF = FieldOf(Mail);
    pF = FieldOf(Password);
    prF = FieldOf(PasswordRepeat);
}

const Engine::Sprite& AvatarManager::ChooseFace() {
    if (Mail && PasswordRepeat) {
        Type = "signup";
        // Two empty passwords are equal as well, hence the check that one is filled. A match wins
        // over the name and mail.
        if (IsFilled(pF) && TextOf(pF) == TextOf(prF)) {
            return Amazed;
        }
        return IsFilled(nF) && IsFilled(mF) ? Grinning : Friendly;
    }
    Type = "login";
    if (IsFilled(mF) && !IsFilled(pF)) {
        return Grinning;
    }
    return IsFilled(mF) && IsFilled(pF) ? Amazed : Friendly;
}

void AvatarManager::Update() {
    const Engine::Sprite& face = ChooseFace();
    // Faces are told apart by sprite name, so the three need different names to replace one
    // another.
    if (image && image->Sprite.Name != face.Name) {
        image->Sprite = face;
    }
}
