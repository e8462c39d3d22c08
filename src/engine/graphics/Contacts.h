#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Collider.h"

#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// Two shapes touching, as a collision notification reports it.
struct Collision {
    Ref<Engine::Collider> Other;
    Vec3 Point{0};
    Vec3 Normal{0};
    Vec3 RelativeVelocity{0};
};

/// The same in the x-y plane; `Other` is whatever component stands for the other shape.
struct Collision2D {
    Ref<Component> Other;
    Vec2 Point{0};
    Vec2 Normal{0};
    Vec2 RelativeVelocity{0};
};

/// A walking character's controller running into a collider.
struct ControllerHit {
    Ref<Engine::Collider> Collider;
    Vec3 Point{0};
    Vec3 Normal{0};
    Vec3 MoveDirection{0};
    float MoveLength = 0;
};

enum class ContactKind {
    CollisionBegan,
    CollisionBegan2D,
    CollisionStays,
    CollisionStays2D,
    CollisionEnded,
    CollisionEnded2D,
    TriggerEntered,
    TriggerEntered2D,
    TriggerStays,
    TriggerStays2D,
    TriggerLeft,
    TriggerLeft2D,
    ControllerHit,
};

/// The collision record, the other collider of a trigger (a 2D one as its component), or the controller's hit.
using ContactData = std::variant<Collision, Collision2D, Ref<Collider>, Ref<Component>, ControllerHit>;

std::string_view ToString(ContactKind kind);
/// Names the other object and the numbers that matter; an object that is gone shows as "null".
std::string ToString(const ContactData& data);

/// For a component that wants to hear of contacts on its object.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnContact(ContactKind kind, const ContactData& data) = 0;
};

/// Contacts are reported, never computed: whatever decides that two shapes touch hands them in here.
namespace Contacts {

/// Tells every enabled `ContactListener` of the object, in the order they were added. A listener's failure is logged
/// and the others still hear.
void Notify(SceneObject& object, ContactKind kind, const ContactData& data);

} // namespace Contacts
} // namespace Engine
