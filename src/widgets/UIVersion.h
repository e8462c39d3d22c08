#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>

/// Shows the build, and the match that is open, in the label on its own object.
class UIVersion : public Engine::Component {
public:
    /// {0} is the build's id, {1} the first five characters of the open match's id, or "n/a".
    std::string Format = "Build {0} - Match {1}";
    /// The id of the match that is open, if any.
    std::function<std::optional<std::string>()> OpenMatchId;

private:
    void Update() override;
};
