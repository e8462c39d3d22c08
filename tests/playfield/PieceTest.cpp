/*
 * Follows a single piece through `AnimateTo`, which updates its square at once and then lets
 * delay, move and growing or shrinking run over the coming frames. The starting state decides the
 * path: an inactive piece sent out jumps there without animation, a piece leaving shrinks and ends
 * inactive, and one coming back grows. The last test covers the lifted piece, whose preview offset
 * sits on the body until it is folded into the piece's own position.
 */
#include "playfield/Piece.h"

#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

class PieceView : public EngineTest {
protected:
    // Body, renderer and shadow are all in place before the first frame, so the piece finds them
    // when it starts.
    PieceView() {
        Engine::SceneObject& object = Engine::Scene::Create("piece");
        Engine::SceneObject& body = object.AddChild("body");
        piece = object.AddComponent<Piece>();
        piece->Renderer = body.AddComponent<Engine::SpriteRenderer>();
        object.AddChild("shadow");
        Frame();
    }

    Engine::Ref<Piece> piece;
};

} // namespace

TEST_F(PieceView, AnOutPieceSentOutAgainOnlyMovesItsSquare) {
    // An inactive piece has nothing to show, so square and position are set within the call itself
    // and no frame is needed before the checks.
    piece->Object().SetActive(false);
    piece->AnimateTo({3, 4}, {3, 4, 0}, true, 0, 0.2f);
    EXPECT_FALSE(piece->IsAnimating);
    EXPECT_EQ(piece->Pos, (Vector2i{3, 4}));
    EXPECT_EQ(piece->Object().Transform.Position(), Engine::Vec3(3, 4, 0));
    EXPECT_FALSE(piece->Object().IsActive());
}

TEST_F(PieceView, AShovedOutPieceMovesThenShrinksAwayAndEndsInactive) {
    piece->AnimateTo({0, -1}, {0, -1, 0}, true, 0.1f, 0.2f);
    EXPECT_TRUE(piece->IsAnimating);
    EXPECT_FALSE(piece->IsInGame);
    // The two times add up to 0.3 seconds and shrinking takes another 0.3, so the piece is still
    // busy at 0.4 and done at 0.8. Its square is already the new one.
    Frames(20, 0.02);
    EXPECT_TRUE(piece->IsAnimating) << "0.4 of 0.6 seconds";
    EXPECT_EQ(piece->Pos, (Vector2i{0, -1}));
    Frames(20, 0.02);
    EXPECT_FALSE(piece->IsAnimating);
    EXPECT_FALSE(piece->Object().IsActive());
    EXPECT_EQ(piece->Object().Transform.LocalScale, Engine::Vec3(0));
}

TEST_F(PieceView, APieceCaughtHalfGrownGrowsFromWhereItIsAndThenMoves) {
    // Growing must carry on from the present scale. Starting again from nothing would make the
    // piece jump, and 0.15 seconds in it could then be below 0.5.
    piece->Object().Transform.LocalScale = Engine::Vec3(0.5f);
    piece->AnimateTo({1, 0}, {1, 0, 0}, false, 0, 0);
    Frame(0.15);
    const float scale = piece->Object().Transform.LocalScale.x;
    EXPECT_GT(scale, 0.5f);
    EXPECT_LT(scale, 1);
    Frames(10, 0.05);
    EXPECT_EQ(piece->Object().Transform.LocalScale, Engine::Vec3(1));
    EXPECT_EQ(piece->Object().Transform.Position(), Engine::Vec3(1, 0, 0));
    EXPECT_FALSE(piece->IsAnimating);
}

TEST_F(PieceView, APieceBroughtBackAtOnceGrowsOnItsSquare) {
    piece->AnimateTo({-1, 2}, {-1, 2, 0}, true, 0, 0);
    Frames(10, 0.05);
    piece->AnimateTo({0, 2}, {0, 2, 0}, false, 0, 0);
    // The piece is already on its new square while it is still growing: coming back, it does not
    // slide over from where it went out.
    Frame(0.1);
    EXPECT_TRUE(piece->IsAnimating);
    EXPECT_EQ(piece->Object().Transform.Position(), Engine::Vec3(0, 2, 0));
    EXPECT_TRUE(piece->IsInGame);
}

TEST_F(PieceView, ShowsItsShadowWhileLiftedAndFoldsItsOffsetIntoItsPlace) {
    // Without smoothing the offset is fully applied after one frame, which makes the exact
    // positions below predictable.
    piece->IsPreviewSmooth = false;
    piece->isFlying = true;
    piece->PreviewOffset = {0.25f, 0, 0};
    Frame();
    EXPECT_TRUE(piece->Object().FindChild("shadow")->IsActive());
    // The offset of 0.25 passes from the body to the piece itself, so the picture stays where it
    // was while the body's own offset returns to zero.
    piece->ResetOffsetToWorldPos();
    EXPECT_EQ(piece->Object().Transform.Position(), Engine::Vec3(0.25f, 0, 0));
    EXPECT_EQ(piece->Renderer->Object().Transform.LocalPosition, Engine::Vec3(0));
}
