#include "devtools/TovaroTest.h"

#include "backend/TextForms.h"
#include "config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "server/local/Factory.h"

#include <vector>

namespace Log = Engine::Log;

void TovaroTest::Start() {
    const Tovaro::Game game{.Id = Settings::Current()->GameId, .Name = Engine::Application().ProductName};
    backend = Factory::BootstrapLocal(game, nullptr);
    Log::Info("stored session: {}", TextForms::OrNothing(backend->LoadSession()));

    const TestAccountSettings& account = Settings::Current()->Developer.BackendTest;
    const Engine::Ref<TovaroTest> self(this);
    backend->LoginByName(account.Name, account.Password)
        .Then([self](const Tovaro::Session& session) {
            self->backend->SaveSession(session);
            Log::Info("logged in: {}", session.ToString());
            return self->backend->ListGames(session).Then([self, session](const std::vector<Tovaro::Game>& games) {
                Log::Info("games: {}", games.size());
                for (const Tovaro::Game& listed : games) {
                    Log::Info("{}", listed.ToString());
                }
                return self->backend->Logout(session);
            });
        })
        .Catch([](const Engine::Failure& failure) { Log::Exception(failure); })
        .Finally([self] {
            Log::Info("Done!");
            if (self) {
                self->IsDone = true;
            }
        });
}
