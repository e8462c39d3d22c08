#pragma once

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/FakeGlyphs.h"

#include <string>

/// An engine with a 390 by 780 canvas on a screen of that many pixels, an event system and fake glyphs.
class InterfaceTest : public EngineTest {
protected:
    InterfaceTest() {
        Engine::Screen().Width = 390;
        Engine::Screen().Height = 780;
        Engine::SceneObject& root = Engine::Scene::Create("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        canvas->ReferenceSize = {390, 780};
        root.AddComponent<Engine::EventSystem>();
    }

    /// A child rectangle of `size` points, `position` from the middle of its parent to its own.
    static Engine::RectTransform& AddRect(Engine::SceneObject& parent, std::string name, Engine::Vec2 size,
                                          Engine::Vec2 position = Engine::Vec2(0)) {
        auto& rect = parent.AddChild(std::move(name)).AddComponent<Engine::RectTransform>();
        rect.SizeDelta = size;
        rect.AnchoredPosition = position;
        return rect;
    }

    /// A screen position, in pixels, of a point of the canvas in points from its middle.
    Engine::Vec2 At(Engine::Vec2 points) const {
        const Engine::Rect area = canvas->Area();
        return area.Min + area.Size / 2.0f + points * canvas->Scale();
    }

    void Press(Engine::Vec2 pixels) {
        Engine::Input::Inject(Engine::MouseMove{pixels});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
    }

    void MoveTo(Engine::Vec2 pixels) {
        Engine::Input::Inject(Engine::MouseMove{pixels});
        Frame();
    }

    void Release() {
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Frame();
    }

    void Tap(Engine::Vec2 pixels) {
        Press(pixels);
        Release();
    }

    /// Presses at `from`, moves to `to` in `steps` frames and lets go there.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 4) {
        Press(from);
        for (int step = 1; step <= steps; ++step) {
            MoveTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        }
        Release();
    }

    void Type(std::string text) {
        Engine::Input::Inject(Engine::TextTyped{std::move(text)});
        Frame();
    }

    /// Presses and lets go of `key`, with `modifier` held if one is given.
    void Stroke(Engine::Key key, std::optional<Engine::Key> modifier = std::nullopt) {
        if (modifier) {
            Engine::Input::Inject(Engine::KeyDown{*modifier});
        }
        Engine::Input::Inject(Engine::KeyDown{key});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{key});
        if (modifier) {
            Engine::Input::Inject(Engine::KeyUp{*modifier});
        }
        Frame();
    }

    FakeFonts fonts;
    Engine::Ref<Engine::Canvas> canvas;
};
