#pragma once

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/detail/Service.h"

namespace Engine::Detail {

/// The state behind `Application` and `Screen`.
struct Environment : Service<Environment> {
    explicit Environment(ApplicationFacts facts) : Facts(std::move(facts)) {}

    ApplicationFacts Facts;
    ScreenState Surface;
};

} // namespace Engine::Detail
