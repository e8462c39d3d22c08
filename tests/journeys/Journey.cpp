/*
 * Drives the game as a player would: it finds buttons and fields by their visible text, clicks and
 * types, and runs frames until the result shows. The constructor prepares servers, settings and
 * clock and starts the game; `SignUp` then leads from the first screen to the lobby, where the
 * other helpers take over. Nearly every wait goes through `WaitUntil`, which gives up after thirty
 * seconds of real time. A failed `ASSERT` in a helper leaves only that helper, so the calling test
 * runs on unless it checks for itself.
 */
#include "journeys/Journey.h"

#include "app/backends/Backends.h"
#include "backend/TApi.h"
#include "backend/nakama/BackendNakamaNotificationSocket.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "playfield/GameLoop.h"
#include "rules/Gameplay.h"
#include "shell/screens/UIGame.h"
#include "support/BoardPointer.h"
#include "widgets/UIModal.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace {

// Starts from the settings the game would load and redirects only the addresses. The loaded key
// stays when the servers name none of their own.
Settings JourneySettings(const GameServers& servers) {
    Settings settings = Settings::Load();
    settings.GameServer.Url = servers.ServerUrl();
    settings.GameServer.Key = servers.ServerKey().value_or(settings.GameServer.Key);
    settings.AvatarUrl = servers.AvatarUrl();
    return settings;
}

} // namespace

// `settings` is built from the addresses of `servers`, so the servers have to be initialized
// first. The body moves the clock by its distance from the machine's: if it reads 10:00:00 while
// the machine says 10:05:00, it advances by 300 seconds. The game starts last, when all of this is
// in place.
Journey::Journey(std::vector<std::string> serverArguments, Where backend)
    : servers(VORN_VALIDATOR, VORN_SERVER, std::move(serverArguments)), backend(backend),
      settings(Settings::Use(JourneySettings(servers))) {
    // The servers keep the machine's time: so does the game, for the time left to move.
    clock->Advance(std::chrono::duration<double>(std::chrono::system_clock::now() - clock->Wall()).count());
    StartGame();
}

// Shared by the constructor and `RestartGame`. The backend is started before the game is loaded,
// so the game finds it from its first frame.
void Journey::StartGame() {
    if (backend == Where::LocalBackend) {
        Backends::StartLocal();
    } else {
        Backends::StartServer(servers.ServerUrl());
    }
    LoadGame();
    Settle();
}

// Ends the backend before the window is reopened, then starts both anew. `servers` and the clock
// are left alone, so accounts on the server outlive the restart.
void Journey::RestartGame() {
    TApi::Shutdown();
    ReopenWindow();
    StartGame();
}

void Journey::SignUp(const std::string& name) {
    ASSERT_TRUE(WaitForScreen("InterstitialPrivacy"));
    Snap("consent");
    EXPECT_FALSE(FindButton("accept")->IsInteractable()) << "not before the box is ticked";
    TapSwitch();
    Tap("accept");
    ASSERT_TRUE(WaitForScreen("Decision"));
    Snap("decision");
    // "I'm new here" leads into the tutorial: an account of one's own is made from the login.
    Tap("Log in");
    ASSERT_TRUE(WaitForScreen("Login"));
    Tap("sign up");
    ASSERT_TRUE(WaitForScreen("Registration"));
    Fill("name", name);
    Fill("mail address", name + "@example.org");
    Fill("password, at least 8 characters", "correct horse");
    Fill("password again", "correct horse");
    Snap("registration");
    Tap("sign up");
    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitForText(name));
    Snap("lobby");
}

void Journey::Tap(std::string_view text) {
    TapWhenReady([&] { return FindButton(text); }, fmt::format("button \"{}\"", text));
}

// Goes by the id, since two matches against the same opponent would show the same name.
void Journey::TapMatch(std::string_view id) {
    TapWhenReady(
        [&] {
            for (const Engine::Ref<UIGame>& row : Shown<UIGame>()) {
                if (row->Entry.Id == id) {
                    return row->button;
                }
            }
            // An empty reference is no failure yet: `TapWhenReady` runs another frame and searches
            // again.
            return Engine::Ref<Engine::Button>();
        },
        fmt::format("row of the match {}", id));
}

