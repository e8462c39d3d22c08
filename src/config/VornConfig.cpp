/*
 * Derives the usable steps from the list as loaded, and finds steps by id in list order with a
 * linear search.
 */
#include "config/VornConfig.h"

#include "engine/core/Errors.h"

#include <fmt/core.h>

#include <algorithm>

namespace VornConfig {
namespace {

Tutorial::States::iterator Find(std::string_view id) {
    const auto found = std::ranges::find(tutorial, id, &Tutorial::State::id);
    if (found == tutorial.end()) {
        throw Engine::ArgumentError(fmt::format("no tutorial state has the id {}", id));
    }
    return found;
}

} // namespace

void PostProcess() {
    // Copies the pointers, not the states: merging and numbering below also change the states in
    // `_tutorial`, while removing templates shortens only `tutorial`.
    tutorial = _tutorial;
    Tutorial::Config::MergeTemplates(tutorial);
    Tutorial::Config::AssignMissingIds(tutorial);
    Tutorial::Config::RemoveTemplates(tutorial);
}

std::shared_ptr<Tutorial::State> GetTutorialState(std::string_view id) {
    return *Find(id);
}

std::shared_ptr<Tutorial::State> GetNextTutorialState(std::string_view id) {
    // `Find` throws rather than return the end, so stepping one further is valid.
    const auto next = Find(id) + 1;
    return next == tutorial.end() ? nullptr : *next;
}

} // namespace VornConfig
