/*
 * Turns the mouse, touches and the wheel into presses, clicks, drags and scrolls for interface
 * components. `Update` feeds `Down`, `Move` and `Up`, which follow each pointer through its own
 * entry in `presses`, so fingers do not disturb one another. The handlers are chosen once, at
 * `Down`, and keep the pointer until it is let go, wherever it moves. The selected component is
 * shared by all event systems.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

constexpr int Mouse = -1;

Ref<Component>& Keyboard() {
    static Ref<Component> selected;
    return selected;
}

/// The first enabled component at or above `object` that is a `Handler`.
template <class Handler>
Ref<Component> Nearest(const Ref<SceneObject>& object) {
    // Press and drag handlers are sought separately and may sit at different levels: a button in a
    // draggable list gets the press while the list gets the drag.
    for (SceneObject* at = object.Get(); at != nullptr; at = at->Parent().Get()) {
        for (const Ref<Component>& component : at->GetComponents<Component>()) {
            if (component->IsEnabled() && dynamic_cast<Handler*>(component.Get()) != nullptr) {
                return component;
            }
        }
    }
    return nullptr;
}

/// The handler part of a component that is still there.
template <class Handler>
Handler* As(const Ref<Component>& component) {
    return dynamic_cast<Handler*>(component.Get());
}

} // namespace

Ref<Component> EventSystem::Selected() {
    return Keyboard();
}

void EventSystem::Select(Ref<Component> component) {
    Keyboard() = component;
}

void EventSystem::Update() {
    if (Input::WentDown(Key::Mouse0)) {
        Down(Mouse, Input::MousePosition());
    } else if (Input::IsHeld(Key::Mouse0) || Input::WentUp(Key::Mouse0)) {
        // Also on the frame of release, before `Up`, so that the last stretch of movement can
        // still turn the press into a drag.
        Move(Mouse, Input::MousePosition());
    }
    if (Input::WentUp(Key::Mouse0)) {
        Up(Mouse, Input::MousePosition());
    }
    for (const Touch& touch : Input::Touches()) {
        if (touch.Phase == TouchPhase::Began) {
            Down(touch.Finger, touch.Position);
        } else if (touch.Phase != TouchPhase::Stationary) {
            Move(touch.Finger, touch.Position);
        }
        if (touch.Phase == TouchPhase::Ended) {
            Up(touch.Finger, touch.Position);
        }
    }
    if (Input::WheelDelta() != Vec2(0)) {
        Scroll(Input::MousePosition(), Input::WheelDelta());
    }
}

void EventSystem::Down(int pointer, Vec2 position) {
    Press press{.Position = position, .Last = position};
    const Ref<SceneObject> hit = HitObject(position, &press.Scale);
    press.Pressed = Nearest<PressHandler>(hit);
    press.Dragged = Nearest<DragHandler>(hit);
    // Stored even when nothing was hit. The handler below is called with the local copy, so it may
    // change `presses` freely.
    presses[pointer] = press;

    // Done before the handler runs, since that may select its own component. A press on the
    // component already selected leaves it so, which lets a field extend its selection with Shift.
    if (Selected() && Selected() != press.Pressed) {
        Select(nullptr);
    }
    if (auto* handler = As<PressHandler>(press.Pressed)) {
        handler->OnPointerDown(
            {.Pointer = pointer, .Position = position, .PressPosition = position, .Scale = press.Scale});
    }
}

void EventSystem::Move(int pointer, Vec2 position) {
    const auto found = presses.find(pointer);
    // Without an entry the mouse is merely hovering.
    if (found == presses.end() || found->second.Last == position) {
        return;
    }
    Press& press = found->second;
    PointerEvent event{.Pointer = pointer,
                       .Position = position,
                       .PressPosition = press.Position,
                       .Delta = position - press.Last,
                       .Scale = press.Scale};
    press.Last = position;
    if (press.IsDragging) {
        if (auto* handler = As<DragHandler>(press.Dragged)) {
            handler->OnDrag(event);
        }
        return;
    }
    // The threshold is in points: 10 at a scale of 2.5 is 25 pixels, and exactly 25 is not yet a
    // drag.
    if (glm::distance(position, press.Position) <= DragThreshold * press.Scale) {
        return;
    }
    // The press is over, and the drag has the whole way since it began.
    press.IsDragging = true;
    // Emptying `Pressed` is what rules out a later click, even if nothing takes the drag. From
    // here on only local copies are used, so the handlers may alter the map.
    const Ref<Component> pressed = std::exchange(press.Pressed, nullptr);
    const Ref<Component> dragged = press.Dragged;
    event.Delta = position - press.Position;
    if (auto* handler = As<PressHandler>(pressed)) {
        handler->OnPointerUp(event);
    }
    if (auto* handler = As<DragHandler>(dragged)) {
        handler->OnBeginDrag(event);
    }
    if (auto* handler = As<DragHandler>(dragged)) {
        handler->OnDrag(event);
    }
}

void EventSystem::Up(int pointer, Vec2 position) {
    const auto found = presses.find(pointer);
    if (found == presses.end()) {
        return;
    }
    // Copied and erased before any handler runs, so a handler finds this press already finished.
    const Press press = found->second;
    presses.erase(found);
    const PointerEvent event{
        .Pointer = pointer, .Position = position, .PressPosition = press.Position, .Scale = press.Scale};
    if (press.IsDragging) {
        if (auto* handler = As<DragHandler>(press.Dragged)) {
            handler->OnEndDrag(event);
        }
        return;
    }
    if (auto* handler = As<PressHandler>(press.Pressed)) {
        handler->OnPointerUp(event);
    }
    const Ref<SceneObject> hit = HitObject(position);
    // Looked up again because `OnPointerUp` may have removed the component. The hit may be a child
    // of the pressed object, such as the label on a button.
    if (auto* handler = As<PressHandler>(press.Pressed); handler && hit && hit->IsWithin(press.Pressed->Object())) {
        handler->OnClick(event);
    }
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
    if (auto* handler = As<ScrollHandler>(Nearest<ScrollHandler>(HitObject(position)))) {
        handler->OnScroll(delta);
    }
}

Ref<SceneObject> EventSystem::HitObject(Vec2 position, float* scale) {
    for (const Ref<Canvas>& canvas : Canvas::FrontToBack()) {
        if (!canvas) {
            continue;
        }
        // Hit testing reads placed rectangles, so changes made since the last drawing must be laid
        // out first.
        canvas->Layout();
        if (const Ref<Graphic> hit = canvas->Hit(position)) {
            // Written only on a hit, so otherwise the caller keeps its own default.
            if (scale != nullptr) {
                *scale = canvas->Scale();
            }
            return hit->Object();
        }
    }
    return nullptr;
}

} // namespace Engine
