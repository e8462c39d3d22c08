#pragma once

#include "config/Settings.h"
#include "engine/core/Connection.h"
#include "engine/ui/Button.h"
#include "shell/screens/UIGameList.h"
#include "support/GameServers.h"
#include "support/GameWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// The whole game in a window without a display, on the real validation service and stand-in game server, driven
/// only by taps and typing on what its screens show. Every step that a journey names leaves a picture in the build
/// folder, numbered in order.
class Journey : public GameWindowTest {
public:
    /// The backend that the game plays on. The servers run in either case.
    enum class Where { GameServer, LocalBackend };

protected:
    explicit Journey(std::vector<std::string> serverArguments = {}, Where backend = Where::GameServer);

    /// As the program starts: the facade on its backend, then the game's scene.
    void StartGame();
    /// Closes the game as its window would and starts it again on the same data.
    void RestartGame();

    /// From the first screen to the lobby, with a new account named `name` made on the sign-up form, past the
    /// tutorial, steps pictured.
    void SignUp(const std::string& name);

    /// Waits until the button is there and takes a press, then taps its middle. Fails the test otherwise.
    void Tap(std::string_view text);
    /// Taps the row of the match with this id in the same way: two matches may have opponents of the same name.
    void TapMatch(std::string_view id);
    /// Taps the shown field with this placeholder and types `text` over what it holds.
    void Fill(std::string_view placeholder, const std::string& text);
    /// Taps the one switch on show.
    void TapSwitch();
    /// Drags a legal move of the player's on the open board and taps "confirm".
    void PlayATurn();
    /// After a turn or a result: back on the lobby once it is at rest. The lobby may open the next match that waits for
    /// the player by itself; the journey goes back from it.
    void ReturnToLobby();
    /// Waits on the lobby until a match waits for the player, the one with the id `match` if one is given. The entry
    /// of that match. With `orItsEnd`, a
    /// finished match whose result waits to be seen counts too.
    GameList::Entry WaitForMyTurn(std::string_view match = {}, bool orItsEnd = false);
    /// Waits on the lobby until `isDone`, tapping refresh now and then as a player would while a bot thinks.
    [[nodiscard]] bool WaitOnTheLobby(const std::function<bool()>& isDone);
    /// The entries of the match rows on show, start rows left out.
    static std::vector<GameList::Entry> Matches();
    /// The row of the match against `opponent`, if it is on show.
    static std::optional<GameList::Entry> MatchWith(std::string_view opponent);
    /// The row of the match with this id, if it is on show.
    static std::optional<GameList::Entry> MatchWithId(std::string_view id);
    /// Waits until the lobby shows the matches that a new account starts with.
    [[nodiscard]] bool WaitForTheFirstMatches();
    /// Whether the busy indicator or a message waits on top.
    static bool IsBusy();
    /// Whether a fade between screens, or of the tutorial, is under way.
    static bool IsFading();
    static bool ShowsMessage();
    /// Whether a realtime connection of the game has joined the chat with this player. Another player's backend in
    /// the same scene keeps its connection outside it.
    static bool IsListeningTo(const std::string& playerId);

    /// Runs frames, a tenth of a second of game time each, until `isDone`. False after 30 seconds of real time.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& isDone);
    [[nodiscard]] bool WaitForScreen(std::string_view name);
    [[nodiscard]] bool WaitForText(std::string_view text);
    /// Lets a fade or a routine end.
    void Settle();
    /// Runs frames for `seconds` of real time, as a player who takes a moment: connections open meanwhile.
    void Linger(double seconds);

    /// Writes the picture on show as "<test>-<nn>-<step>.png", once what moves has come to rest.
    void Snap(const std::string& step);

    GameServers servers;

private:
    /// Waits until `find` gives a button that can be pressed and no fade takes the tap, then taps its middle.
    void TapWhenReady(const std::function<Engine::Ref<Engine::Button>()>& find, std::string_view what);

    Where backend;
    Engine::Connection settings;
    int snaps = 0;
};

/// Names the backend in the list of tests.
inline void PrintTo(Journey::Where where, std::ostream* out) {
    *out << (where == Journey::Where::GameServer ? "game server" : "local backend");
}
