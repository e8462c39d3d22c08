#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/graphics/SpriteRenderer.h"
#include "rules/Vector2i.h"

#include <vector>

/// The view of one piece on the board, and its shove animation. It knows no rules: the game loop sets its fields.
class Piece : public Engine::Component {
public:
    /// Chooses the colour.
    bool IsPlayer0 = true;
    /// The square it stands for. An animation changes it only when it ends.
    Vector2i Pos;
    /// The rules' view: a piece out of the game stands on no square, even while something else shows it.
    bool IsInGame = true;
    Engine::Color ColorPlayer0;
    Engine::Color ColorPlayer1;
    /// The child that draws the piece; its local position carries the visual offset.
    Engine::Ref<Engine::SpriteRenderer> Renderer;
    bool IsPreviewSmooth = true;
    /// Where `Renderer` heads for, relative to the piece, while a drag is previewed.
    Engine::Vec3 PreviewOffset{0};
    float PreviewSmoothTime = 0.2f;
    /// Lifted by a drag: shows the shadow.
    bool isFlying = false;
    /// True while an animation runs; the game loop waits for all to end.
    bool IsAnimating = false;

    /// Stops whatever the piece does and takes it to a square, into the game or out of it, after `initialWait`.
    void AnimateTo(Vector2i pos, Engine::Vec3 worldPos, bool isOut, float initialWait, float duration);
    /// Stops the animation where it stands, without finishing it.
    void StopAnimation();
    /// Folds the visual offset into the piece's position, so that a move starts where the player sees the piece.
    void ResetOffsetToWorldPos();

private:
    void OnCreated() override;
    void Start() override { Update(); }
    void Update() override;

    Engine::Routine CoAnimateTo(Vector2i pos, Engine::Vec3 worldPos, bool wasOut, bool isOut, float initialWait,
                                float duration);

    Engine::Ref<Engine::SceneObject> shadow;
    Engine::Vec3 previewVel{0};
    std::vector<Engine::Tween> tweens;
};
