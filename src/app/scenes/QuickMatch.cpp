/*
 * Signs a player up where there is no session, puts a match on the play screen and polls the
 * backend while the other side is to move. `Start` leads through `SignIn` to `Open`, which picks a
 * running match, or requests one and then looks again. Both `Open` and the `TurnWasSent` hook
 * start `WaitForTheOpponent`, which ends by opening the same match anew. The backend answers
 * through callbacks, so those that go on with the component hold a `Ref` and check it first.
 */
#include "app/scenes/QuickMatch.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "playfield/Data.h"
#include "playfield/PlayfieldShell.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

/// Goes with every failure: the scene has no screen to tell it on.
void Report(const Engine::Failure& failure) {
    Engine::Log::Exception(failure);
}

/// Whether it is the player's turn in the match again, or the match is over; none until the backend has answered.
/// Shared with the answer, which may come after the asker is gone.
std::shared_ptr<const std::optional<bool>> AskWhetherBack(const std::string& gameId) {
    const auto isBack = std::make_shared<std::optional<bool>>();
    TApi::ListRunningGames().Done(
        [isBack, gameId](const std::vector<Tovaro::RunningGame>& games) {
            const auto game = std::ranges::find(games, gameId, &Tovaro::RunningGame::Id);
            *isBack = game != games.end() && (game->IsMyTurn || game->IsFinished);
        },
        [isBack](const Engine::Failure& failure) {
            // A failure counts as "not yet": were the flag left empty, the waiting routine would
            // never get past this question to ask again.
            Report(failure);
            *isBack = false;
        });
    return isBack;
}

} // namespace

void QuickMatch::Start() {
    if (!TApi::IsInitialised()) {
        Engine::Log::Error("There is no backend to play against");
        return;
    }
    // Looks the match up when the turn is sent, not now, as `Data` may hold another one by then.
    PlayfieldShell::TurnWasSent = [self = Engine::Ref(this)] {
        if (self && Data::Instance() && Data::Instance()->TovaroRunningGame) {
            self->StartRoutine(self->WaitForTheOpponent(Data::Instance()->TovaroRunningGame->Id));
        }
    };
    SignIn();
}

void QuickMatch::OnTeardown() {
    // The hook is static and would otherwise outlive this component.
    PlayfieldShell::TurnWasSent = {};
}

void QuickMatch::SignIn() {
    if (TApi::HasSession()) {
        Open();
        return;
    }
    const std::string name = "player-" + Engine::Random::Guid().substr(0, 6);
    const std::string mail = name + "@" + Settings::Current()->LocalBackend.MailDomain;
    UIWorking::Watch(TApi::Signup(name, Engine::Random::Guid(), mail))
        .Done(
            [self = Engine::Ref(this)](const Tovaro::Session&) {
                if (self) {
                    self->Open();
                }
            },
            Report);
}

// An empty `gameId` takes the first unfinished match; a given one is found even when finished, so
// that its end can be shown.
void QuickMatch::Open(std::string gameId) {
    UIWorking::Watch(TApi::ListRunningGames())
        .Done(
            [self = Engine::Ref(this), gameId](const std::vector<Tovaro::RunningGame>& games) {
                if (!self) {
                    return;
                }
                const auto playing = std::ranges::find_if(games, [&](const Tovaro::RunningGame& game) {
                    return gameId.empty() ? !game.IsFinished : game.Id == gameId;
                });
                if (playing == games.end()) {
                    TApi::RequestGameRunFromRandom().Done(
                        [self](const Tovaro::RunningGameRequest&) {
                            TApi::Update();
                            if (self) {
                                self->Open();
                            }
                        },
                        Report);
                    return;
                }
                const Tovaro::RunningGame& game = *playing;
                // The callback captures a copy of the match, because `game` refers into a list
                // that may be gone when the state arrives.
                TApi::GetRunningGameState(game).Done(
                    [self, game](const Tovaro::GameState& state) {
                        const Engine::Ref<Data> data = Data::Instance();
                        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
                        if (!data || !manager) {
                            return;
                        }
                        // Filled before the change of screen, so that the play screen finds the
                        // match in place.
                        data->TovaroRunningGame = game;
                        data->TovaroGameState = state;
                        data->HasData = true;
                        data->ShowReplay = true;
                        data->StartAtReplayIdxOffset = 0;
                        manager->GotoScreen(UIScreenManager::FindScreenByName("Playscreen"));
                        // The other side may open the match.
                        if (self && !game.IsMyTurn && !game.IsFinished) {
                            self->StartRoutine(self->WaitForTheOpponent(game.Id));
                        }
                    },
                    Report);
            },
            Report);
}

// Takes the id by value, as a reference could dangle once the routine is suspended.
Engine::Routine QuickMatch::WaitForTheOpponent(std::string gameId) {
    for (;;) {
        // Pauses before each question, and the next waits for the answer: one that takes 0.5 s
        // makes a round of about 1.5 s.
        co_yield Engine::WaitSeconds{1};
        const std::shared_ptr<const std::optional<bool>> isBack = AskWhetherBack(gameId);
        while (!isBack->has_value()) {
            co_yield Engine::NextFrame{};
        }
        if (**isBack) {
            Open(gameId);
            co_return;
        }
    }
}
