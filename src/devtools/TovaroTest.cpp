/*
 * Walks one backend session from log-in to log-out in a single promise chain. Start makes the
 * backend and reads the stored session before it builds the chain, since the steps use both the
 * backend and the session they are handed. AwaitEnd then watches the chain from a routine and
 * raises IsDone.
 */
#include "devtools/TovaroTest.h"

#include "backend/TextForms.h"
#include "config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "server/local/Factory.h"

#include <vector>

namespace Log = Engine::Log;

Engine::Routine TovaroTest::CoWaitForPromise(Engine::Promise<> promise) {
    while (promise.IsPending()) {
        co_yield Engine::NextFrame{};
    }
}

void TovaroTest::Start() {
    game = {.Id = Settings::Current()->GameId, .Name = Engine::Application().ProductName};
    backend = Factory::BootstrapLocal(game, nullptr);
    session1 = backend->LoadSession();
    Log::Info("stored session: {}", TextForms::OrNothing(session1));

    const TestAccountSettings& account = Settings::Current()->Developer.BackendTest;
    // The steps may run after this component is gone. Following the handle then raises
    // MissingObjectError, where a plain pointer would reach a destroyed object.
    const Engine::Ref<TovaroTest> self(this);
    const Engine::Promise<> chain =
        backend->LoginByName(account.Name, account.Password)
            .Then([self](const Tovaro::Session& session) {
                self->session2 = session;
                self->backend->SaveSession(session);
                Log::Info("logged in: {}", session.ToString());
                // The inner chain is returned so that the outer one waits for the listing and the
                // log-out, and so that their failures reach the same Catch.
                return self->backend->ListGames(session).Then([self, session](const std::vector<Tovaro::Game>& games) {
                    Log::Info("games: {}", games.size());
                    for (const Tovaro::Game& listed : games) {
                        Log::Info("{}", listed.ToString());
                    }
                    return self->backend->Logout(session);
                });
            })
            .Catch([](const Engine::Failure& failure) { Log::Exception(failure); })
            .Finally([] { Log::Info("Done!"); });
    // The chain handed over includes the Finally step, so IsDone is not raised before "Done!" is
    // logged.
    StartRoutine(AwaitEnd(chain));
}

Engine::Routine TovaroTest::AwaitEnd(Engine::Promise<> chain) {
    Engine::Routine settled = CoWaitForPromise(chain);
    co_yield settled;
    IsDone = true;
}
