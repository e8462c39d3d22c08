#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/Sprite.h"
#include "widgets/UITable.h"

#include <string>

/// What one icon of a counter row shows; both counter tables name these `Type` and `Entry`.
namespace PiecesIcon {

/// An extra move held, an empty extra-move slot, a lost piece.
enum class Type { Full = 0, Empty = 1, Crossed = 2 };

/// The icon's kind, the colour of the side it counts for, and how many it stands for (0 for a single icon).
struct Entry {
    PiecesIcon::Type Type = PiecesIcon::Type::Full;
    Engine::Color Color;
    int Times = 0;

    Entry() = default;
    Entry(PiecesIcon::Type type, Engine::Color color, int times) : Type(type), Color(color), Times(times) {}

    bool operator==(const Entry&) const = default;
};

const Engine::Sprite& SpriteOf(Type type, const Engine::Sprite& full, const Engine::Sprite& empty,
                               const Engine::Sprite& crossed);

/// "x3" beside an icon that stands for three.
std::string TimesText(int times);

} // namespace PiecesIcon

/// A counter row of the head-up display without animation: one icon a row. Rows come and go at once.
///
/// The scene sets the three sprites and a row template whose object carries a `Picture` and whose first child
/// carries a `Label` for the count.
class UIPiecesTable : public UITable<PiecesIcon::Entry> {
public:
    using Type = PiecesIcon::Type;
    using Entry = PiecesIcon::Entry;

    Engine::Sprite SpriteFull;
    Engine::Sprite SpriteEmpty;
    Engine::Sprite SpriteCrossed;

protected:
    RowPromise SetContent(int idx, const Entry& entry, Engine::SceneObject& contentEntry) override;
    bool IsContentEntryEqual(const Entry& a, const Entry& b) override { return a == b; }
};
