#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>

namespace Engine {

/// What a receiver is told of a pointer: the mouse or a finger.
struct PointerEvent {
    /// -1 for the mouse, else the finger.
    int Pointer = -1;
    /// In pixels, from the bottom left of the screen.
    Vec2 Position{0};
    Vec2 PressPosition{0};
    /// Since the pointer was last reported.
    Vec2 Delta{0};
    /// Pixels per point of the canvas where the press began.
    float Scale = 1;
};

/// The parts of a component that take presses: down over its object, up wherever the pointer is let go, and a
/// click when that happens over the object again without a drag in between.
class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    /// Also when a drag takes the press away.
    virtual void OnPointerUp(const PointerEvent& event) = 0;
    virtual void OnClick(const PointerEvent& event) = 0;
};

/// Takes a pointer that moves far enough while down.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    /// In the wheel's lines.
    virtual void OnScroll(Vec2 delta) = 0;
};

/// Hands the pointers to the interface, once a frame: it finds the topmost graphic under a press, through the
/// canvases from the front, and gives each event to the nearest enabled component at or above that graphic's object
/// that takes it. One in a scene is enough.
class EventSystem : public Component {
public:
    /// How far a pointer moves, in points, before a press turns into a drag, which is never a click.
    float DragThreshold = 10;

    /// The component that has the keyboard, such as an input field; a press on anything else takes it away.
    static Ref<Component> Selected();
    static void Select(Ref<Component> component);

    /// Whether a graphic that takes the pointer lies under the position, so that the interface has it.
    bool IsOverGraphic(Vec2 position) { return HitObject(position) != nullptr; }

private:
    struct Press {
        Vec2 Position{0};
        Vec2 Last{0};
        float Scale = 1;
        Ref<Component> Pressed;
        Ref<Component> Dragged;
        bool IsDragging = false;
    };

    void Update() override;

    void Down(int pointer, Vec2 position);
    void Move(int pointer, Vec2 position);
    void Up(int pointer, Vec2 position);
    void Scroll(Vec2 position, Vec2 delta);

    /// The topmost graphic's object under the position, with every canvas laid out first.
    Ref<SceneObject> HitObject(Vec2 position, float* scale = nullptr);

    std::map<int, Press> presses;
};

} // namespace Engine
