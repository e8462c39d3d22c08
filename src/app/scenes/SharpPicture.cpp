/*
 * Matches the texture's resolution to the screen while the picture keeps its size in the world.
 * Each update works out the pixels needed and loads again only when that number differs from the
 * last one.
 */
#include "app/scenes/SharpPicture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/SpriteRenderer.h"

#include <cmath>

void SharpPicture::Update() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    const Engine::Ref<Engine::SpriteRenderer> renderer = Object().GetComponent<Engine::SpriteRenderer>();
    if (!camera || !renderer) {
        return;
    }
    // An orthographic camera shows twice its size from bottom to top: at 1080 pixels and size 5, a
    // unit takes 108 pixels.
    const float pixelsPerUnit = static_cast<float>(Engine::Screen().Height) / (2 * camera->OrthographicSize);
    const int pixels = std::max(1, static_cast<int>(std::lround(Size * pixelsPerUnit)));
    if (pixels != shownPixels) {
        shownPixels = pixels;
        renderer->Sprite.Texture = Engine::Pictures::Load(Picture, pixels, pixels);
        renderer->Sprite.Area = {};
        renderer->Sprite.PixelsPerUnit = static_cast<float>(pixels) / Size;
    }
}
