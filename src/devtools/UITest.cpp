/*
 * Builds a match from a map text and shows it without asking a backend for one. Update watches for
 * the key and calls Test, which loads the rules' state, wraps it in the backend's types and passes
 * both to the controller.
 */
#include "devtools/UITest.h"

#include "backend/GameState.h"
#include "backend/RunningGame.h"
#include "backend/TApi.h"
#include "config/VornConfig.h"
#include "devtools/CheatKeys.h"
#include "engine/core/Input.h"
#include "playfield/GameSetup.h"
#include "shell/UIController.h"

#include <memory>

void UITest::Update() {
    if (VornConfig::global.IsTestEnabled && Engine::Input::WentDown(Engine::Key::T) && AreDeveloperKeysFree()) {
        Test();
    }
}

void UITest::Test() const {
    VornCore::GameState rules = GameSetup::LoadPlayfield(Field.name, Field.text, 0, 0);
    // Both seats need an object, because the Players list below dereferences them.
    rules.players = {std::make_shared<Tovaro::Player>(), std::make_shared<Tovaro::Player>()};
    const Tovaro::Player me{.Id = "test-me"};
    const Tovaro::RunningGame lobby{.Id = "test", .Game = TApi::GetGame(), .IsFinished = false};
    // One text serves as both the current and the initial state, which with an empty history makes
    // a match where nobody has moved.
    const std::string json = VornCore::GameState::ToJson(rules);
    const Tovaro::GameState state{.Id = "test-game",
                                  .Current = json,
                                  .History = {},
                                  .Initial = json,
                                  .ActivePlayer = me,
                                  .Players = {*rules.players[0], *rules.players[1]}};
    // Without a live controller the built match is simply dropped.
    if (const Engine::Ref<UIController> controller = UIController::Instance()) {
        controller->DoGame(lobby, state, false, 0);
    }
}
