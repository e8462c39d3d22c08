#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"

/// The looks a row of a list takes as what it stands for changes; a recycled row changes its look at any time.
namespace Theme {

enum class RowTone {
    /// Outlined, with an amber mark: a row that offers to start something.
    Offer,
    /// Raised, with a bold title and amber details: a row that waits for the player.
    Urgent,
    /// Plain and quiet: a row that only informs.
    Quiet,
    /// Quiet, with a green or red mark: a row with a result.
    Won,
    Lost,
};

/// The parts of a `ListRow` that its tone restyles; any may be none.
struct RowParts {
    /// The row's own picture.
    Engine::Ref<Engine::Picture> Card;
    /// The tile of an `Avatar` on it, which an offer's mark stands on in place of the picture.
    Engine::Ref<Engine::Picture> Tile;
    Engine::Ref<Engine::Label> Title;
    Engine::Ref<Engine::Label> Detail;
    Engine::Ref<Engine::Picture> Mark;
};

void SetTone(const RowParts& row, RowTone tone);

/// The card's colour alone, for putting it back after something else has tinted it.
Engine::Color CardColor(RowTone tone);

} // namespace Theme
