#pragma once

#include "backend/Session.h"
#include "backend/TApi.h"
#include "backend/nakama/BackendNakama.h"
#include "journeys/Journey.h"
#include "support/OtherPlayer.h"

#include <memory>
#include <string>

/// Ada in the game's window; Bob, signed up already, on the same game server through a backend of his own.
class TwoPlayers : public Journey {
protected:
    TwoPlayers() : bobs(OtherPlayer::NewBackend(servers.ServerUrl())) {
        bob = Await(bobs->Signup(Bob, "battery staple", Bob + "@example.org"));
    }

    /// Ada signs up and accepts Bob's request on the friend list, and her game listens to his chat.
    void BecomeFriends() {
        SignUp(Ada);
        Await(bobs->AddFriend(bob, Ada));
        Tap("icon-friends");
        ASSERT_TRUE(WaitForScreen("FriendsList"));
        Tap("icon-checkmark");
        ASSERT_TRUE(WaitUntil([this] { return FindButton("icon-chat") && IsListeningTo(bob.Me.PlayerId()); }));
        ada = {.Id = TApi::Session->Me.PlayerId(), .Name = Ada};
    }

    const std::string Ada = servers.Named("Ada");
    const std::string Bob = servers.Named("Bob");
    std::unique_ptr<Tovaro::BackendNakama> bobs;
    Tovaro::Session bob;
    /// Ada as Bob's backend names her, once `BecomeFriends` has run.
    Tovaro::Player ada;
};