// Waits until the button exists, is enabled and takes presses, then clicks it and lets the screen
// settle. `what` only words the failure message.
void Journey::TapWhenReady(const std::function<Engine::Ref<Engine::Button>()>& find, std::string_view what) {
    Engine::Ref<Engine::Button> button;
    const bool isThere = WaitUntil([&] {
        // A fade takes every tap.
        if (IsFading()) {
            return false;
        }
        // Searched anew on each round, so that a row rebuilt during the wait is not clicked
        // through an old reference.
        button = find();
        return button && button->IsInteractable() && button->IsTakingPresses();
    });
    ASSERT_TRUE(isThere) << "no " << what << " to tap on " << ScreenShown();
    Click(button->Object());
    Settle();
}

// Compares the whole placeholder, so "password" does not find "password again". If several shown
// fields match, the last one wins, as the loop runs on. The click comes before the typing to give
// the field the keyboard. Unlike `Tap`, this does not settle afterwards.
void Journey::Fill(std::string_view placeholder, const std::string& text) {
    Engine::Ref<Engine::InputField> found;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Engine::Ref<Engine::InputField>& field : Shown<Engine::InputField>()) {
            if (field->Placeholder && field->Placeholder->Text == placeholder) {
                found = field;
            }
        }
        return bool(found);
    })) << "no field \""
        << placeholder << "\" on " << ScreenShown();
    Click(found->Object());
    TypeOver(text);
}

void Journey::TapSwitch() {
    const std::vector<Engine::Ref<Engine::Toggle>> switches = Shown<Engine::Toggle>();
    // Also guards `front()` below, which must not be called on an empty vector.
    ASSERT_EQ(switches.size(), 1U) << "on " << ScreenShown();
    Click(switches.front()->Object());
    Settle();
}

// Makes the first move listed and sends it. It needs the match open with the player to move, and
// does not wait for the server's answer; `ReturnToLobby` does that by waiting while the game is
// busy.
void Journey::PlayATurn() {
    // The replay of the opponent's turn ends first.
    ASSERT_TRUE(WaitUntil([] { return GameLoop::Instance() && !GameLoop::Instance()->uncommittedTurn; }));
    Frames(60, 0.1);
    const VornCore::GameState& state = GameLoop::Instance()->GetGameState();
    const VornCore::MoveList moves = VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer);
    ASSERT_FALSE(moves.empty());
    BoardPointer::Drag(moves[0].pos, moves[0].pos + moves[0].dir, [this] { Frame(); });
    Settle();
    ASSERT_TRUE(GameLoop::Instance()->uncommittedTurn) << "the drag moved nothing";
    Tap("confirm");
}

