#pragma once

#include "engine/core/Ref.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Routine;
class SceneObject;

namespace Detail {
class RoutineRunner;
class SceneGraph;
} // namespace Detail

/// Behaviour attached to a scene object. The engine calls its hooks in this order:
///
///     OnCreated    once, as soon as its object is active, even if the component is disabled
///     OnEnable     whenever it becomes both enabled and active
///     Start        once, in the first frame that finds it so
///     Update       every frame from then on, while it stays so
///     LateUpdate   likewise, after every Update, routine and tween
///     OnDisable    whenever it stops being so, also through destruction
///     OnTeardown   once, at destruction, if OnCreated ran
///
/// Components that wake together (a scene, a template, a subtree switched on) all get `OnCreated` before any gets
/// `OnEnable`. The per-frame hooks go by order of addition. A hook's failure is logged and the rest go on.
class Component : public Referable {
public:
    virtual ~Component() = default;

    /// Not yet there in a constructor; wait for `OnCreated`.
    SceneObject& Object() const;

    bool IsEnabled() const { return isEnabled; }
    void SetEnabled(bool enabled);

    /// Runs the routine up to its first wait, and onward in later frames. It is dropped when the component is
    /// destroyed or its object deactivated, but not when the component is merely disabled.
    void StartRoutine(Routine routine);

    /// Drops every routine of this component; one that is running goes on until it next waits.
    void StopRoutines() { ++routineEpoch; }

    /// "Name of the object (Type)".
    std::string ToString() const;

protected:
    Component() = default;

    /// Makes this component a receiver of `SceneObject::Call` for `name`, whatever the call's argument.
    void Receive(std::string name, std::function<void()> handler);

    /// The same for calls whose argument is exactly an `Argument`.
    template <class Argument>
    void Receive(std::string name, std::type_identity_t<std::function<void(const Argument&)>> handler) {
        AddReceiver(
            std::move(name),
            [handler = std::move(handler)](const std::any& argument) {
                handler(std::any_cast<const Argument&>(argument));
            },
            &typeid(Argument));
    }

    virtual void OnCreated() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnTeardown() {}

private:
    friend class SceneObject;
    friend class Detail::RoutineRunner;
    friend class Detail::SceneGraph;

    struct Receiver {
        std::string Name;
        std::function<void(const std::any&)> Handler;
        /// Null for a handler that takes no argument.
        const std::type_info* ArgumentType;
    };

    void AddReceiver(std::string name, std::function<void(const std::any&)> handler,
                     const std::type_info* argumentType);
    /// Whether there was a receiver for the call.
    bool Deliver(std::string_view name, const std::any& argument);

    SceneObject* object = nullptr;
    std::vector<Receiver> receivers;
    /// A routine lives while this is what it was at the routine's start.
    std::uint64_t routineEpoch = 0;
    bool isEnabled = true;
    bool isCreated = false;
    /// Between `OnEnable` and `OnDisable`.
    bool isRunning = false;
    bool isStarted = false;
    bool isDying = false;
};

/// Destroys the component at the end of the frame. An empty or dead handle is ignored.
void Destroy(Ref<Component> component);

} // namespace Engine
