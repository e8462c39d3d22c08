/*
 * Fills the rows of a counter table that changes at once, and supplies the sprite choice and count
 * text that the animated table uses too.
 */
#include "playfield/UIPiecesTable.h"

#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"

#include <fmt/format.h>

const Engine::Sprite& PiecesIcon::SpriteOf(Type type, const Engine::Sprite& full, const Engine::Sprite& empty,
                                           const Engine::Sprite& crossed) {
    switch (type) {
    case Type::Empty:
        return empty;
    case Type::Crossed:
        return crossed;
    case Type::Full:
        break;
    }
    // `Full` leaves the switch and lands here, so a value outside the enum also gets a sprite.
    return full;
}

std::string PiecesIcon::TimesText(int times) {
    return fmt::format("x{}", times);
}

UIPiecesTable::RowPromise UIPiecesTable::SetContent(int idx, const Entry& entry, Engine::SceneObject& contentEntry) {
    (void)idx;
    const Engine::Ref<Engine::Picture> image = contentEntry.GetComponent<Engine::Picture>();
    if (image) {
        image->Color = entry.Color;
    }
    if (contentEntry.ChildCount() > 0) {
        Engine::SceneObject& text = contentEntry.Child(0);
        // A count of 0 hides the child, while 1 still shows "x1"; the animated table writes a text
        // only from 2 on.
        text.SetActive(entry.Times > 0);
        if (const Engine::Ref<Engine::Label> label = text.GetComponent<Engine::Label>()) {
            label->Text = PiecesIcon::TimesText(entry.Times);
        }
    }
    if (image) {
        image->Sprite = PiecesIcon::SpriteOf(entry.Type, SpriteFull, SpriteEmpty, SpriteCrossed);
    }
    return std::nullopt;
}
