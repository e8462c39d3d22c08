#pragma once

#include "backend/BackendAbstract.h"
#include "engine/core/Component.h"

#include <memory>

/// Logs in to a backend inside the process with the settings' test account, lists the games and logs out, logging
/// each step, and "Done!" at the end, also after a failure.
class TovaroTest : public Engine::Component {
public:
    /// Made when it starts, on the persistent data folder, without the rules.
    std::unique_ptr<Tovaro::BackendAbstract> backend;
    /// Once "Done!" is logged.
    bool IsDone = false;

private:
    void Start() override;
};
