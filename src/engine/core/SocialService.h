#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

/// The platform's service for leaderboards and achievements. Answers arrive later, on the main thread.
class SocialService {
public:
    using Answer = std::function<void(bool success)>;

    virtual ~SocialService() = default;

    virtual void SignIn(Answer answer) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void ReportScore(std::int64_t score, const std::string& board, Answer answer) = 0;
    virtual void ReportProgress(const std::string& achievement, double progress, Answer answer) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ShowAchievements() = 0;
};

/// A desktop has no such service: nobody is ever signed in, and every request fails.
class DesktopSocialService final : public SocialService {
public:
    void SignIn(Answer answer) override { Refuse(std::move(answer)); }
    bool IsSignedIn() const override { return false; }
    void ReportScore(std::int64_t, const std::string&, Answer answer) override { Refuse(std::move(answer)); }
    void ReportProgress(const std::string&, double, Answer answer) override { Refuse(std::move(answer)); }
    void ShowLeaderboard() override {}
    void ShowAchievements() override {}

private:
    static void Refuse(Answer answer);
};

} // namespace Engine
