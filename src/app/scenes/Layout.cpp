/*
 * Builds child rectangles from anchors, pivots and size offsets, and sets up the groups that line
 * up children. Place, TopBar and Fill each add a new child and return its rectangle. Row and
 * Column share one helper, while Share and Gap divide the room left along such a line.
 */
#include "app/scenes/Layout.h"

namespace Layout {

Engine::RectTransform& Place(Engine::SceneObject& parent, std::string name, Engine::Vec2 anchor, Engine::Vec2 offset,
                             Engine::Vec2 size) {
    auto& rect = parent.AddChild(std::move(name)).AddComponent<Engine::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = anchor;
    rect.AnchoredPosition = offset;
    rect.SizeDelta = size;
    return rect;
}

Engine::RectTransform& TopBar(Engine::SceneObject& parent, std::string name, float inset, float height) {
    auto& rect = parent.AddChild(std::move(name)).AddComponent<Engine::RectTransform>();
    rect.AnchorMin = {0, 1};
    rect.AnchorMax = Engine::Vec2(1);
    rect.Pivot = {0.5f, 1};
    rect.AnchoredPosition = {0, -inset};
    // With the anchors spread across the width, the size is added to the parent's: a parent 400
    // wide and an inset of 16 give 400 - 32 = 368.
    rect.SizeDelta = {-2 * inset, height};
    return rect;
}

Engine::RectTransform& Fill(Engine::SceneObject& parent, std::string name, Engine::Padding inset) {
    auto& rect = parent.AddChild(std::move(name)).AddComponent<Engine::RectTransform>();
    rect.AnchorMin = Engine::Vec2(0);
    rect.AnchorMax = Engine::Vec2(1);
    rect.SizeDelta = {-inset.Left - inset.Right, -inset.Top - inset.Bottom};
    // With a central pivot, the middle moves by half the difference of opposite insets: left 10
    // and right 30 in a width of 400 give a width of 360 moved by -10, so it runs from 10 to 370.
    rect.AnchoredPosition = {(inset.Left - inset.Right) / 2, (inset.Bottom - inset.Top) / 2};
    return rect;
}

namespace {

Engine::LayoutGroup& Line(Engine::SceneObject& object, Engine::LayoutDirection direction, float spacing) {
    auto& group = object.AddComponent<Engine::LayoutGroup>();
    group.Direction = direction;
    group.Spacing = spacing;
    // Only the part across the line is centred: a row starts at the left, a column at the top.
    group.ChildAlignment = direction == Engine::LayoutDirection::Row ? Engine::Vec2(0, 0.5f) : Engine::Vec2(0.5f, 1);
    return group;
}

} // namespace

Engine::LayoutGroup& Row(Engine::SceneObject& object, float spacing) {
    return Line(object, Engine::LayoutDirection::Row, spacing);
}

Engine::LayoutGroup& Column(Engine::SceneObject& object, float spacing) {
    return Line(object, Engine::LayoutDirection::Column, spacing);
}

void Share(Engine::SceneObject& object, float share, Engine::LayoutDirection along) {
    // An element already there is reused, so its length across the line stays as set.
    Engine::Ref<Engine::LayoutElement> element = object.GetComponent<Engine::LayoutElement>();
    if (!element) {
        element = object.AddComponent<Engine::LayoutElement>();
    }
    element->Flexible = share;
    (along == Engine::LayoutDirection::Row ? element->PreferredSize.x : element->PreferredSize.y) = 0;
}

Engine::SceneObject& Gap(Engine::SceneObject& parent, std::string name, float share, Engine::LayoutDirection along) {
    Engine::SceneObject& gap = parent.AddChild(std::move(name));
    gap.AddComponent<Engine::RectTransform>();
    Share(gap, share, along);
    return gap;
}

} // namespace Layout
