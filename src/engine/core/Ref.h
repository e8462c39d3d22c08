#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine {

/// What a `Ref` can point at. Made, tested and destroyed on the main thread.
///
/// Each one borrows a counter that is never freed, and raises it when it dies. A `Ref` remembers the count it saw,
/// so it is three plain words that may be copied anywhere, and testing it never touches the target.
class Referable {
public:
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;

    /// False once destroyed; the memory stays until the frame ends, for the sake of code that is still running in it.
    bool Exists() const { return generation != nullptr; }

protected:
    Referable();
    ~Referable() { Expire(); }

    /// Kills every `Ref` to this.
    void Expire();

private:
    template <class>
    friend class Ref;

    [[noreturn]] static void ThrowMissing(const std::type_info& refType);

    std::uint64_t* generation;
};

/// A weak handle to a scene object or component: false once the target is destroyed, and throws when followed then.
/// Keep one, not a pointer, in anything that may outlive the frame: `[self = Ref(this)] { if (self) ... }`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : Ref(&target) {}

    Ref(T* target) : target(target) {
        if (target != nullptr && target->Exists()) {
            generation = static_cast<const Referable*>(target)->generation;
            seen = *generation;
        }
    }

    template <class Derived>
        requires std::is_convertible_v<Derived*, T*>
    Ref(const Ref<Derived>& other) : Ref(other.Get()) {}

    explicit operator bool() const { return generation != nullptr && *generation == seen; }

    /// The target, or null.
    T* Get() const { return *this ? target : nullptr; }

    T& operator*() const { return *operator->(); }

    T* operator->() const {
        if (!*this) {
            Referable::ThrowMissing(typeid(Ref));
        }
        return target;
    }

    /// A dead handle equals an empty one.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    T* target = nullptr;
    const std::uint64_t* generation = nullptr;
    std::uint64_t seen = 0;
};

} // namespace Engine
