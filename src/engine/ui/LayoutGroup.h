#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// A component that knows how large its object would like to be, such as a label for its text.
class Measured {
public:
    virtual ~Measured() = default;

    /// In points. `width` is the width it will be given, or 0 when that is its own to choose.
    virtual Vec2 PreferredSize(float width) = 0;
};

/// How a child of a layout group is sized. Without one a child takes what it measures, or keeps its size.
class LayoutElement : public Component {
public:
    /// In points; a negative one leaves that direction to the child.
    Vec2 PreferredSize{-1};
    /// The child's share of the room that the group's children leave along its direction, on top of its
    /// preferred size (or nothing).
    float Flexible = 0;
    /// The group leaves the child where it is, and keeps no room for it.
    bool IgnoresLayout = false;
};

enum class LayoutDirection { Row, Column };

struct Padding {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
};

/// Lines the rectangles of its active children up: a row from left to right, or a column from top to bottom. It
/// sets their anchors to its top left corner, their sizes and their positions.
class LayoutGroup : public Component, public Measured {
public:
    LayoutDirection Direction = LayoutDirection::Column;
    float Spacing = 0;
    Engine::Padding Padding;
    /// Where the children stand in the room they leave: (0, 1) at the top left, (0.5, 0.5) in the middle.
    Vec2 ChildAlignment{0, 1};
    /// Children take the whole width of a column, or the whole height of a row.
    bool ExpandAcross = false;
    /// The group's own rectangle takes the size of its content in these directions.
    bool FitWidth = false;
    bool FitHeight = false;

    /// The canvas calls it, parents first, when it lays out.
    void Arrange();

    /// Of the content, padding included.
    Vec2 PreferredSize(float width) override;
};

} // namespace Engine
