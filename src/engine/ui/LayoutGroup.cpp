#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Engine {
namespace {

struct Item {
    Ref<RectTransform> Rect;
    Ref<LayoutElement> Element;
    Vec2 Size{0};
};

/// What the child's own components say it measures at that width, or the size it has.
Vec2 Measure(const Item& item, float width) {
    for (const Ref<Component>& component : item.Rect->Object().GetComponents<Component>()) {
        if (auto* measured = dynamic_cast<Measured*>(component.Get()); measured && component->IsEnabled()) {
            return measured->PreferredSize(width);
        }
    }
    return item.Rect->LocalRect().Size;
}

float Flexible(const Item& item) {
    return item.Element ? std::max(item.Element->Flexible, 0.0f) : 0;
}

/// The child's preference along one direction, if its element has one.
std::optional<float> Preferred(const Item& item, int axis) {
    if (item.Element && item.Element->PreferredSize[axis] >= 0) {
        return item.Element->PreferredSize[axis];
    }
    return std::nullopt;
}

/// Sizes the children for the room inside the padding; with `shares`, the flexible ones share what is left along
/// the direction. A zero room is no limit.
std::vector<Item> SizeChildren(const LayoutGroup& group, Vec2 room, bool shares) {
    const int along = group.Direction == LayoutDirection::Row ? 0 : 1;
    const int across = 1 - along;
    std::vector<Item> items;
    for (const Ref<SceneObject>& child : group.Object().Children()) {
        const Ref<RectTransform> rect = child && child->IsActive() ? child->GetComponent<RectTransform>() : nullptr;
        const Ref<LayoutElement> element = rect ? child->GetComponent<LayoutElement>() : nullptr;
        if (rect && !(element && element->IsEnabled() && element->IgnoresLayout)) {
            items.push_back({.Rect = rect, .Element = element && element->IsEnabled() ? element : nullptr});
        }
    }

    const auto alongSize = [&](const Item& item, float width) {
        if (const auto preferred = Preferred(item, along)) {
            return *preferred;
        }
        return Flexible(item) > 0 ? 0 : Measure(item, width)[along];
    };
    const auto acrossSize = [&](const Item& item, float width) {
        if (group.ExpandAcross && room[across] > 0) {
            return room[across];
        }
        const auto preferred = Preferred(item, across);
        return preferred ? *preferred : Measure(item, width)[across];
    };
    // Widths come first, since a wrapped text's height depends on its width.
    for (Item& item : items) {
        if (along == 0) {
            item.Size.x = alongSize(item, 0);
        } else {
            item.Size.x = acrossSize(item, 0);
            item.Size.y = alongSize(item, item.Size.x);
        }
    }
    float used = group.Spacing * static_cast<float>(std::max<std::size_t>(items.size(), 1) - 1);
    float flexible = 0;
    for (const Item& item : items) {
        used += item.Size[along];
        flexible += Flexible(item);
    }
    if (shares && flexible > 0 && room[along] > used) {
        for (Item& item : items) {
            item.Size[along] += (room[along] - used) * Flexible(item) / flexible;
        }
    }
    if (along == 0) {
        for (Item& item : items) {
            item.Size.y = acrossSize(item, item.Size.x);
        }
    }
    return items;
}

} // namespace

Vec2 LayoutGroup::PreferredSize(float width) {
    const Vec2 padding(Padding.Left + Padding.Right, Padding.Top + Padding.Bottom);
    const int along = Direction == LayoutDirection::Row ? 0 : 1;
    // Given a width, a row shares it out as it will when it is arranged, so that a flexible child's wrapped text is
    // measured at the width it gets.
    const std::vector<Item> items =
        SizeChildren(*this, {width > 0 ? std::max(width - padding.x, 0.0f) : 0, 0}, width > 0);
    Vec2 content(0);
    for (const Item& item : items) {
        content[along] += item.Size[along];
        content[1 - along] = std::max(content[1 - along], item.Size[1 - along]);
    }
    content[along] += Spacing * static_cast<float>(std::max<std::size_t>(items.size(), 1) - 1);
    return content + padding;
}

void LayoutGroup::Arrange() {
    const Ref<RectTransform> own = Object().GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    if (FitWidth || FitHeight) {
        const Vec2 size = own->LocalRect().Size;
        const Vec2 wanted = PreferredSize(FitWidth ? 0 : size.x);
        own->SizeDelta += Vec2(FitWidth ? wanted.x - size.x : 0, FitHeight ? wanted.y - size.y : 0);
    }
    const Vec2 size = own->LocalRect().Size;
    const Vec2 room = glm::max(size - Vec2(Padding.Left + Padding.Right, Padding.Top + Padding.Bottom), Vec2(0));
    const std::vector<Item> items = SizeChildren(*this, room, true);

    const int along = Direction == LayoutDirection::Row ? 0 : 1;
    float total = Spacing * static_cast<float>(std::max<std::size_t>(items.size(), 1) - 1);
    for (const Item& item : items) {
        total += item.Size[along];
    }
    // Distances from the top left corner inside the padding, rightwards and downwards.
    const Vec2 lean(ChildAlignment.x, 1 - ChildAlignment.y);
    float next = std::max(room[along] - total, 0.0f) * lean[along];
    for (const Item& item : items) {
        Vec2 from(0);
        from[along] = next;
        from[1 - along] = (room[1 - along] - item.Size[1 - along]) * lean[1 - along];
        next += item.Size[along] + Spacing;

        RectTransform& rect = *item.Rect;
        rect.AnchorMin = rect.AnchorMax = Vec2(0, 1);
        rect.SizeDelta = item.Size;
        rect.AnchoredPosition = {Padding.Left + from.x + item.Size.x * rect.Pivot.x,
                                 -(Padding.Top + from.y + item.Size.y * (1 - rect.Pivot.y))};
    }
}

} // namespace Engine
