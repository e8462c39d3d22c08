/*
 * Passes clipboard calls to the functions given to Use, and reading and writing each fall back to
 * a string in memory when their own function is empty.
 */
#include "engine/core/Clipboard.h"

#include <utility>

namespace Engine::Clipboard {
namespace {

struct Platform {
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
    std::string Held;
};

Platform& Current() {
    static Platform platform;
    return platform;
}

} // namespace

std::string Get() {
    return Current().Get ? Current().Get() : Current().Held;
}

void Set(const std::string& text) {
    if (Current().Set) {
        Current().Set(text);
    } else {
        Current().Held = text;
    }
}

void Use(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    // Held is left alone, so text stored in memory earlier is there again once the functions are
    // emptied.
    Current().Get = std::move(get);
    Current().Set = std::move(set);
}

} // namespace Engine::Clipboard
