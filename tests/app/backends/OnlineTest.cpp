/*
 * Plays the online game against running server processes, covering friends, chat, matches,
 * ratings, refusals and reconnection. Ada acts through the TApi facade and the other player
 * through a separate backend, so what one side does can be checked from the other. Matches and
 * messages reach the other side with a delay, so the helpers poll over frames until a condition
 * holds. The last test bypasses both and calls the server through a bare Nakama client, to put
 * many requests in flight together.
 */
#include "app/backends/Backends.h"
#include "backend/StringSerializationAPI.h"
#include "backend/nakama/BackendNakama.h"
#include "config/Settings.h"
#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "rules/Gameplay.h"
#include "rules/VornAi.h"
#include "support/EngineTest.h"
#include "support/GameServers.h"
#include "support/OtherPlayer.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <set>
#include <string>

using testing::Gt;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;
using Tovaro::Friend;
using Tovaro::RunningGame;

namespace {

// A base class listed before EngineTest, because bases are constructed in order: the folder must
// exist when its path is passed to EngineTest, and it is removed after EngineTest has been
// destroyed. A member would be created too late.
struct DataFolder {
    TempFolder Folder;
};

/// Two players on the real stand-in game server and validation service: "ada" through the facade, as the game plays,
/// and "bob" through a backend of his own.
class Online : DataFolder, public EngineTest {
protected:
    explicit Online(std::vector<std::string> serverArguments = {})
        : EngineTest({.PersistentDataPath = Folder.Path}),
          servers(VORN_VALIDATOR, VORN_SERVER, std::move(serverArguments)) {
        // A server that brings its own key has it copied into the current settings before
        // StartServer runs, so that whatever the start reads is already the new key.
        if (servers.ServerKey()) {
            Settings keyed = *Settings::Current();
            keyed.GameServer.Key = *servers.ServerKey();
            settings = Settings::Use(std::move(keyed));
        }
        Backends::StartServer(servers.ServerUrl());
    }
    // The body runs before the members are destroyed, so the facade shuts down while the servers
    // still exist.
    ~Online() override { TApi::Shutdown(); }

    std::unique_ptr<Tovaro::BackendNakama> NewBackend() const { return OtherPlayer::NewBackend(servers.ServerUrl()); }

    static Tovaro::NewTurn BestTurn(const Tovaro::GameState& stored, const Tovaro::Session& mover) {
        return OtherPlayer::BestTurn(stored, mover);
    }

    /// Ada's only match, once it has what `isReady` asks for; the server brings it up to date when it is listed.
    RunningGame AdasMatch(const std::function<bool(const RunningGame&)>& isReady) {
        // Each attempt lists the games again, which is also what prompts the server to update the
        // match. A failed wait is recorded but does not stop the test, since ASSERT cannot be used
        // in a function that returns a value; the caller then gets the last match seen.
        RunningGame match;
        EXPECT_TRUE(FramesUntil([&] {
            const std::vector<RunningGame> rows = Await(TApi::ListRunningGames());
            if (rows.size() != 1) {
                return false;
            }
            match = rows[0];
            return isReady(match);
        })) << match.ToString();
        return match;
    }

    /// Ada writes to `to` until `isHeard`, once a second, since the other side's connection joins their conversation
    /// a little after it opens.
    bool SendUntilHeard(const Friend& to, const std::string& text, const std::function<bool()>& isHeard) {
        auto sending = Engine::Promise<>::Resolved();
        // A default time point is the clock's epoch, so the first message goes out without waiting
        // a second. After that, a new one needs the previous send to have settled as well.
        auto lastSent = std::chrono::steady_clock::time_point();
        return FramesUntil([&] {
            if (!sending.IsPending() && std::chrono::steady_clock::now() - lastSent > std::chrono::seconds(1)) {
                lastSent = std::chrono::steady_clock::now();
                // The result is not awaited, so a failed send is simply followed by another. The
                // same text can arrive several times, and callers must not count on one copy.
                sending = TApi::SendChatMessage({.Id = to.Id, .Name = to.Name}, text, "");
            }
            return isHeard();
        });
    }

    GameServers servers;
    Engine::Connection settings;
    // The names are made by servers, which must therefore stay declared above them.
    const std::string Ada = servers.Named("ada");
    const std::string Bob = servers.Named("bob");
    const std::string Eve = servers.Named("eve");
};

bool HasFriend(const std::vector<Friend>& friends, const std::string& name, Friend::StateType state) {
    return std::ranges::any_of(friends,
                               [&](const Friend& entry) { return entry.Name == name && entry.State == state; });
}

} // namespace

