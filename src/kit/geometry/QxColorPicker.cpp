/*
 * Paints a palette into an image, shows it on a plane, and reads colours back from that image
 * under the pointer. `Start` checks the plane and builds the palette once; `Update` then turns
 * mouse input into picks through `GetColor` and raises the signals. The image stays in `pixels`
 * because picks read it and not the texture. Transparent doubles as the mark of a miss, so it is
 * stored as the last pick but not sent to listeners.
 */
#include "kit/geometry/QxColorPicker.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Physics.h"
#include "kit/QxMathHelper.h"

#include <algorithm>
#include <array>

namespace {

using Engine::Color;

constexpr Color Transparent{0, 0, 0, 0};

Color Lerp(Color a, Color b, float t) {
    // The limit matters to `CreateTexture`, which relies on factors beyond 1 giving exactly `b`.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

} // namespace

Color QxColorPicker::PaletteAt(int x, int y) const {
    // Turns a row counted from the bottom into an image row: in a palette 128 high, y = 0 reads
    // row 127.
    return pixels.At(x, pixels.Height - 1 - y);
}

void QxColorPicker::Start() {
    if (!planeForPicker) {
        Engine::Log::Warning("No transform applied!");
        mHasUsableTransform = false;
        return;
    }
    // Does not return yet, so that a missing renderer is reported in the same run.
    if (!planeForPicker->GetComponent<Engine::Collider>()) {
        Engine::Log::Warning("No collider found!");
        mHasUsableTransform = false;
    }
    const Engine::Ref<Engine::MeshRenderer> renderer = planeForPicker->GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        Engine::Log::Warning("No renderer found!");
        mHasUsableTransform = false;
        return;
    }
    if (mHasUsableTransform) {
        CreateTexture();
    }
    // Without a collider no palette was built, and the material is given the empty texture.
    renderer->Material.Texture = mTexture;
}

void QxColorPicker::CreateTexture() {
    // A negative size becomes an empty image, which `GetColor` answers with transparent.
    const int size = std::max(textureSize, 0);
    pixels = Engine::Image(size, size, Transparent);
    const int rows = 6 * resolution;
    if (rows >= 1) {
        // Rounded down to whole pixels: 128 / 126 gives 1, which leaves a transparent margin. A
        // `textureSize` below the number of rows gives 0, and then nothing is painted.
        const int cell = static_cast<int>(static_cast<float>(textureSize) / static_cast<float>(rows));
        for (int i = 0; i < rows; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rows);
            for (int j = 0; j < resolution; ++j) {
                const float f = static_cast<float>(j) / static_cast<float>(resolution);
                // Six stretches of the colour circle: red to yellow, green, cyan, blue, magenta
                // and back to red. Each stretch ends where the next begins. With a resolution of
                // 21, k = 1 and j = 7 give f = 1/3 and the colour (2/3, 1, 0) in column 28.
                const std::array<Color, 6> hues = {Color{1, f, 0},     Color{1 - f, 1, 0}, Color{0, 1, f},
                                                   Color{0, 1 - f, 1}, Color{f, 0, 1},     Color{1, 0, 1 - f}};
                for (int k = 0; k < 6; ++k) {
                    Color color = hues[k];
                    // The upper half fades from the pure hue to black: at t = 0.75 the colour is
                    // half black.
                    if (static_cast<float>(i) > static_cast<float>(rows) * 0.5f) {
                        color = Lerp(color, Color{0, 0, 0, 1}, QxMathHelper::MapIntoRange(t, 0.5f, 1.0f, 0.0f, 1.0f));
                    }
                    // The lower half fades from white at t = 0 to the pure hue at t = 0.5. Above
                    // that the factor is held at 1, so the darkened colour passes through
                    // unchanged.
                    color = Lerp(Engine::Colors::White, color, QxMathHelper::MapIntoRange(t, 0.0f, 0.5f, 0.0f, 1.0f));
                    drawRect(pixels, (resolution * k + j) * cell, i * cell - 1, cell, cell, color);
                }
            }
        }
    }
    mTexture = Engine::Texture::Make(pixels, "QxColorPicker");
}

void QxColorPicker::drawRect(Engine::Image& tex, int xpos, int ypos, int width, int height, Color color) const {
    for (int a = 0; a < width; ++a) {
        for (int b = 0; b < height; ++b) {
            const int x = xpos + a;
            const int y = ypos + b;
            // Clipping is needed: the first row of cells starts at y = -1, so its lowest pixels
            // fall outside the image.
            if (x >= 0 && x < tex.Width && y >= 0 && y < tex.Height) {
                // The palette is painted from the bottom up; the image's rows run from the top.
                tex.Set(x, tex.Height - 1 - y, color);
            }
        }
    }
}

Color QxColorPicker::GetColor() const {
    if (!cameraForRayCast || !planeForPicker || pixels.IsEmpty()) {
        return Transparent;
    }
    const Engine::Ray ray = cameraForRayCast->ScreenPointToRay(Engine::Input::MousePosition());
    const auto hit = Engine::Physics::Raycast(ray);
    // The hit must be on the plane's own collider; a hit on another object counts as a miss.
    if (!hit || hit->Collider.Get() != planeForPicker->GetComponent<Engine::Collider>().Get()) {
        return Transparent;
    }
    // The far edges of the quad give a coordinate of exactly 1, which belongs to the last pixel.
    const int x =
        std::clamp(static_cast<int>(hit->TextureCoord.x * static_cast<float>(textureSize)), 0, pixels.Width - 1);
    const int y =
        std::clamp(static_cast<int>(hit->TextureCoord.y * static_cast<float>(textureSize)), 0, pixels.Height - 1);
    // Here y is an image row, counted from the top, unlike the y of `PaletteAt`.
    return pixels.At(x, y);
}

void QxColorPicker::Update() {
    if (!mHasUsableTransform) {
        return;
    }
    // Without a listener for `onMove` no pick is made while dragging, so `lastPickedColor` keeps
    // its earlier value.
    if (Engine::Input::IsHeld(Engine::Key::Mouse0) && onMove.HasListeners()) {
        const Color picked = GetColor();
        lastPicked = picked;
        if (picked != Transparent) {
            onMove.Emit(picked);
        }
    }
    if (Engine::Input::WentDown(Engine::Key::Mouse0)) {
        // Picks even without listeners, so that code polling `lastPickedColor` sees each press.
        const Color picked = GetColor();
        lastPicked = picked;
        if (onPress.HasListeners() && picked != Transparent) {
            onPress.Emit(picked);
        }
    }
    // Raised wherever the pointer is, so a drag that ends off the palette is still closed.
    if (Engine::Input::WentUp(Engine::Key::Mouse0) && onRelease.HasListeners()) {
        onRelease.Emit();
    }
}
