/*
 * Pins the one-line texts of the backend's plain records and the small answers they compute from
 * their own fields, namely the name shown for a match and the players seated in it.
 */
#include "backend/Error.h"
#include "backend/Friend.h"
#include "backend/GameState.h"
#include "backend/RunningGame.h"
#include "backend/Session.h"

#include <gtest/gtest.h>

using namespace Tovaro;

TEST(Records, HaveOneLineTextForms) {
    EXPECT_EQ((Session{"abc", {"u1", "ann", {"p1", "Ann"}}}.ToString()),
              "[Session Id=abc Me=[User Id=u1 Name=ann Player=[Player Id=p1 Name=Ann]]]");
    EXPECT_EQ((RunningGame{.Id = "r", .Game = {"g", "Vorn"}, .Name = "n", .IsMyTurn = true}.ToString()),
              "[RunningGame Id=r Game=[Game Id=g Name=Vorn] Name=n Opponent= IsMyTurn=True]");
    // The history appears as its length only, so two empty turns print as 2.
    EXPECT_EQ((GameState{"g1", "{}", {{}, {}}}.ToString()), "[GameState Id=g1 Current={} History=2]");
    EXPECT_EQ(Turn{"{}"}.ToString(), "[Turn Player=[Player Id= Name=] Payload={}]");
    EXPECT_EQ((Friend{"f", "Bo", Friend::StateType::IS_BLOCKED}.ToString()), "[Friend Id=f Name=Bo State=IS_BLOCKED]");
    EXPECT_EQ((Error{ErrorType::UNKNOWN, "oh"}.ToString()), "[Error Type=UNKNOWN Text=oh]");
}

TEST(Records, AMatchIsNamedAfterItsOpponentOnceThereIsOne) {
    EXPECT_EQ(RunningGame{}.VisibleName(), "no opponent yet");
    EXPECT_EQ((RunningGame{.Opponent = Player{"b", ""}}.VisibleName()), "no opponent yet");
    EXPECT_EQ((RunningGame{.Opponent = Player{"b", "Bo"}}.VisibleName()), "Bo");
}

TEST(Records, SeatsWithoutAnIdAreNotPlayers) {
    const GameState match{.Players = {{}, {""}, {"a"}, {"b"}}};
    // Only a and b have an id, so four seats make two players. The other player is the first one
    // in seat order whose id differs from the given one, and there is none when a sits alone.
    EXPECT_EQ(match.PlayersInGame(), 2);
    EXPECT_EQ(match.OtherPlayerId("a"), "b");
    EXPECT_EQ(match.OtherPlayerId(""), "a");
    EXPECT_EQ((GameState{.Players = {{""}, {"a"}}}.OtherPlayerId("a")), std::nullopt);
}