TEST_F(Online, TwoPlayersBefriendChatAndPlayAMatchToItsRating) {
    const Tovaro::Session ada = Await(TApi::Signup(Ada, "correct horse", Ada + "@example.org"));
    const auto bobsBackend = NewBackend();
    const Tovaro::Session bob = Await(bobsBackend->Signup(Bob, "battery staple", Bob + "@example.org"));

    Await(TApi::AddFriend(Bob));
    // A request from one side shows up on the other as waiting for confirmation; adding Ada in
    // return is what confirms it.
    EXPECT_TRUE(HasFriend(Await(bobsBackend->ListFriends(bob)), Ada, Friend::StateType::IS_WAITING_FOR_CONFIRMATION));
    Await(bobsBackend->AddFriend(bob, Ada));
    const std::vector<Friend> adasFriends = Await(TApi::ListFriends());
    ASSERT_TRUE(HasFriend(adasFriends, Bob, Friend::StateType::IS_FRIEND));

    // Bob's realtime connection, made by his friend list, hears Ada's message as it is sent.
    std::vector<std::string> bobHeardFrom;
    // Connected before the first message is sent, so that none can be missed.
    const Engine::Connection heard =
        bobsBackend->OnChatSessionUpdate.Connect([&](const Tovaro::Player& from) { bobHeardFrom.push_back(*from.Id); });
    ASSERT_TRUE(SendUntilHeard(adasFriends[0], "shall we?", [&] { return !bobHeardFrom.empty(); }));
    EXPECT_EQ(bobHeardFrom.front(), ada.Me.Id);
    const Tovaro::ChatSession chat = Await(bobsBackend->GetChatMessages(bob, ada.Me.Player));
    ASSERT_THAT(chat.Messages, SizeIs(Gt(0)));
    EXPECT_EQ(chat.Messages[0].Text, "shall we?");
    EXPECT_EQ(chat.Messages[0].Sender.Name, Ada);

    // Ada challenges Bob, and they play the match out, each when it is their turn. Bob's device has asked to hear of
    // them.
    Await(bobsBackend->SetSubscribed(bob, "bobs-device", true));
    EXPECT_TRUE(Await(bobsBackend->IsSubscribed(bob, "bobs-device")));
    Await(TApi::RequestGameRunFromFriend(adasFriends[0]));
    int bobsUpdates = 0;
    const Engine::Connection updates = bobsBackend->OnFriendsUpdate.Connect([&] { ++bobsUpdates; });
    RunningGame match = AdasMatch([](const RunningGame& row) { return row.Opponent && row.Opponent->HasId(); });
    EXPECT_EQ(match.Opponent->Id, bob.Me.Id);
    // The bots' styles can chase each other round for ever; whoever is to move then gives up.
    for (int turns = 0; !match.IsFinished && turns < 200; ++turns) {
        if (match.IsMyTurn) {
            Await(TApi::SendTurnToRunningGame(match, BestTurn(Await(TApi::GetRunningGameState(match)), ada)));
        } else {
            const std::vector<RunningGame> bobs = Await(bobsBackend->ListRunningGames(bob));
            // When it is not Ada's turn it must be Bob's. Checking this from his own list catches
            // the two views drifting apart.
            ASSERT_THAT(bobs, SizeIs(1));
            ASSERT_TRUE(bobs[0].IsMyTurn) << bobs[0].ToString();
            Await(bobsBackend->SendTurnToRunningGame(
                bob, bobs[0], BestTurn(Await(bobsBackend->GetRunningGameState(bob, bobs[0])), bob)));
        }
        match = Await(TApi::ListRunningGames()).at(0);
    }
    // A match still open after 200 turns is abandoned by Ada, so that the result and rating checks
    // below have a finished match to look at.
    if (!match.IsFinished) {
        Await(TApi::AbandonRunningGame(match));
        match = Await(TApi::ListRunningGames()).at(0);
    }
    ASSERT_TRUE(match.IsFinished);
    EXPECT_NE(match.IsWinner, match.IsLooser);
    EXPECT_THAT(match.RatingNew, Gt(0));
    EXPECT_EQ(Await(TApi::GetRating(ada.Me.Player)), match.RatingNew);
    const RunningGame bobsView = Await(bobsBackend->ListRunningGames(bob)).at(0);
    EXPECT_TRUE(bobsView.IsFinished);
    EXPECT_EQ(bobsView.IsWinner, match.IsLooser);
    EXPECT_EQ(Await(bobsBackend->GetRating(bob, bob.Me.Player)), bobsView.RatingNew);
    EXPECT_THAT(bobsUpdates, Gt(0)) << "Ada's turns were never announced to Bob";
}

