#pragma once

#include "config/GlobalConfig.h"
#include "config/TutorialConfig.h"

#include <memory>
#include <string_view>

/// The loaded configuration documents. Main thread only.
namespace VornConfig {

/// Every switch is off until the document is loaded.
inline GlobalConfig global;

/// The tutorial's steps, ready for use.
inline Tutorial::States tutorial;

/// The document "tutorial" as the loader read it, templates included.
inline Tutorial::States _tutorial;

/// Rebuilds `tutorial` from `_tutorial`; to be called after every load. Both lists then share their steps.
void PostProcess();

/// The first step with this id. An unknown id is an `ArgumentError`.
std::shared_ptr<Tutorial::State> GetTutorialState(std::string_view id);

/// The step after that one; null after the last.
std::shared_ptr<Tutorial::State> GetNextTutorialState(std::string_view id);

} // namespace VornConfig
