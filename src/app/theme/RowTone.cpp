/*
 * Turns a row's tone into colours, font weights, an outline and a corner radius, and writes them
 * onto whichever parts the row has. Rows are recycled, so a part that is there gets its values for
 * the plain tones too, and no earlier tone shows through. For the corners only numbers change
 * here; RoundedCorners draws the new sprite in its next LateUpdate.
 */
#include "app/theme/RowTone.h"

#include "app/theme/Palette.h"
#include "app/theme/Shapes.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Theme {

// For an offer this colours the outline, since a stroked card draws only its ring; for an urgent
// row it fills the whole card.
Engine::Color CardColor(RowTone tone) {
    switch (tone) {
    case RowTone::Offer:
    case RowTone::Urgent:
        return Colors::Square;
    default:
        return Colors::Card;
    }
}

void SetTone(const RowParts& row, RowTone tone) {
    const bool isUrgent = tone == RowTone::Urgent;
    if (row.Card) {
        row.Card->Color = CardColor(tone);
        if (const Engine::Ref<RoundedCorners> corners = row.Card->Object().GetComponent<RoundedCorners>()) {
            // The 0 takes the outline off again when the row was an offer before.
            corners->Stroke = tone == RowTone::Offer ? 2 : 0;
        }
    }
    if (row.Tile) {
        // Apart from the raised card, which has the tile's own colour.
        row.Tile->Color = isUrgent ? Colors::Card : Colors::Square;
        // An offer's mark sits on a disc.
        const Engine::Ref<RoundedCorners> corners = row.Tile->Object().GetComponent<RoundedCorners>();
        const Engine::Ref<Engine::RectTransform> rect = row.Tile->Object().GetComponent<Engine::RectTransform>();
        if (corners && rect) {
            // Half the height makes a circle, a quarter the tile that Avatar starts with: 40
            // points high gives 20 or 10.
            corners->Radius = rect->SizeDelta.y / (tone == RowTone::Offer ? 2 : 4);
        }
    }
    if (row.Title) {
        row.Title->Style.Color = isUrgent ? Colors::Text : Colors::QuietText;
        row.Title->Style.Weight = isUrgent ? Engine::FontWeight::Bold : Engine::FontWeight::Regular;
    }
    if (row.Detail) {
        row.Detail->Style.Color = isUrgent ? Colors::Local : Colors::QuietText;
        row.Detail->Style.Weight = Engine::FontWeight::Bold;
    }
    if (row.Mark) {
        // The mark alone tells Won and Lost from Quiet; the other parts look the same for all
        // three.
        switch (tone) {
        case RowTone::Offer:
        case RowTone::Urgent:
            row.Mark->Color = Colors::Local;
            break;
        case RowTone::Won:
            row.Mark->Color = Colors::Good;
            break;
        case RowTone::Lost:
            row.Mark->Color = Colors::Bad;
            break;
        case RowTone::Quiet:
            row.Mark->Color = Colors::QuietText;
            break;
        }
    }
}

} // namespace Theme
