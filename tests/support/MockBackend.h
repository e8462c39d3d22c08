/*
 * Turns the backend interface into a gmock object, so that a test sets what an operation returns
 * with ON_CALL and what calls it demands with EXPECT_CALL. The constructor scripts GetGame alone,
 * to return the game the mock was built with. The using-declarations make the base's event senders
 * callable from a test, which can then play the server's part.
 */
#pragma once

#include "backend/BackendAbstract.h"

#include <gmock/gmock.h>

/// A backend whose every operation a test scripts. Its events can be raised from outside.
class MockBackend : public Tovaro::BackendAbstract {
public:
    explicit MockBackend(Tovaro::Game game = {.Id = "game", .Name = "Vorn"});
    ~MockBackend() override;

    using BackendAbstract::SendOnChatSessionUpdate;
    using BackendAbstract::SendOnFriendsUpdate;
    using BackendAbstract::SendOnNewRunningGameStateForYou;
    using BackendAbstract::SendOnNewRunRequest;

    // The default argument lets P<> stand for a promise without a value, beside P<bool> for one
    // that carries a bool.
    template <class T = void>
    using P = Engine::Promise<T>;
    using S = Tovaro::SessionArg;
    using Text = const std::string&;
    using Match = const Tovaro::RunningGame&;
    using Who = const Tovaro::Player&;

    // `override` makes the compiler reject a signature that no longer matches the base class. The
    // argument types stand in parentheses of their own, so that the macro takes them as one
    // argument despite the commas.
    MOCK_METHOD(P<Tovaro::Session>, Signup, (Text, Text, Text), (override));
    MOCK_METHOD(P<Tovaro::Session>, LoginByName, (Text, Text), (override));
    MOCK_METHOD(P<Tovaro::Session>, LoginByMail, (Text, Text), (override));
    MOCK_METHOD(P<>, Logout, (S), (override));
    MOCK_METHOD(P<std::vector<Tovaro::Game>>, ListGames, (S), (override));
    MOCK_METHOD(P<std::vector<Tovaro::RunningGame>>, ListRunningGames, (S), (override));
    MOCK_METHOD(P<Tovaro::RunningGameRequest>, RequestGameRunFromRandom, (S), (override));
    MOCK_METHOD(P<Tovaro::RunningGameRequest>, RequestGameRunFromFriend, (S, const Tovaro::Friend&), (override));
    MOCK_METHOD(P<>, AcceptGameRunRequest, (S, Match), (override));
    MOCK_METHOD(P<>, DenyGameRunRequest, (S, Match), (override));
    MOCK_METHOD(P<Tovaro::GameState>, GetRunningGameState, (S, Match), (override));
    MOCK_METHOD(P<>, SendTurnToRunningGame, (S, Match, const Tovaro::NewTurn&), (override));
    MOCK_METHOD(P<>, AbandonRunningGame, (S, Match), (override));
    MOCK_METHOD(P<>, ReportCheating, (S, Match, const Tovaro::GameState&), (override));
    MOCK_METHOD(P<bool>, IsSubscribed, (S, Text), (override));
    MOCK_METHOD(P<>, SetSubscribed, (S, Text, bool), (override));
    MOCK_METHOD(P<>, AddFriend, (S, Text), (override));
    MOCK_METHOD(P<>, RemoveFriend, (S, Text), (override));
    MOCK_METHOD(P<>, BlockFriend, (S, Text), (override));
    MOCK_METHOD(P<std::vector<Tovaro::Friend>>, ListFriends, (S), (override));
    MOCK_METHOD(P<>, SendChatMessage, (S, Who, Text, Text), (override));
    MOCK_METHOD(P<Tovaro::ChatSession>, GetChatMessages, (S, Who), (override));
    MOCK_METHOD(P<>, MarkChatRead, (S, Who), (override));
    MOCK_METHOD(P<int>, GetRating, (S, Who), (override));
    MOCK_METHOD(P<int>, GetMatchesStarted, (S, Who), (override));
    MOCK_METHOD(P<>, SetupPostTutorialState, (S, const std::vector<Tovaro::PostTutorialGameState>&), (override));
    // An ON_CALL that a test adds later takes precedence over the constructor's.
    MOCK_METHOD(Tovaro::Game, GetGame, (), (override));
    // Saving and clearing store nothing: LoadSession goes on returning what was scripted for it,
    // whatever was saved before.
    MOCK_METHOD(void, SaveSession, (S), (override));
    MOCK_METHOD(void, ClearSession, (), (override));
    // Unscripted, gmock returns a default-constructed value, here an unset optional: no stored
    // session.
    MOCK_METHOD(std::optional<Tovaro::Session>, LoadSession, (), (override));
    MOCK_METHOD(std::optional<Tovaro::Error>, GetError, (), (override));
    MOCK_METHOD(P<>, NudgeOpponent, (S, Match), (override));
    // Does nothing unless scripted, so calling it moves no work forward.
    MOCK_METHOD(void, Update, (), (override));
    MOCK_METHOD(P<bool>, IsUsernameAvailable, (S, Text), (override));
    MOCK_METHOD(P<bool>, IsMailAvailable, (S, Text), (override));
};
