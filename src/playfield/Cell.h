#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/graphics/SpriteRenderer.h"
#include "rules/Vector2i.h"

#include <string>

/// The view of one square. The game loop sets its fields; a template may leave out any of the optional parts.
class Cell : public Engine::Component {
public:
    Vector2i Pos;
    bool IsFinish0 = false;
    bool IsFinish1 = false;
    /// Set for the game loop's sake; the view does not read it.
    bool IsBlocked = false;
    /// The debug label, optional: its `TextRenderer`, if it has one, shows the text.
    Engine::Ref<Engine::SceneObject> Text;
    /// Tinted by the square's kind, optional.
    Engine::Ref<Engine::SpriteRenderer> Renderer;
    /// Shown while the square is the target of a drag, optional.
    Engine::Ref<Engine::SceneObject> Marked;
    Engine::Color ColorNormal;
    Engine::Color ColorFinish0;
    Engine::Color ColorFinish1;
    /// The finish mark, optional: shown on finish squares only, every picture in it in the colour of their side.
    Engine::Ref<Engine::SceneObject> FinishMark;
    Engine::Color MarkColorFinish0;
    Engine::Color MarkColorFinish1;
    /// The target of the drag.
    bool IsMarked = false;

    /// An empty text hides the label.
    void SetText(const std::string& text);
    const std::string& GetText() const { return text; }

private:
    void Start() override { Update(); }
    void Update() override;

    std::string text;
    /// What the finish mark last showed: 0 none, 1 or 2 the side; -1 before the first frame.
    int shownFinish = -1;
};
