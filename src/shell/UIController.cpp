// Placeholder until the lobby controller is written.
#include "shell/UIController.h"

void UIController::DoLogin() {}
void UIController::DoLogin(const std::string&, const std::string&) {}
void UIController::DoRegister() {}
void UIController::DoLogout() {}
void UIController::RefreshNameAndRating() {}
Engine::Promise<std::pair<std::string, std::int32_t>> UIController::GetNameAndRating() {
    return Engine::Promise<std::pair<std::string, std::int32_t>>::Resolved({});
}
Engine::Promise<std::int32_t> UIController::GetRating() {
    return Engine::Promise<std::int32_t>::Resolved(0);
}
Engine::Promise<std::int32_t> UIController::GetRating(const Tovaro::Player&) {
    return Engine::Promise<std::int32_t>::Resolved(0);
}
std::optional<std::string> UIController::GetName() const {
    return {};
}
void UIController::DoForum() {}
void UIController::DoWhatsapp() {}
void UIController::DoTelegram() {}
void UIController::DoNewGame() {}
void UIController::DoNewGameForReals() {}
void UIController::DoGame(const Tovaro::RunningGame&, const Tovaro::GameState&, bool, std::int32_t) {}
void UIController::DoAdThenGame(const Tovaro::RunningGame&, const Tovaro::GameState&, bool, std::int32_t) {}
void UIController::DoAbandon() {}
void UIController::DoGoNextAfterGameEnd() {}
void UIController::DoUndo() {}
void UIController::DoConfirm() {}
void UIController::DoReplayLeft() {}
void UIController::DoReplayRight() {}
void UIController::Start() {}
Engine::Routine UIController::CoStart() {
    co_return;
}
