#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <string>

/// Leaderboards and achievements through the application's social service. Every outcome is logged, and a request
/// made while the service has nobody signed in is dropped.
namespace QxSocialWrapper {

using EventSozial = Engine::Signal<>;

/// Whether the last sign-in succeeded on iOS; elsewhere always false.
inline bool isAuthenticate = false;

/// Raised when a sign-in has been answered, either way.
inline EventSozial onLogin;

/// Asks the service to sign the player in.
void Init();

void CommitLeaderboard(const std::string& board, std::int64_t score);
void CommitAchievement(const std::string& id, float status);
void ShowLeaderboardUI();
void ShowAchievementsUI();

} // namespace QxSocialWrapper
