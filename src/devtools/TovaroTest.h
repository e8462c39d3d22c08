#pragma once

#include "backend/BackendAbstract.h"
#include "backend/Game.h"
#include "backend/Session.h"
#include "engine/core/Component.h"
#include "engine/core/Promise.h"
#include "engine/core/Routine.h"

#include <memory>
#include <optional>

/// Logs in to a backend inside the process with the settings' test account, lists the games and logs out, logging
/// each step, and "Done!" at the end, also after a failure.
class TovaroTest : public Engine::Component {
public:
    /// Made when it starts, on the persistent data folder, without the rules.
    std::unique_ptr<Tovaro::BackendAbstract> backend;
    /// The session stored by an earlier run, if any.
    std::optional<Tovaro::Session> session1;
    /// The session of this run's log-in, once it is made.
    std::optional<Tovaro::Session> session2;
    /// The title that the backend serves.
    Tovaro::Game game;
    /// Once "Done!" is logged.
    bool IsDone = false;

    /// Resumes every frame until the promise has settled, either way.
    static Engine::Routine CoWaitForPromise(Engine::Promise<> promise);

private:
    void Start() override;
    Engine::Routine AwaitEnd(Engine::Promise<> chain);
};
