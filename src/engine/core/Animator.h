#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <string>

namespace Engine {

/// The least of an animation controller: named conditions, and what the scene plays when one of them changes. Who
/// sets a condition need not know what moves.
class Animator : public Component {
public:
    /// Called with the condition's name and its new value, each time a condition changes.
    std::function<void(const std::string& name, bool value)> Play;

    /// Setting a condition to the value it holds plays nothing.
    void SetBool(const std::string& name, bool value);
    /// False for a condition never set.
    bool GetBool(const std::string& name) const;

private:
    std::map<std::string, bool, std::less<>> bools;
};

} // namespace Engine
