/*
 * Edits one line of UTF-8 text and shows it through a label. `caret` and `anchor` are byte offsets
 * into `text`, equal when nothing is selected, and the field has the keyboard while it is the
 * event system's selected component. `Update` turns keys into edits, `LateUpdate` passes the text
 * to the label and scrolls it to the caret, and `Draw` adds the selection and the caret. Typing,
 * pasting and deleting go through `Insert` and `Erase`, which emit `Changed`; `SetText` does not.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Clipboard.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr std::string_view Replacement = "\uFFFD";

/// The offset just after the character that starts at `at`.
std::size_t Next(std::string_view text, std::size_t at) {
    // Stopping at the end lets callers step on without a check of their own.
    if (at >= text.size()) {
        return text.size();
    }
    std::string_view rest = text.substr(at);
    Utf8::TakeCodePoint(rest);
    return text.size() - rest.size();
}

/// The start of the character that ends at `at`, or of the one `at` falls in.
std::size_t Previous(std::string_view text, std::size_t at) {
    // Scans from the start with `Next`, so both agree on where characters begin, even in malformed
    // text. In "aé", where é takes bytes 1 and 2, both 3 and 2 give 1; 0 stays 0.
    std::size_t start = 0;
    for (std::size_t next = 0; next < at && next < text.size(); next = Next(text, next)) {
        start = next;
    }
    return start;
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = Next(text, at)) {
        ++count;
    }
    return count;
}

/// The first `count` characters.
std::string_view Leading(std::string_view text, std::size_t count) {
    // Text with fewer characters than `count` comes back whole.
    std::size_t at = 0;
    while (count-- > 0 && at < text.size()) {
        at = Next(text, at);
    }
    return text.substr(0, at);
}

/// Well-formed, on one line and without control characters: breaks and tabs become spaces.
std::string Clean(std::string_view text) {
    // A carriage return is dropped like other control characters, so a Windows line break becomes
    // a single space.
    std::string clean;
    while (!text.empty()) {
        const std::string_view before = text;
        const char32_t code = Utf8::TakeCodePoint(text);
        const std::string_view bytes = before.substr(0, before.size() - text.size());
        if (code == '\n' || code == '\t') {
            clean += ' ';
        } else if (code == Utf8::Replacement) {
            // The source bytes may be malformed here, so the replacement character's own bytes are
            // written instead.
            clean += Replacement;
        } else if (code >= 0x20 && code != 0x7F) {
            clean += bytes;
        }
    }
    return clean;
}

bool IsHeld(Key left, Key right) {
    return Input::IsHeld(left) || Input::IsHeld(right);
}

} // namespace

void InputField::SetText(std::string_view newText) {
    const std::string clean = Clean(newText);
    // The limit counts characters, not bytes, so the cut never splits one.
    text = CharacterLimit > 0 ? std::string(Leading(clean, CharacterLimit)) : clean;
    caret = anchor = text.size();
    Refresh();
}

void InputField::Select(std::size_t from, std::size_t to) {
    // One step on and one back leaves an offset that starts a character where it is, while
    // `Previous` alone would move it: in "ab", 1 goes to 2 and back to 1.
    const auto snap = [&](std::size_t at) { return at >= text.size() ? text.size() : Previous(text, Next(text, at)); };
    anchor = snap(from);
    caret = snap(to);
    // Restarts the blink, so that the caret shows at once after a change.
    lastChange = Time::Now();
}

bool InputField::IsFocused() const {
    return EventSystem::Selected().Get() == this;
}

void InputField::Focus() {
    EventSystem::Select(*this);
    Select(0, text.size());
    // `Update` skips the keys on this frame. Otherwise the Tab that brought the focus here could
    // be handled again by this field and pass it on.
    focusFrame = Time::Frame();
}

// The selected component may be something other than a field, or a field since disabled or hidden,
// which must not count as typing.
bool InputField::IsAnyFocused() {
    const auto* field = dynamic_cast<const InputField*>(EventSystem::Selected().Get());
    return field && field->IsEnabled() && field->Object().IsActiveInHierarchy();
}

void InputField::Prepare(float) {
    Refresh();
}

void InputField::Draw(DrawList& list, const glm::mat3&, float alpha) {
    const std::optional<glm::mat3> toPixels = IsFocused() ? LabelToPixels() : std::nullopt;
    if (!toPixels) {
        return;
    }
    const TextLayout& layout = TextLabel->Layout();
    const auto stopAt = [&](std::size_t offset) {
        // Stops carry offsets into the text the label shows, hence `Shown`. Without a match, the
        // default stop is used.
        const auto found = std::ranges::find(layout.Carets, Shown(offset), &TextLayout::CaretStop::Offset);
        return found != layout.Carets.end() ? *found : TextLayout::CaretStop{};
    };
    const TextLayout::CaretStop at = stopAt(caret);
    if (caret != anchor) {
        const TextLayout::CaretStop other = stopAt(anchor);
        // Only what the text's parent shows: the rest of the line is scrolled away.
        const float from = std::max(std::min(at.Position.x, other.Position.x), scroll);
        const float to = std::min(std::max(at.Position.x, other.Position.x), scroll + visibleWidth);
        if (to > from) {
            AddQuad(list, *toPixels, {.Min = {from, at.Position.y}, .Size = {to - from, at.Height}},
                    PackPremultiplied(SelectionColor * Engine::Color{1, 1, 1, alpha}));
        }
    }
    // With `BlinkSeconds` at 0.5 the caret shows for the first half second after a change, hides
    // for the next, and so on.
    const bool isShown = std::fmod(Time::Now() - lastChange, 2.0 * BlinkSeconds) < BlinkSeconds;
    if (isShown && Interactable) {
        AddQuad(list, *toPixels, {.Min = at.Position, .Size = {CaretWidth, at.Height}},
                PackPremultiplied(CaretColor * Engine::Color{1, 1, 1, alpha}));
    }
}

void InputField::OnPointerDown(const PointerEvent& event) {
    if (!Interactable || !CanvasGroup::AllowsInteraction(Object())) {
        return;
    }
    // Asked before the selection below, after which the field would always count as focused. Shift
    // extends only a selection in a field that already had the keyboard.
    const bool extends = IsFocused() && IsHeld(Key::LeftShift, Key::RightShift);
    EventSystem::Select(*this);
    MoveCaret(OffsetAt(event.Position), extends);
}

void InputField::OnDrag(const PointerEvent& event) {
    if (IsFocused()) {
        // Extends from the anchor that the press set.
        MoveCaret(OffsetAt(event.Position), true);
    }
}

void InputField::Update() {
    if (!IsFocused()) {
        return;
    }
    // A field that stops being interactable while focused gives the keyboard up.
    if (!Interactable || !CanvasGroup::AllowsInteraction(Object())) {
        EventSystem::Select(nullptr);
        return;
    }
    if (focusFrame != Time::Frame()) {
        HandleKeys();
    }
    if (BlinkSeconds > 0) {
        // The caret shows or hides at the next whole blink after the last change.
        const double blinks = std::floor((Time::Now() - lastChange) / BlinkSeconds) + 1;
        // After a change at 10.0 with blinks of 0.5, at 10.7 the count is floor(1.4) + 1 = 2, so
        // the wake is at 11.0.
        MainLoop::WakeAt(lastChange + blinks * BlinkSeconds);
    }
}

void InputField::LateUpdate() {
    // The label must hold this frame's text before its caret stops are read.
    Refresh();
    if (!TextLabel) {
        return;
    }
    // Keeps the caret in view, and no more of the view empty than must be.
    const Ref<RectTransform> rect = TextLabel->Object().GetComponent<RectTransform>();
    const Ref<SceneObject> parent = TextLabel->Object().Parent();
    const Ref<RectTransform> area = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rect || !area) {
        return;
    }
    // `Draw` uses this width to cut the selection to what the parent shows.
    visibleWidth = area->LocalRect().Size.x;
    const TextLayout& layout = TextLabel->Layout();
    const auto stop = std::ranges::find(layout.Carets, Shown(caret), &TextLayout::CaretStop::Offset);
    const float caretX = stop != layout.Carets.end() ? stop->Position.x : 0;
    // Moves only as far as the caret requires: in a view 100 wide, with a caret 2 wide at 150, a
    // scroll of 0 becomes 52, and one of 80 stays.
    scroll = std::clamp(scroll, caretX + CaretWidth - visibleWidth, caretX);
    // Then pulls the text back if space was left after its end, as happens after deleting. Text
    // that fits the view gives an upper bound of 0 and does not scroll.
    scroll = std::clamp(scroll, 0.0f, std::max(layout.Size.x + CaretWidth - visibleWidth, 0.0f));
    rect->AnchoredPosition.x = -scroll;
}

void InputField::HandleKeys() {
    const bool shift = IsHeld(Key::LeftShift, Key::RightShift);
    const bool control = IsHeld(Key::LeftControl, Key::RightControl);
    // The caret may stand on either side of the anchor; these put the selection in order.
    const std::size_t from = std::min(caret, anchor);
    const std::size_t to = std::max(caret, anchor);

    if (!Input::TypedText().empty() && !control) {
        Insert(Input::TypedText());
    }
    if (Input::WentDown(Key::Backspace)) {
        // Without a selection `to` is the caret, so this removes the character before it. At the
        // start both offsets are 0 and `Erase` does nothing.
        Erase(from != to ? from : Previous(text, caret), to);
    }
    if (Input::WentDown(Key::Delete)) {
        Erase(from, from != to ? to : Next(text, caret));
    }
    if (Input::WentDown(Key::LeftArrow)) {
        // Without Shift, an arrow first collapses a selection to the edge on its side instead of
        // moving past it.
        MoveCaret(from != to && !shift ? from : Previous(text, caret), shift);
    }
    if (Input::WentDown(Key::RightArrow)) {
        MoveCaret(from != to && !shift ? to : Next(text, caret), shift);
    }
    if (Input::WentDown(Key::Home) || Input::WentDown(Key::UpArrow)) {
        MoveCaret(0, shift);
    }
    if (Input::WentDown(Key::End) || Input::WentDown(Key::DownArrow)) {
        MoveCaret(text.size(), shift);
    }
    if (control && Input::WentDown(Key::A)) {
        Select(0, text.size());
    }
    // A password is neither copied nor cut, so it does not reach the clipboard.
    if (control && (Input::WentDown(Key::C) || Input::WentDown(Key::X)) && !IsPassword && from != to) {
        Clipboard::Set(text.substr(from, to - from));
        if (Input::WentDown(Key::X)) {
            Erase(from, to);
        }
    }
    if (control && Input::WentDown(Key::V)) {
        // Pasted text passes the same cleaning and limit as typed text.
        Insert(Clipboard::Get());
    }
    if (Input::WentDown(Key::Escape)) {
        EventSystem::Select(nullptr);
    }
    if (Input::WentDown(Key::Tab)) {
        FocusNeighbour(shift ? -1 : 1);
    }
    if (Input::WentDown(Key::Return)) {
        // The text and the focus stay as they are; what follows is up to the listeners.
        Submitted.Emit(text);
    }
}

void InputField::Insert(std::string_view typed) {
    std::string added = Clean(typed);
    const std::size_t from = std::min(caret, anchor);
    const std::size_t to = std::max(caret, anchor);
    if (CharacterLimit > 0) {
        // Characters about to be replaced do not count against the limit: with a limit of 10, 10
        // characters and 3 of them selected, 7 are kept and there is room for 3.
        const std::size_t kept = Characters(text) - Characters(std::string_view(text).substr(from, to - from));
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // longer than the limit.
        const std::size_t room = kept < static_cast<std::size_t>(CharacterLimit) ? CharacterLimit - kept : 0;
        added = std::string(Leading(added, room));
    }
    if (added.empty() && from == to) {
        return;
    }
    text.replace(from, to - from, added);
    caret = anchor = from + added.size();
    lastChange = Time::Now();
    // Emitted last, when the text and caret agree again, so that listeners see a finished edit.
    Changed.Emit(text);
}

void InputField::Erase(std::size_t from, std::size_t to) {
    // Covers Backspace at the start and Delete at the end, which announce no change.
    if (from >= to) {
        return;
    }
    text.erase(from, to - from);
    caret = anchor = from;
    lastChange = Time::Now();
    Changed.Emit(text);
}

void InputField::MoveCaret(std::size_t to, bool extends) {
    // Only clamps to the length: callers pass an offset that starts a character.
    caret = std::min(to, text.size());
    if (!extends) {
        anchor = caret;
    }
    lastChange = Time::Now();
}

void InputField::FocusNeighbour(int step) {
    const Ref<Canvas> canvas = Object().GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    std::vector<Ref<InputField>> fields = canvas->Object().GetComponentsInChildren<InputField>();
    // Fields that could not take the keyboard are passed over.
    std::erase_if(fields, [](const Ref<InputField>& field) {
        return !field->IsEnabled() || !field->Interactable || !CanvasGroup::AllowsInteraction(field->Object());
    });
    const auto self = std::ranges::find(fields, Ref<InputField>(this));
    if (self == fields.end() || fields.size() < 2) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    // Adding `count` keeps the remainder from going negative: of 3 fields, a step of -1 from the
    // first gives (0 - 1 + 3) % 3 = 2, the last.
    const std::ptrdiff_t next = ((self - fields.begin()) + step % count + count) % count;
    fields[next]->Focus();
}

std::size_t InputField::OffsetAt(Vec2 position) const {
    const std::optional<glm::mat3> toPixels = LabelToPixels();
    if (!toPixels) {
        return text.size();
    }
    const TextLayout& layout = TextLabel->Layout();
    const Vec2 local(glm::inverse(*toPixels) * glm::vec3(position, 1));
    // The nearest line first, then the nearest stop on it.
    const auto distance = [&](const TextLayout::CaretStop& stop) {
        const float middle = stop.Position.y + stop.Height / 2;
        // Pairs compare their first part first. Within a line's height that part is 0 for its
        // stops, so the horizontal distance decides between them.
        return std::pair(std::abs(local.y - middle) > stop.Height / 2 ? std::abs(local.y - middle) : 0.0f,
                         std::abs(local.x - stop.Position.x));
    };
    const auto nearest = std::ranges::min_element(layout.Carets, {}, distance);
    if (nearest == layout.Carets.end()) {
        return text.size();
    }
    if (!IsPassword) {
        return std::min(nearest->Offset, text.size());
    }
    // Undoes `Shown`: with a mask of 3 bytes, offset 6 means 2 characters, and the result is the
    // length of the text's first 2 characters in bytes. The lower bound of 1 avoids dividing by
    // zero when the mask is empty.
    return Leading(text, nearest->Offset / std::max<std::size_t>(Mask.size(), 1)).size();
}

std::size_t InputField::Shown(std::size_t offset) const {
    // For "aé", offset 3 is 2 characters, so a 3-byte mask gives 6.
    return IsPassword ? Characters(std::string_view(text).substr(0, offset)) * Mask.size() : offset;
}

std::optional<glm::mat3> InputField::LabelToPixels() const {
    const Ref<Canvas> canvas = Object().GetComponentInParent<Canvas>();
    if (!TextLabel || !canvas) {
        return std::nullopt;
    }
    const Rect box = TextLabel->LocalRect();
    // Caret stops are measured from the top left corner of the label's box, so the matrix first
    // shifts by that corner.
    return canvas->ToPixels(TextLabel->Object()) * glm::mat3(1, 0, 0, 0, 1, 0, box.Min.x, box.Max().y, 1);
}

void InputField::Refresh() {
    if (TextLabel) {
        // Set on each refresh so that the label shows the text as it is, on one line; caret stops
        // are matched to `text` by byte offset.
        TextLabel->IsRich = false;
        TextLabel->Wrap = false;
        TextLabel->Ellipsis = false;
        if (IsPassword) {
            std::string masked;
            // One mask for each character, not each byte, as `Shown` and `OffsetAt` assume.
            for (std::size_t i = Characters(text); i > 0; --i) {
                masked += Mask;
            }
            TextLabel->Text = std::move(masked);
        } else {
            TextLabel->Text = text;
        }
    }
    if (Placeholder) {
        Placeholder->Object().SetActive(text.empty());
        // The caret of an empty field stands where the text starts.
        if (const Ref<RectTransform> place = Placeholder->Object().GetComponent<RectTransform>()) {
            place->AnchoredPosition.x = CaretWidth + 1;
        }
    }
}

} // namespace Engine