TEST_F(Online, ABotTakesARandomRequestAndAnswersEveryTurn) {
    const Tovaro::Session ada = Await(TApi::Signup(Ada, "correct horse", Ada + "@example.org"));
    Await(TApi::RequestGameRunFromRandom());
    RunningGame match = AdasMatch([](const RunningGame& row) { return row.IsMyTurn; });
    ASSERT_TRUE(match.Opponent && match.Opponent->HasId()) << "no bot has joined";
    for (int turns = 0; turns < 3 && !match.IsFinished; ++turns) {
        const Tovaro::GameState before = Await(TApi::GetRunningGameState(match));
        Await(TApi::SendTurnToRunningGame(match, BestTurn(before, ada)));
        match = AdasMatch([&](const RunningGame& row) { return row.IsMyTurn || row.IsFinished; });
        // Ada's turn adds at least one entry and the answer at least one more. From 3 entries the
        // history must reach 5, since 4 would be her turn alone.
        EXPECT_THAT(Await(TApi::GetRunningGameState(match)).History, SizeIs(Gt(before.History.size() + 1)))
            << "the bot has not answered";
    }
}

TEST_F(Online, RefusesAStrangerAnIllegalTurnAndAnUnknownToken) {
    const Tovaro::Session ada = Await(TApi::Signup(Ada, "correct horse", Ada + "@example.org"));
    Await(TApi::RequestGameRunFromRandom());
    const RunningGame match = AdasMatch([](const RunningGame& row) { return row.IsMyTurn; });
    const Tovaro::GameState stored = Await(TApi::GetRunningGameState(match));

    const auto strangersBackend = NewBackend();
    const Tovaro::Session stranger = Await(strangersBackend->Signup(Eve, "correct horse", Eve + "@example.org"));
    EXPECT_ANY_THROW(Await(strangersBackend->GetRunningGameState(stranger, match)));
    EXPECT_ANY_THROW(Await(strangersBackend->SendTurnToRunningGame(stranger, match, BestTurn(stored, stranger))));

    // Only the turn is replaced, by a move from 0,0 in direction 0,-1; the rest of the payload
    // stays as computed for a legal turn. The stored state must be unchanged after the refusal.
    Tovaro::NewTurn illegal = BestTurn(stored, ada);
    illegal.TurnPayload = R"({"turns":[{"pos":{"x":0,"y":0},"dir":{"x":0,"y":-1}}]})";
    EXPECT_ANY_THROW(Await(TApi::SendTurnToRunningGame(match, illegal)));
    EXPECT_EQ(Await(TApi::GetRunningGameState(match)).Current, stored.Current) << "a refused turn was stored";

    // A token that the server did not sign counts as an expired session.
    const std::string token = Engine::Preferences::GetString("nakama.session", "");
    ASSERT_FALSE(token.empty());
    // The token ends in its signature, so changing the last two characters leaves the claims
    // readable but breaks the signature. LoadSession therefore still returns a session, and the
    // refusal comes with the first request to the server, which is where the error type is set.
    Engine::Preferences::SetString("nakama.session", token.substr(0, token.size() - 2) + "xx");
    const auto restarted = NewBackend();
    const std::optional<Tovaro::Session> forged = restarted->LoadSession();
    ASSERT_TRUE(forged);
    EXPECT_ANY_THROW(Await(restarted->ListRunningGames(forged)));
    ASSERT_TRUE(restarted->GetError());
    EXPECT_EQ(restarted->GetError()->Type, Tovaro::ErrorType::INVALID_SESSION);
}

