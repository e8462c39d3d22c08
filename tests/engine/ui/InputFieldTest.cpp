/*
 * Drives text fields with simulated taps, drags and key strokes, then checks their text, caret,
 * selection, focus and use of the clipboard. The fixture builds a field from rectangles, a clip
 * and two labels, and counts the changes it reports. Fixed character widths let a test turn a
 * caret stop into a screen point and press there. The tests tap a field before they type, because
 * keys reach the field that holds the focus.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Clipboard.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "support/InterfaceTest.h"

using namespace Engine;

namespace {

class InputFields : public InterfaceTest {
protected:
    InputFields() : field(AddField({0, 0})) {}

    /// A field of 200 by 40 points whose text starts 10 points in from its left edge, at 8 points a character.
    InputField& AddField(Vec2 position) {
        SceneObject& object = AddRect(canvas->Object(), "field", {200, 40}, position).Object();
        object.AddComponent<Picture>();
        auto& added = object.AddComponent<InputField>();
        // Stretched over the field but 20 points narrower: 200 - 20 = 180, centred, so the text
        // area runs from x = -90 to 90.
        RectTransform& area = AddRect(object, "area", {-20, 0});
        area.AnchorMin = Vec2(0);
        area.AnchorMax = Vec2(1);
        area.Object().AddComponent<RectClip>();
        for (const char* name : {"text", "placeholder"}) {
            RectTransform& rect = AddRect(area.Object(), name, Vec2(0));
            rect.AnchorMin = Vec2(0);
            rect.AnchorMax = Vec2(1);
            (std::string_view(name) == "text" ? added.TextLabel : added.Placeholder) =
                rect.Object().AddComponent<Label>();
        }
        changes.push_back(added.Changed.Connect([this](const std::string&) { ++changed; }));
        return added;
    }

    /// The screen position of the caret stop before the character at `index`.
    Vec2 BeforeCharacter(int index) const { return At({-90 + 8 * index, 0}); }

    // The counter and the connections stand before `field` because members are initialised in
    // order of declaration, and the AddField call that initialises `field` already pushes into
    // `changes`.
    int changed = 0;
    std::vector<Connection> changes;
    InputField& field;
};

} // namespace

TEST_F(InputFields, TypeAndEraseWholeCharacters) {
    Tap(At({0, 0}));
    EXPECT_TRUE(field.IsFocused());
    Type("Zoë");
    Type("日本");
    Stroke(Key::Backspace);
    EXPECT_EQ(field.Text(), "Zoë日");
    // The caret counts characters, not bytes: two strokes take it from 4 to 2, between "o" and
    // "ë". Backspace then removes the "o" and Delete the two-byte "ë".
    Stroke(Key::LeftArrow);
    Stroke(Key::LeftArrow);
    Stroke(Key::Backspace);
    Stroke(Key::Delete);
    EXPECT_EQ(field.Text(), "Z日");
    EXPECT_EQ(field.Caret(), 1);
    // The byte that is not valid UTF-8 becomes U+FFFD, and the tab and the line break become
    // spaces.
    Type("\xFF\tx\n");
    EXPECT_EQ(field.Text(), "Z\uFFFD x 日");
    // Three calls of Type and three erasing strokes: a call counts once however many characters it
    // brings, and moving the caret does not count.
    EXPECT_EQ(changed, 6);
    EXPECT_EQ(field.TextLabel->Text, field.Text());
}

TEST_F(InputFields, SelectWithShiftOrADragAndUseTheClipboard) {
    field.SetText("hello world");
    Tap(At({0, 0}));
    Stroke(Key::Home);
    for (int i = 0; i < 5; ++i) {
        Stroke(Key::RightArrow, Key::LeftShift);
    }
    Stroke(Key::C, Key::LeftControl);
    EXPECT_EQ(Clipboard::Get(), "hello");
    // End drops the selection, so the paste adds to the text instead of replacing "hello".
    Stroke(Key::End);
    Stroke(Key::V, Key::RightControl);
    EXPECT_EQ(field.Text(), "hello worldhello");

    Drag(BeforeCharacter(6), BeforeCharacter(11));
    EXPECT_EQ(field.Anchor(), 6);
    EXPECT_EQ(field.Caret(), 11);
    // The pair \r\n becomes one space, not two.
    Clipboard::Set("there\r\nnow");
    Stroke(Key::V, Key::LeftControl);
    EXPECT_EQ(field.Text(), "hello there nowhello");

    Stroke(Key::A, Key::LeftControl);
    Stroke(Key::X, Key::LeftControl);
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(Clipboard::Get(), "hello there nowhello");
}

TEST_F(InputFields, PutTheCaretWhereThePointerPresses) {
    field.SetText("abcdef");
    // 3 points into a character of 8, so stop 2 is nearer than stop 3.
    Tap(BeforeCharacter(2) + Vec2(3, 0));
    EXPECT_EQ(field.Caret(), 2);
    // Beyond the text area, which ends at 90, but still on the field, which ends at 100.
    Tap(At({95, 0}));
    EXPECT_EQ(field.Caret(), 6);
}

TEST_F(InputFields, MaskPasswordsAndKeepThemOffTheClipboard) {
    field.IsPassword = true;
    Clipboard::Set("before");
    Tap(At({0, 0}));
    Type("sé<b>");
    EXPECT_EQ(field.TextLabel->Text, "•••••");
    EXPECT_FALSE(field.TextLabel->IsRich);
    Tap(BeforeCharacter(2));
    EXPECT_EQ(field.Caret(), 3);
    Stroke(Key::A, Key::LeftControl);
    Stroke(Key::C, Key::LeftControl);
    EXPECT_EQ(Clipboard::Get(), "before");
}

TEST_F(InputFields, KeepToTheCharacterLimit) {
    field.CharacterLimit = 3;
    Tap(At({0, 0}));
    Type("ab");
    // One place is left, so "ç" goes in and "de" is dropped. The limit counts characters: "abç" is
    // four bytes long.
    Type("çde");
    EXPECT_EQ(field.Text(), "abç");
    // The selected "ç" gives up its place, which leaves room for the "x" alone.
    Stroke(Key::LeftArrow, Key::LeftShift);
    Type("xyz");
    EXPECT_EQ(field.Text(), "abx");
}

TEST_F(InputFields, TabToTheNextFieldSubmitWithEnterAndLetGoOnAPressElsewhere) {
    InputField& second = AddField({0, -60});
    std::string submitted;
    const Connection listening = second.Submitted.Connect([&](const std::string& text) { submitted = text; });
    Frame();
    EXPECT_TRUE(second.Placeholder->Object().IsActive());

    Tap(At({0, 0}));
    Stroke(Key::Tab);
    EXPECT_TRUE(second.IsFocused());
    Type("Mira");
    EXPECT_FALSE(second.Placeholder->Object().IsActive());
    Stroke(Key::Return);
    EXPECT_EQ(submitted, "Mira");
    // Tab wraps round from the last field to the first, and with Shift from the first to the last.
    Stroke(Key::Tab);
    EXPECT_TRUE(field.IsFocused());
    Stroke(Key::Tab, Key::LeftShift);
    EXPECT_TRUE(second.IsFocused());

    // The fields lie between y = -80 and 20, so this press hits neither of them.
    Tap(At({0, 200}));
    EXPECT_FALSE(second.IsFocused() || field.IsFocused());
    Type("lost");
    EXPECT_EQ(second.Text(), "Mira");
}

TEST_F(InputFields, ThePlaceholderStartsClearOfTheCaretAndOnlyAFieldOnShowHoldsTheKeyboard) {
    field.CaretWidth = 2;
    Frame();
    const auto left = [](const Ref<Label>& label) {
        return label->Object().GetComponent<RectTransform>()->AnchoredPosition.x;
    };
    EXPECT_GE(left(field.Placeholder), left(field.TextLabel) + field.CaretWidth + 1);

    EXPECT_FALSE(InputField::IsAnyFocused());
    Tap(At({0, 0}));
    EXPECT_TRUE(InputField::IsAnyFocused());
    // No frame runs before the next check, so the focus must be gone as soon as the field is
    // inactive.
    field.Object().SetActive(false);
    EXPECT_FALSE(InputField::IsAnyFocused()) << "a field that has gone with its screen types nothing";
}
