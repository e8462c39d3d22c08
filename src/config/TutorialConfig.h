#pragma once

#include "config/TutorialState.h"

#include <memory>
#include <vector>

namespace Tutorial {

/// None is null. Shared, since the step that is running outlives a reload of its document.
using States = std::vector<std::shared_ptr<State>>;

/// What turns the document "tutorial" into the list of steps, in the order to call it.
namespace Config {

/// Merges into each state the templates that it names, so the last one wins; an unknown name is ignored.
/// A template that names templates itself passes on what it received only to the states below it.
void MergeTemplates(States& states);

/// A state without an id gets "id-" and its place in the list, counted from 1 and with the templates.
void AssignMissingIds(States& states);

void RemoveTemplates(States& states);

} // namespace Config
} // namespace Tutorial