TEST_F(Online, TheRealtimeConnectionComesBackAfterTheServerRestarts) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "restarts the game server";
    }
    const Tovaro::Session ada = Await(TApi::Signup(Ada, "correct horse", Ada + "@example.org"));
    const auto bobsBackend = NewBackend();
    const Tovaro::Session bob = Await(bobsBackend->Signup(Bob, "battery staple", Bob + "@example.org"));
    Await(bobsBackend->AddFriend(bob, Ada));
    Await(TApi::AddFriend(Bob));
    Await(bobsBackend->ListFriends(bob));
    // Bob's friend list opens his realtime connection; these frames give it time to be
    // established, so that the kill breaks a live connection and not one still being made.
    Frames(200);

    // SIGKILL gives the server no chance to close its connections in an orderly way. The listener
    // is attached afterwards, so it counts just what arrives through the renewed connection.
    servers.RestartServer(SIGKILL);
    int heard = 0;
    const Engine::Connection connection =
        bobsBackend->OnChatSessionUpdate.Connect([&](const Tovaro::Player&) { ++heard; });
    EXPECT_TRUE(SendUntilHeard(Await(TApi::ListFriends()).at(0), "still there?", [&] { return heard > 0; }))
        << servers.ServerOutput();
}

namespace {

struct ListedMatch {
    std::string id;
    std::string activePlayerId;
};
// The description gives the deserializer the member names, so they must match the keys in the
// server's reply. The same goes for the two structs below, which wrap the list in its envelope.
BOOST_DESCRIBE_STRUCT(ListedMatch, (), (id, activePlayerId))

struct ListedMatches {
    std::vector<ListedMatch> running_games;
};
BOOST_DESCRIBE_STRUCT(ListedMatches, (), (running_games))

struct ListReply {
    std::string error;
    ListedMatches data;
};
BOOST_DESCRIBE_STRUCT(ListReply, (), (error, data))

class ManyPlayers : public Online {
protected:
    // No bot joins, so that every match is between two of them.
    ManyPlayers() : Online({"--settings", SettingsFile()}) {}

    static std::string SettingsFile() {
        // Static, because the file has to outlive this call: a local folder would be removed on
        // return, before the server could read its settings.
        static const TempFolder folder;
        std::string path = (folder.Path / "late-bots.yaml").string();
        // 86400 seconds is a whole day, far longer than the test runs.
        Engine::Files::Replace(path, "StandIn:\n  BotAfterSeconds: 86400\n");
        return path;
    }
};

} // namespace

TEST_F(ManyPlayers, AHundredRequestsSixteenAtATimeMakeExactlyFiftyMatches) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "needs a game server on which no bot takes a request";
    }
    const auto client =
        Nakama::MakeClient(Backends::ServerConfig(servers.ServerUrl(), Settings::Current()->GameServer.Key));
    std::vector<Nakama::Session> players;
    players.reserve(100);
    for (int i = 0; i < 100; ++i) {
        players.push_back(Await(client->AuthenticateEmail(fmt::format("player{}@example.org", i), "correct horse",
                                                          fmt::format("player{}", i), true)));
    }
    const std::string request = fmt::format(R"({{"game":"{}"}})", Settings::Current()->GameId);
    std::vector<Engine::Promise<std::string>> inFlight;
    for (const Nakama::Session& player : players) {
        inFlight.push_back(client->Rpc(player, "v1_game_requests", request));
        // Waits after every 16 requests and once more at the last player, recognised by its
        // address. As 100 = 6 * 16 + 4, the final four replies would otherwise never be checked.
        if (inFlight.size() == 16 || &player == &players.back()) {
            for (const auto& reply : inFlight) {
                // Matches an error that holds a string, so a reply whose error is null passes.
                EXPECT_THAT(Await(reply), Not(HasSubstr("\"error\":\""))) << "a request was refused";
            }
            inFlight.clear();
        }
    }

    std::set<std::string> matches;
    for (const Nakama::Session& player : players) {
        const std::string listed = Await(client->Rpc(player, "v1_list_running_games", Settings::Current()->GameId));
        const auto rows = StringSerializationAPI::Deserialize<ListReply>(listed);
        ASSERT_THAT(rows.data.running_games, SizeIs(1)) << player.Username << ": " << listed;
        // A match without an active player is still waiting for its second one, so this rules out
        // half-filled matches.
        EXPECT_FALSE(rows.data.running_games[0].activePlayerId.empty()) << "still waiting: " << listed;
        matches.insert(rows.data.running_games[0].id);
    }
    // The set merges the two players of a match into one id, so 100 players in pairs leave 50.
    // Requests that raced and were paired wrongly would change this number or fail the checks on
    // single players above.
    EXPECT_THAT(matches, SizeIs(50));
}
