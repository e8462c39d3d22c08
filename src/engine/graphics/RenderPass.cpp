/*
 * Builds each frame's draw list by calling the joined passes in order. `AddPass` stores only the
 * pass's address and its connection removes it, so a pass must outlive its connection.
 */
#include "engine/graphics/RenderPass.h"

#include "engine/core/Errors.h"
#include "engine/core/MainLoop.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine::Graphics {
namespace {

struct Entry {
    RenderPass* Pass;
    // A fresh number for each joining, which tells a pass that left and joined again from its
    // earlier entry, though the address is the same.
    std::uint64_t Joined;
};

std::vector<Entry>& Passes() {
    static std::vector<Entry> passes;
    return passes;
}

} // namespace

Connection AddPass(RenderPass& pass) {
    static std::uint64_t joined = 0;
    Passes().push_back({.Pass = &pass, .Joined = ++joined});
    return Connection(
        [added = &pass] { std::erase_if(Passes(), [&](const Entry& entry) { return entry.Pass == added; }); });
}

const DrawList& Render() {
    static DrawList list;
    list.Clear();
    // A pass may leave or join while others draw, so walk a copy.
    std::vector<Entry> ordered = Passes();
    std::ranges::stable_sort(ordered, {}, [](const Entry& entry) { return entry.Pass->DrawOrder(); });
    for (const Entry& entry : ordered) {
        // An earlier pass may have removed this one, whose pointer in the copy could then dangle;
        // the live list decides.
        const bool isStillThere =
            std::ranges::any_of(Passes(), [&](const Entry& present) { return present.Joined == entry.Joined; });
        if (isStillThere) {
            // A clip set by one pass must not cut the next.
            list.SetClip(std::nullopt);
            entry.Pass->Draw(list);
        }
    }
    return list;
}

} // namespace Engine::Graphics
