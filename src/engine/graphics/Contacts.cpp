/*
 * Puts contacts into words and delivers them to listeners; it never tests whether shapes touch.
 * Notify passes one kind and record unchanged to each enabled component of an object that is also
 * a ContactListener. The ToString overloads play no part in that delivery: the one for records
 * visits the variant and builds its text from the Name and Text helpers.
 */
#include "engine/graphics/Contacts.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <fmt/core.h>

#include <array>

namespace Engine {
namespace {

std::string Name(const Ref<Component>& component) {
    return component ? component->ToString() : "null";
}

std::string Text(Vec3 v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

std::string Text(Vec2 v) {
    return fmt::format("({:.1f}, {:.1f})", v.x, v.y);
}

} // namespace

std::string_view ToString(ContactKind kind) {
    // Indexed by the enumerator's value, so the order must match ContactKind: TriggerEntered is 6
    // and picks the seventh name. A value past the end makes at() throw.
    static constexpr std::array<std::string_view, 13> Names = {
        "CollisionBegan",   "CollisionBegan2D", "CollisionStays",   "CollisionStays2D", "CollisionEnded",
        "CollisionEnded2D", "TriggerEntered",   "TriggerEntered2D", "TriggerStays",     "TriggerStays2D",
        "TriggerLeft",      "TriggerLeft2D",    "ControllerHit"};
    return Names.at(static_cast<std::size_t>(kind));
}

std::string ToString(const ContactData& data) {
    struct Texts {
        std::string operator()(const Collision& c) const {
            return fmt::format("[Collision other={} point={} normal={} velocity={}]", Name(c.Other), Text(c.Point),
                               Text(c.Normal), Text(c.RelativeVelocity));
        }
        std::string operator()(const Collision2D& c) const {
            return fmt::format("[Collision2D other={} point={} normal={} velocity={}]", Name(c.Other), Text(c.Point),
                               Text(c.Normal), Text(c.RelativeVelocity));
        }
        std::string operator()(const Ref<Collider>& c) const { return Name(c); }
        std::string operator()(const Ref<Component>& c) const { return Name(c); }
        std::string operator()(const ControllerHit& c) const {
            return fmt::format("[ControllerHit collider={} point={} normal={} move={} length={:.1f}]", Name(c.Collider),
                               Text(c.Point), Text(c.Normal), Text(c.MoveDirection), c.MoveLength);
        }
    };
    return std::visit(Texts{}, data);
}

namespace Contacts {

void Notify(SceneObject& object, ContactKind kind, const ContactData& data) {
    // Listeners may add or remove components, so hold handles rather than iterating the object.
    for (const Ref<Component>& component : object.GetComponents<Component>()) {
        // A null handle stays null through the cast, and testing the listener first keeps it from
        // being dereferenced. The enabled state is read at each component's turn, so one that an
        // earlier listener disabled is skipped.
        if (auto* listener = dynamic_cast<ContactListener*>(component.Get()); listener && component->IsEnabled()) {
            Log::Guard([&] { listener->OnContact(kind, data); });
        }
    }
}

} // namespace Contacts
} // namespace Engine
