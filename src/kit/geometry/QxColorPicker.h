#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"

/// A palette of hues across and brightness up, shown on a plane, from which the pointer picks a colour.
///
/// The plane needs a quad collider, which reports where it was hit, and a mesh renderer, whose material shows the
/// palette. Without them it warns when it starts and stays inactive. Holding the primary button over the palette
/// raises `onMove` each frame (while it has listeners), pressing raises `onPress`, releasing raises `onRelease`;
/// a pick that misses the palette or hits its transparent margin raises nothing.
class QxColorPicker : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> planeForPicker;
    Engine::Ref<Engine::Camera> cameraForRayCast;
    /// The palette's side in pixels.
    int textureSize = 128;
    /// Colour steps between neighbouring hues; the palette has 6 * resolution rows.
    int resolution = 21;

    Engine::Signal<Engine::Color> onPress;
    Engine::Signal<Engine::Color> onMove;
    Engine::Signal<> onRelease;

    /// The colour of the last pick, transparent when it missed.
    Engine::Color lastPickedColor() const { return lastPicked; }
    /// None until the component starts with a plane that can show it.
    const Engine::TexturePtr& Texture() const { return mTexture; }
    /// The palette pixel at (x, y), rows counted from the bottom as the palette is painted.
    Engine::Color PaletteAt(int x, int y) const;

private:
    void Start() override;
    void Update() override;

    void CreateTexture();
    Engine::Color GetColor() const;
    void drawRect(Engine::Image& tex, int xpos, int ypos, int width, int height, Engine::Color color) const;

    Engine::Color lastPicked{0, 0, 0, 0};
    Engine::Image pixels;
    Engine::TexturePtr mTexture;
    bool mHasUsableTransform = true;
};
