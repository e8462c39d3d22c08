/*
 * Brackets the life of the TApi facade: the constructor initialises it with a scripted backend and
 * a journalling tracker, and the destructor shuts it down. Tests script the backend through
 * `Backend` and read the tracked events from `Tracked`.
 */
#pragma once

#include "backend/IBackendTracking.h"
#include "backend/TApi.h"
#include "support/Journal.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>

/// The facade on a scripted backend, signed in as mira (or signed out), which notes every tracked event as
/// "event/match".
class ScriptedLobby {
public:
    static inline const Tovaro::Session Mira{
        .Id = "s-mira", .Me = {.Id = "u-mira", .Name = "mira", .Player = {.Id = "p-mira", .Name = "mira"}}};

    explicit ScriptedLobby(bool signedIn = true) {
        TApi::Initialise("game", [&](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            // Kept before ownership moves into the facade below; the pointer does not own the
            // mock.
            Backend = made.get();
            // Scripted before the facade receives the backend, so that even its first look for a
            // session finds the right answer.
            ON_CALL(*Backend, LoadSession())
                .WillByDefault(testing::Return(signedIn ? std::optional(Mira) : std::nullopt));
            return TApi::Backends{.Main = std::move(made), .Tracking = std::make_unique<Tracking>(Tracked)};
        });
    }
    ~ScriptedLobby() { TApi::Shutdown(); }

    ScriptedLobby(const ScriptedLobby&) = delete;
    ScriptedLobby& operator=(const ScriptedLobby&) = delete;

    testing::NiceMock<MockBackend>* Backend = nullptr;
    Journal Tracked;

private:
    class Tracking : public Tovaro::IBackendTracking {
    public:
        explicit Tracking(Journal journal) : journal(std::move(journal)) {}
        // Drops the map and the version: event "start" in match "m1" becomes "start/m1".
        void Track(const std::string&, const std::string& eventId, const std::string& runningGameId, int) override {
            journal.Note(eventId + "/" + runningGameId);
        }
        // Leaves out its first argument and notes the rest through the shorter overload.
        void Track(const std::string&, const std::string& mapId, const std::string& eventId,
                   const std::string& runningGameId, int versionNr) override {
            Track(mapId, eventId, runningGameId, versionNr);
        }

    private:
        Journal journal;
    };
};
