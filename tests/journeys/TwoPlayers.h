#pragma once

#include "backend/Session.h"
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

    const std::string Ada = servers.Named("Ada");
    const std::string Bob = servers.Named("Bob");
    std::unique_ptr<Tovaro::BackendNakama> bobs;
    Tovaro::Session bob;
};
