#pragma once

#include "backend/IBackendTracking.h"
#include "config/Version.h"
#include "support/Journal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

/// Notes every usage event as "user:map/event/match", with "me" for an event sent without a user, and expects the
/// game's build number with each. For tests that link the backend and the configuration.
class TrackingJournal : public Tovaro::IBackendTracking {
public:
    explicit TrackingJournal(Journal journal) : journal(std::move(journal)) {}

    void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId,
               int versionNr) override {
        Track("me", mapId, eventId, runningGameId, versionNr);
    }
    void Track(const std::string& userId, const std::string& mapId, const std::string& eventId,
               const std::string& runningGameId, int versionNr) override {
        EXPECT_EQ(versionNr, Version::Nr);
        journal.Note(userId + ":" + mapId + "/" + eventId + "/" + runningGameId);
    }

private:
    Journal journal;
};
