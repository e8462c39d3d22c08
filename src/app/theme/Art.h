#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Picture.h"

#include <string>
#include <string_view>

/// The game's drawings in `Assets/Art/`, kept sharp on the interface at any scale.
namespace Theme {

/// The drawing `Art/<name>.svg`, such as "icon-back", `pixels` across; its name is its resource.
Engine::Sprite ArtSprite(std::string_view name, int pixels = 96);

/// Draws the art sprite of the picture beside it anew whenever the pixel size its canvas shows it at changes, so
/// that whoever sets the sprite may take it at any size. Pictures that are not art are left alone.
class SharpArt : public Engine::Component {
private:
    void LateUpdate() override;
};

/// A picture of the art `name` that fits `size` points, keeping its proportions, tinted with `tint`.
Engine::Picture& ArtPicture(Engine::SceneObject& parent, std::string_view name, Engine::Vec2 size,
                            Engine::Color tint = {1, 1, 1, 1});

} // namespace Theme
