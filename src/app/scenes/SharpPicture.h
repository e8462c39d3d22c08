#pragma once

#include "engine/core/Component.h"

#include <string>

/// Gives the `SpriteRenderer` beside it a square picture drawn at the size in pixels that the main camera shows it
/// at, drawn anew whenever that changes, so that it stays sharp on any screen.
class SharpPicture : public Engine::Component {
public:
    /// A resource such as "Art/piece.svg".
    std::string Picture;
    /// In world units.
    float Size = 1;

private:
    void Update() override;

    int shownPixels = 0;
};
