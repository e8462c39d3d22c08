/*
 * Stores named conditions and reports a change after storing it, so a Play handler that asks
 * GetBool sees the new value.
 */
#include "engine/core/Animator.h"

namespace Engine {

void Animator::SetBool(const std::string& name, bool value) {
    // A new name is entered as false, so setting it to false first plays nothing, while true does.
    bool& held = bools[name];
    if (held == value) {
        return;
    }
    held = value;
    if (Play) {
        Play(name, value);
    }
}

bool Animator::GetBool(const std::string& name) const {
    const auto found = bools.find(name);
    return found != bools.end() && found->second;
}

} // namespace Engine
