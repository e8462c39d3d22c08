/*
 * Expands the list of states in place: templates are merged into the states that name them, empty
 * ids are filled in, and the templates are then dropped.
 */
#include "config/TutorialConfig.h"

#include <fmt/core.h>

#include <algorithm>

namespace Tutorial::Config {
namespace {

// Of several templates with one name, the first in the list is found. The list keeps ownership of
// the result.
const State* FindTemplate(const States& states, const std::string& name) {
    const auto found = std::ranges::find_if(
        states, [&](const auto& state) { return state->IsTemplate() && state->template_ == name; });
    return found == states.end() ? nullptr : found->get();
}

} // namespace

void MergeTemplates(States& states) {
    for (const auto& state : states) {
        for (const std::string& name : state->useTemplate) {
            state->Merge(FindTemplate(states, name));
        }
    }
}

void AssignMissingIds(States& states) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i]->id.empty()) {
            // With a template at index 0, a step without an id at index 1 becomes "id-2".
            states[i]->id = fmt::format("id-{}", i + 1);
        }
    }
}

void RemoveTemplates(States& states) {
    std::erase_if(states, [](const auto& state) { return state->IsTemplate(); });
}

} // namespace Tutorial::Config
