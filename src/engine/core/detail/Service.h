#pragma once

#include "engine/core/Errors.h"

namespace Engine::Detail {

/// A part of the one live `Runtime`, which the engine's free functions reach through `Current`.
template <class T>
class Service {
public:
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    static T& Current() {
        if (current == nullptr) {
            throw InvalidOperationError("there is no Engine::Runtime");
        }
        return static_cast<T&>(*current);
    }

protected:
    Service() {
        if (current != nullptr) {
            throw InvalidOperationError("there is an Engine::Runtime already");
        }
        current = this;
    }

    ~Service() { current = nullptr; }

private:
    static inline Service* current = nullptr;
};

} // namespace Engine::Detail