// An empty `match` accepts any match, and `orItsEnd` also accepts a finished one. The function
// returns a value, so it cannot use `ASSERT`: on a timeout it records the failure and returns a
// default entry.
GameList::Entry Journey::WaitForMyTurn(std::string_view match, bool orItsEnd) {
    GameList::Entry mine;
    const bool isThere = WaitOnTheLobby([&] {
        for (const GameList::Entry& entry : Matches()) {
            if (entry.Type == GameList::EntryType::MY_TURN && (orItsEnd || !entry.IsFinished) &&
                (match.empty() || entry.Id == match)) {
                mine = entry;
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(isThere) << "no match waits for the player";
    return mine;
}

// Taps refresh about once a second while waiting, but not while the game is busy. It clicks
// directly because `Tap` would start a wait of its own and fail the test if the button were
// missing.
bool Journey::WaitOnTheLobby(const std::function<bool()>& isDone) {
    auto nextRefresh = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    return WaitUntil([&] {
        if (isDone()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > nextRefresh && !IsBusy()) {
            // Counts from the last due time, not from now. If a tap due at 1 s happens only at 4.5
            // s, the next is due at 2 s and follows as soon as the game is free.
            nextRefresh += std::chrono::seconds(1);
            if (const Engine::Ref<Engine::Button> refresh = FindButton("icon-refresh")) {
                Click(refresh->Object());
            }
        }
        return false;
    });
}

void Journey::ReturnToLobby() {
    // Consecutive rounds without work, fade or match screen. One quiet frame is not enough, as
    // another screen change may be about to start.
    int framesAtRest = 0;
    const bool isBack = WaitUntil([&] {
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        // A missing manager counts as not ready, while a missing overlay counts as no fade.
        if (IsBusy() || !manager || (manager->fadeOverlay && manager->fadeOverlay->BlocksInput)) {
            framesAtRest = 0;
            return false;
        }
        if (ScreenShown() == "Playscreen") {
            if (const Engine::Ref<Engine::Button> back = FindButton("icon-back")) {
                // May be clicked again in later rounds, for as long as the match screen stays.
                Click(back->Object());
            }
            framesAtRest = 0;
            return false;
        }
        // Done on the 21st quiet round. On a screen other than these two the count stands still,
        // and the wait runs out.
        return ScreenShown() == "Main" && ++framesAtRest > 20;
    });
    if (!isBack) {
        // Taken before the assertion, which leaves the function.
        Snap("stuck");
    }
    ASSERT_TRUE(isBack) << "stuck on " << ScreenShown();
}

// Gives the first match of that name as a copy, which stays good when the list is rebuilt.
std::optional<GameList::Entry> Journey::MatchWith(std::string_view opponent) {
    for (const GameList::Entry& entry : Matches()) {
        if (entry.Name == opponent) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<GameList::Entry> Journey::MatchWithId(std::string_view id) {
    for (const GameList::Entry& entry : Matches()) {
        if (entry.Id == id) {
            return entry;
        }
    }
    return std::nullopt;
}

// Does not tap refresh: all three rows have to arrive without it.
bool Journey::WaitForTheFirstMatches() {
    return WaitUntil([] { return MatchWith("Anna") && MatchWith("Benjamin") && MatchWith("Carla"); });
}

std::vector<GameList::Entry> Journey::Matches() {
    std::vector<GameList::Entry> entries;
    for (const Engine::Ref<UIGame>& row : Shown<UIGame>()) {
        // The start button is a `UIGame` row too, but no match.
        if (!row->Entry.IsStartButton) {
            entries.push_back(row->Entry);
        }
    }
    return entries;
}

bool Journey::IsBusy() {
    const Engine::Ref<UIWorking> working = UIWorking::Instance();
    return working && working->IsWorking();
}

bool Journey::IsFading() {
    for (const Engine::Ref<Engine::CanvasGroup>& cover : Shown<Engine::CanvasGroup>()) {
        // A cover that is already transparent still counts while it blocks input, since it would
        // swallow the click.
        if (cover->Object().Name == "Fade" && (cover->Alpha > 0 || cover->BlocksInput)) {
            return true;
        }
    }
    return false;
}

// An entry for the player is not enough; its `Channel` must be set too. Tests wait for this before
// the other player acts, so that the news is not missed.
bool Journey::IsListeningTo(const std::string& playerId) {
    for (const Engine::Ref<Engine::Component>& component : Engine::Scene::ActiveComponents()) {
        if (const auto* socket = dynamic_cast<const Tovaro::BackendNakamaNotificationSocket*>(component.Get())) {
            const auto chat = socket->Chats().find(playerId);
            if (chat != socket->Chats().end() && chat->second.Channel) {
                return true;
            }
        }
    }
    return false;
}

bool Journey::ShowsMessage() {
    const Engine::Ref<UIModal> modal = UIModal::Instance();
    return modal && modal->Object().IsActiveInHierarchy();
}

// Asks before running a frame, so a condition that already holds costs nothing, and asks again
// before looking at the deadline, so one met in the last frame still counts. `isDone` runs many
// times, and any side effect is repeated with it. The short sleep leaves the server processes time
// to work.
bool Journey::WaitUntil(const std::function<bool()>& isDone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!isDone()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame(0.1);
    }
    return true;
}

// Settles even after a timeout. The result is the one from before settling.
bool Journey::WaitForScreen(std::string_view name) {
    const bool shown = WaitUntil([&] { return ScreenShown() == name; });
    Settle();
    return shown;
}

bool Journey::WaitForText(std::string_view text) {
    return WaitUntil([&] { return Shows(text); });
}

// Keeps the game running for this much real time. More than thirty seconds would fail, because
// `WaitUntil` gives up first.
void Journey::Linger(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    EXPECT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() > end; }));
}

void Journey::Settle() {
    Frames(20, 0.05);
}

// Numbers the pictures within a test from 01, so that they sort in the order taken: those of
// `SignUp` end in "01-consent", "02-decision", "03-registration" and "04-lobby". It waits for
// fades to end, so no picture shows a half-covered screen.
void Journey::Snap(const std::string& step) {
    EXPECT_TRUE(WaitUntil([] { return !IsFading(); })) << "a fade that does not end";
    Settle();
    Snapshot(fmt::format("{}-{:02}-{}", TestName(), ++snaps, step));
}
