#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <string>

/// Placing the theme's widgets on a screen: the few ways screens are put together.
namespace Layout {

/// A rectangle of `size` whose point `anchor` of its parent, (0, 0) bottom left to (1, 1) top right, is also its
/// own pivot, moved by `offset` points.
Engine::RectTransform& Place(Engine::SceneObject& parent, std::string name, Engine::Vec2 anchor, Engine::Vec2 offset,
                             Engine::Vec2 size);

/// A band `height` points high along the top of its parent, `inset` points inside its top, left and right edges:
/// a screen's header, which spans the screen as its body does, however wide the window.
Engine::RectTransform& TopBar(Engine::SceneObject& parent, std::string name, float inset, float height);

/// Stretched over its parent, `inset` points inside its edges.
Engine::RectTransform& Fill(Engine::SceneObject& parent, std::string name, Engine::Padding inset = {});

/// Lines up the children of `object`, `spacing` points apart, in the middle across the line.
Engine::LayoutGroup& Row(Engine::SceneObject& object, float spacing);
Engine::LayoutGroup& Column(Engine::SceneObject& object, float spacing);

/// The object takes this share of the room its row or column leaves, with no length of its own along it.
void Share(Engine::SceneObject& object, float share = 1, Engine::LayoutDirection along = Engine::LayoutDirection::Row);

/// An empty child that only takes a share of the room.
Engine::SceneObject& Gap(Engine::SceneObject& parent, std::string name, float share = 1,
                         Engine::LayoutDirection along = Engine::LayoutDirection::Row);

} // namespace Layout
