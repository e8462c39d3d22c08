/*
 * Loads vector art as sprites and redraws it at the pixel size at which the interface shows it.
 * ArtSprite stores the resource path as the sprite's name, and SharpArt later uses that name both
 * to recognise art and to load it again. ArtPicture joins the two on a new object.
 */
#include "app/theme/Art.h"

#include "engine/graphics/Pictures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Theme {
namespace {

constexpr std::string_view Folder = "Art/";

} // namespace

Engine::Sprite ArtSprite(std::string_view name, int pixels) {
    Engine::Sprite sprite;
    sprite.Name = fmt::format("{}{}.svg", Folder, name);
    // The height of 0 leaves the proportions to the drawing; SharpArt reads them back from the
    // texture.
    sprite.Texture = Engine::Pictures::Load(sprite.Name, pixels, 0);
    sprite.PixelsPerUnit = 1;
    return sprite;
}

void SharpArt::LateUpdate() {
    const Engine::Ref<Engine::Picture> picture = Object().GetComponent<Engine::Picture>();
    const Engine::Ref<Engine::RectTransform> rect = Object().GetComponent<Engine::RectTransform>();
    const Engine::Ref<Engine::Canvas> canvas = Object().GetComponentInParent<Engine::Canvas>();
    if (!picture || !rect || !canvas || !picture->Sprite.Texture || !picture->Sprite.Name.starts_with(Folder)) {
        return;
    }
    Engine::Sprite& sprite = picture->Sprite;
    const float aspect = static_cast<float>(sprite.Texture->Width()) / static_cast<float>(sprite.Texture->Height());
    const Engine::Vec2 room = rect->LocalRect().Size;
    // As the picture shows it: as large as fits, in its proportions.
    const float points = picture->PreservesAspect ? std::min(room.x, room.y * aspect) : room.x;
    // Not laid out yet: it keeps what it has until it knows its size.
    if (points < 1) {
        return;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(points * canvas->Scale())));
    // Compared with the texture itself rather than a remembered size, so a sprite that someone
    // else has just set is noticed too.
    if (pixels == sprite.Texture->Width()) {
        return;
    }
    sprite.Texture = Engine::Pictures::Load(sprite.Name, pixels, 0);
    sprite.Area = {};
    sprite.PixelsPerUnit = static_cast<float>(pixels) / std::max(points, 1e-3f);
}

Engine::Picture& ArtPicture(Engine::SceneObject& parent, std::string_view name, Engine::Vec2 size, Engine::Color tint) {
    Engine::SceneObject& object = parent.AddChild(std::string(name));
    object.AddComponent<Engine::RectTransform>().SizeDelta = size;
    auto& picture = object.AddComponent<Engine::Picture>();
    // The default size serves only until SharpArt knows the laid-out one.
    picture.Sprite = ArtSprite(name);
    picture.PreservesAspect = true;
    picture.Color = tint;
    // Lets a press reach what lies under the drawing, such as the button it decorates.
    picture.TakesPointer = false;
    object.AddComponent<SharpArt>();
    return picture;
}

} // namespace Theme
