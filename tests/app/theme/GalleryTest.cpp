/*
 * Loads the gallery scene with blank pictures and fake fonts, then checks what it draws at several
 * screen sizes and how its fields take typing. Input is only injected into a queue, so a frame has
 * to run before its effect can be checked.
 */
#include "app/theme/Gallery.h"

#include "app/theme/Palette.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/RenderPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "support/BlankPictures.h"
#include "support/EngineTest.h"
#include "support/FakeGlyphs.h"

using namespace Engine;

namespace {

class Gallery : public EngineTest {
protected:
    Gallery() {
        Pictures::Use(std::make_shared<BlankPictures>());
        Theme::Gallery::Register();
        Scene::Load(Theme::Gallery::SceneName);
    }

    // As a member it exists before the constructor's body loads the scene.
    FakeFonts fonts;
};

} // namespace

TEST_F(Gallery, DrawsOnEveryScreenFromASmallPhoneToALandscapeTablet) {
    for (const Vec2 size : {Vec2(390, 780), Vec2(780, 1560), Vec2(1170, 2532), Vec2(320, 568), Vec2(2048, 1536)}) {
        Screen().Width = static_cast<int>(size.x);
        Screen().Height = static_cast<int>(size.y);
        Frame();
        const DrawList& list = Graphics::Render();
        EXPECT_GT(list.Commands().size(), 3) << size.x;
        // The ground covers the whole screen, whatever part of it the widgets take.
        EXPECT_LT(glm::distance(list.Vertices()[0].Position, Vec2(0)), 0.01f);
        // Holds only while the ground is drawn first: vertices 0 and 2 are then opposite corners
        // of its quad.
        EXPECT_LT(glm::distance(list.Vertices()[2].Position, size), 0.01f);
    }
    // The card's corners were drawn anew for the last screen's scale.
    const Ref<Picture> card = Scene::Find<Canvas>()->Object().FindChild("Page/Card")->GetComponent<Picture>();
    // 1536 is the height of the last size in the loop above, so the two must change together.
    EXPECT_FLOAT_EQ(card->Sprite.PixelsPerUnit, 1536 / Theme::LeastHeight);
}

TEST_F(Gallery, TakesTypingInItsFields) {
    const auto fields = Scene::Find<Canvas>()->Object().GetComponentsInChildren<InputField>();
    ASSERT_EQ(fields.size(), 2);
    fields[0]->Focus();
    Input::Inject(TextTyped{"Mira"});
    Input::Inject(KeyDown{Key::Tab});
    // Handles the text and the Tab first, so that "secret" goes to the second field.
    Frame();
    Input::Inject(TextTyped{"secret"});
    Frames(2);
    EXPECT_EQ(fields[0]->Text(), "Mira");
    EXPECT_EQ(fields[1]->TextLabel->Text, "••••••");
}
