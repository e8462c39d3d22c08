#include "kit/QxSocialWrapper.h"

#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;

namespace {

/// Signed in, accepts positive numbers and chokes on negative progress.
struct WillingService : SocialService {
    void SignIn(Answer answer) override { answer(true); }
    bool IsSignedIn() const override { return true; }
    void ReportScore(std::int64_t score, const std::string&, Answer answer) override { answer(score > 0); }
    void ReportProgress(const std::string&, double progress, Answer answer) override {
        progress < 0 ? throw std::runtime_error("negative") : answer(progress > 0);
    }
    void ShowLeaderboard() override { Log::Info("leaderboard"); }
    void ShowAchievements() override { Log::Info("achievements"); }
};

} // namespace

using SocialWrapper = EngineTest;

TEST_F(SocialWrapper, OnADesktopNobodyIsSignedIn) {
    int logins = 0;
    const Connection listener = QxSocialWrapper::onLogin.Connect([&] { ++logins; });
    QxSocialWrapper::Init();
    Frame();
    QxSocialWrapper::CommitLeaderboard("board", 1);
    QxSocialWrapper::CommitAchievement("id", 1);
    QxSocialWrapper::ShowLeaderboardUI();
    QxSocialWrapper::ShowAchievementsUI();

    EXPECT_EQ(logins, 1);
    EXPECT_THAT(log.Take(LogType::Log),
                ElementsAre("SocialWrapper::processAuthentication: False False QxSocialWrapper::EventSozial",
                            "SocialWrapper::commitHighscore: User not authenticated!",
                            "SocialWrapper::commitAchievments: User not authenticated!",
                            "SocialWrapper::showLeaderboardUI: User not authenticated!",
                            "SocialWrapper::showAchievementsUI: User not authenticated!"));
}

TEST_F(SocialWrapper, GoesByTheServicesOwnFlagAndLogsEveryAnswer) {
    Application().Social = std::make_shared<WillingService>();
    for (const PlatformKind platform : {PlatformKind::IOS, PlatformKind::Android}) {
        Application().Platform = platform;
        QxSocialWrapper::Init();
    }
    QxSocialWrapper::CommitLeaderboard("board", 1);
    QxSocialWrapper::CommitAchievement("id", 0);
    QxSocialWrapper::CommitAchievement("id", -1);
    QxSocialWrapper::ShowLeaderboardUI();
    QxSocialWrapper::ShowAchievementsUI();

    EXPECT_THAT(log.Take(LogType::Log),
                ElementsAre("SocialWrapper::processAuthentication: True True ",
                            "SocialWrapper::processAuthentication: False True ",
                            "SocialWrapper::commitHighscore: Reported score successfully!",
                            "SocialWrapper::commitAchievments: Failed to report achievement!",
                            "SocialWrapper::commitAchievments: negative", "leaderboard", "achievements"));
}
