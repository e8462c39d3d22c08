#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

class Label;

/// One line of text that the player types. The field draws the caret and the selection; `TextLabel` shows the text,
/// and is moved sideways to keep the caret in its parent's rectangle, which should cut it with a `RectClip`.
///
/// Keys: the arrows, Home and End move the caret, with Shift they select; Backspace and Delete remove a character
/// or the selection; Control with A, C, X and V select all and use the clipboard; Tab goes to the next field of the
/// canvas and Shift+Tab to the one before; Enter submits; Escape lets the keyboard go.
class InputField : public Graphic, public PressHandler, public DragHandler {
public:
    /// Shows the text literally; no wrap, no ellipsis.
    Ref<Label> TextLabel;
    /// Shown while the text is empty.
    Ref<Label> Placeholder;
    /// Shows each character as `Mask`, and keeps the text from the clipboard.
    bool IsPassword = false;
    std::string Mask = "\u2022";
    /// In characters; 0 for none.
    int CharacterLimit = 0;
    bool Interactable = true;
    Engine::Color CaretColor = Colors::White;
    Engine::Color SelectionColor{1, 1, 1, 0.25f};
    /// In points. The placeholder starts this far and a point more to the right, clear of the caret.
    float CaretWidth = 1;
    /// How long the caret shows, and then hides.
    float BlinkSeconds = 0.5f;

    Signal<const std::string&> Changed;
    Signal<const std::string&> Submitted;

    const std::string& Text() const { return text; }
    /// Cut to the limit, with the caret at the end; `Changed` is not told.
    void SetText(std::string_view newText);

    /// Byte offsets into the text: where the caret stands, and the other end of the selection.
    std::size_t Caret() const { return caret; }
    std::size_t Anchor() const { return anchor; }
    void Select(std::size_t from, std::size_t to);

    bool IsFocused() const;
    /// Takes the keyboard, with all of the text selected.
    void Focus();
    /// Whether a field on show has the keyboard: keys are then the player's typing, for nothing else to act on.
    static bool IsAnyFocused();

    void Prepare(float scale) override;
    void Draw(DrawList& list, const glm::mat3& toPixels, float alpha) override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent&) override {}
    void OnClick(const PointerEvent&) override {}
    void OnBeginDrag(const PointerEvent& event) override { OnDrag(event); }
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override {}

private:
    void Update() override;
    void LateUpdate() override;

    void HandleKeys();
    /// Puts `typed` in place of the selection, as far as the limit allows.
    void Insert(std::string_view typed);
    void Erase(std::size_t from, std::size_t to);
    void MoveCaret(std::size_t to, bool extends);
    void FocusNeighbour(int step);
    /// The caret offset nearest to a screen position.
    std::size_t OffsetAt(Vec2 position) const;
    /// Where the caret stands in the text shown, which differs from the text's when it is masked.
    std::size_t Shown(std::size_t offset) const;
    /// From the top left of the label to the screen; none without a label on a canvas.
    std::optional<glm::mat3> LabelToPixels() const;
    void Refresh();

    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
    /// Game time of the last edit or move, from which the caret blinks.
    double lastChange = 0;
    /// Focus that moves with a key in this frame must not take that key too.
    std::int64_t focusFrame = 0;
    /// How far the text is moved left, and how wide the part is that shows, in points.
    float scroll = 0;
    float visibleWidth = 0;
};

} // namespace Engine
