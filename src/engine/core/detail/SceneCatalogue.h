#pragma once

#include "engine/core/detail/Service.h"

#include <functional>
#include <map>
#include <string>

namespace Engine::Detail {

/// The scenes that can be loaded.
struct SceneCatalogue : Service<SceneCatalogue> {
    std::map<std::string, std::function<void()>> Builders;
};

} // namespace Engine::Detail
