/*
 * Makes one picture that shows the friendly face at first, and gives its AvatarManager the three
 * faces to choose from. The manager's Mail and Password are left for the caller to set.
 */
#include "app/scenes/MascotFace.h"

#include "app/theme/Art.h"
#include "engine/ui/LayoutGroup.h"

AvatarManager& MascotFace(Engine::SceneObject& column, float size) {
    Engine::Picture& face = Theme::ArtPicture(column, "mascot-friendly", Engine::Vec2(size));
    face.Object().Name = "Mascot";
    face.Object().AddComponent<Engine::LayoutElement>().PreferredSize = Engine::Vec2(size);
    auto& mascot = face.Object().AddComponent<AvatarManager>();
    mascot.Friendly = Theme::ArtSprite("mascot-friendly");
    mascot.Grinning = Theme::ArtSprite("mascot-grinning");
    mascot.Amazed = Theme::ArtSprite("mascot-amazed");
    return mascot;
}
