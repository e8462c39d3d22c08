/*
 * Passes sign-in, scores, achievements and their screens on to the application's social service,
 * and logs the answers. The commit and show functions ask the service itself whether somebody is
 * signed in and do not read `isAuthenticate`, so they still work on platforms other than iOS,
 * where that flag stays false. The application must hold its social service before any call here.
 */
#include "kit/QxSocialWrapper.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace QxSocialWrapper {
namespace {

namespace Log = Engine::Log;

Engine::SocialService& Service() {
    return *Engine::Application().Social;
}

const char* TextOf(bool flag) {
    return flag ? "True" : "False";
}

} // namespace

void Init() {
    Service().SignIn([](bool success) {
        // Stored before the signal goes out, so a listener of `onLogin` already reads the new
        // value. A sign-in that succeeds off iOS logs "False True".
        isAuthenticate = success && Engine::Application().Platform == Engine::PlatformKind::IOS;
        Log::Info("SocialWrapper::processAuthentication: {} {} {}", TextOf(isAuthenticate), TextOf(success),
                  onLogin.HasListeners() ? "QxSocialWrapper::EventSozial" : "");
        onLogin.Emit();
    });
}

void CommitLeaderboard(const std::string& board, std::int64_t score) {
    if (!Service().IsSignedIn()) {
        Log::Info("SocialWrapper::commitHighscore: User not authenticated!");
        return;
    }
    Service().ReportScore(score, board, [](bool success) {
        Log::Info("SocialWrapper::commitHighscore: {}",
                  success ? "Reported score successfully!" : "Failed to report score!");
    });
}

void CommitAchievement(const std::string& id, float status) {
    if (!Service().IsSignedIn()) {
        Log::Info("SocialWrapper::commitAchievments: User not authenticated!");
        return;
    }
    // An exception thrown while the request is being made ends in the log. In `CommitLeaderboard`
    // it reaches the caller instead.
    try {
        Service().ReportProgress(id, status, [](bool success) {
            Log::Info("SocialWrapper::commitAchievments: {}",
                      success ? "Reported achievement successfully!" : "Failed to report achievement!");
        });
    } catch (const std::exception& error) {
        Log::Info("SocialWrapper::commitAchievments: {}", error.what());
    }
}

void ShowLeaderboardUI() {
    if (Service().IsSignedIn()) {
        Service().ShowLeaderboard();
    } else {
        Log::Info("SocialWrapper::showLeaderboardUI: User not authenticated!");
    }
}

void ShowAchievementsUI() {
    if (Service().IsSignedIn()) {
        Service().ShowAchievements();
    } else {
        Log::Info("SocialWrapper::showAchievementsUI: User not authenticated!");
    }
}

} // namespace QxSocialWrapper
