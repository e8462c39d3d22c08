/*
 * Runs the local backend's periodic work: Update starts a tick through Change unless one is still
 * pending, and Tick adds the rules' bots, pairs waiting requests and then plays the bots' turns,
 * all on the same Data. The order matters, since a bot has to be stored before matchmaking can
 * seat it, and one seated there can move in the same tick if the turn is its own. DoMatchmaking
 * gives newcomers a bot and scores the other requests in pairs. Work on a single match or request
 * goes through PassOver, whose result decides in matchmaking whether the request leaves the list.
 */
#include "backend/TextForms.h"
#include "backend/TimeUtils.h"
#include "kit/QxDebug.h"
#include "kit/QxMessenger.h"
#include "kit/QxRandomHelper.h"
#include "rules/Balancing.h"
#include "server/local/BackendLocal.h"
#include "server/local/detail/MatchmakingScore.h"
#include "server/local/detail/Passwords.h"
#include "server/local/detail/Records.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

namespace Tovaro {
namespace {

/// A waiting request of a player who is no longer a newcomer, with what pairing weighs.
struct RequestWithExtraInfo {
    // A copy, so pairing can go on reading it whatever happens to the stored list; changes made
    // here do not reach the stored request.
    Local::MatchmakingRequest req;
    int rating = 0;
    /// Stored, unfinished and with both seats taken.
    int matches = 0;
    // Set on both sides once a pair is chosen, which keeps a request out of a second pair in the
    // same tick.
    bool is_already_matched = false;
    /// Where the request stands in the stored list.
    std::size_t slot = 0;

    std::string ToString() const {
        return fmt::format("RequestWithExtraInfo[rating={} matches={} user_id={} timestamp={} has_running_game={}]",
                           rating, matches, req.user_id, req.timestamp, TextForms::Flag(req.HasRunningGame()));
    }
};

// Two candidates that may play each other. The pointers lead into the candidates vector of
// DoMatchmaking, which must be complete before the first pair is built, since growth would move
// its elements. Pairs that share a candidate see the same is_already_matched.
struct PossibleMatch {
    RequestWithExtraInfo* req0;
    RequestWithExtraInfo* req1;
    float score;

    std::string ToString() const {
        return fmt::format("PossibleMatch[user_id_0={} user_id_1={} score={} req0={} req1={}]", req0->req.user_id,
                           req1->req.user_id, score, req0->ToString(), req1->ToString());
    }
};

/// Puts the user into the first free seat; false when there is none.
bool TryToJoinGame(Local::RunningGame& match, const std::string& userId) {
    // Seat 0 is tried first, so a match with both seats empty takes two calls to fill.
    for (std::string* seat : {&match.player_0_user_id, &match.player_1_user_id}) {
        if (seat->empty()) {
            *seat = userId;
            return true;
        }
    }
    return false;
}

// Copies the bots out of the users, so the list stays valid when users are added, but a bot added
// afterwards is missing from it.
std::vector<Local::User> Bots(const BackendLocal::Data& data) {
    std::vector<Local::User> bots;
    std::ranges::copy_if(data.users, std::back_inserter(bots), &Local::User::IsBot);
    return bots;
}

// For callers that cannot go on without the user: throws where GetUser gives null. The reference
// points into data.users and ends when that vector grows.
Local::User& FindUser(BackendLocal::Data& data, std::string_view userId) {
    Local::User* user = data.GetUser(userId);
    if (!user) {
        throw std::runtime_error(fmt::format("no user {}", userId));
    }
    return *user;
}

/// Beginners get a bot at once.
bool IsNewcomer(const Local::MatchStats& stats) {
    // Both limits must hold: 2 finished and 6 started is still a newcomer, while 3 finished, or 7
    // started with none finished, is not.
    return stats.matchesFinished <= 2 && stats.matchesStarted <= 6;
}

// Counts matches of any title. Score turns the number into a criterion that falls from 1 at no
// match to 0 at ten, so five active matches give 0.5 and more than ten still give 0.
int ActiveMatches(const BackendLocal::Data& data, std::string_view userId) {
    return static_cast<int>(std::ranges::count_if(data.running_games, [&](const Local::RunningGame& match) {
        return !match.is_finished && !match.IsOpen() && match.IsUserInGame(userId);
    }));
}

/// Of any title, since the first row is all that pairing looks at.
int RatingOf(const BackendLocal::Data& data, std::string_view userId) {
    // A user without a row counts as Balancing::InitialRating, so unrated players can be compared
    // like the others.
    const auto row = std::ranges::find(data.ratings, userId, &Local::Rating::user_id);
    return row == data.ratings.end() ? Balancing::InitialRating : row->rating;
}

// The weights add up to 16. Two equally rated players without active matches who asked just now
// get 5 + 1 + 0 + 0 + 1 + 1 = 8, and 8 / 16 = 0.5 just reaches the limit in DoMatchmaking. With a
// rating gap of 200 the first term drops to 2.5 and the score to 0.34; once both have waited 13500
// seconds, each waiting term gives 4 * 0.3125 = 1.25 and the pair is back at 0.5.
float Score(const RequestWithExtraInfo& a, const RequestWithExtraInfo& b, int now) {
    return Local::CalcMatchmakingScore({
        .glickoRatingDelta = Local::Map(400, 0, static_cast<float>(std::abs(a.rating - b.rating))),
        .glickoRatingDeltaWeight = 5,
        .requestTimeDelta = Local::Map(10800, 0, static_cast<float>(std::abs(a.req.timestamp - b.req.timestamp))),
        .requestTimeDeltaWeight = 1,
        .timeWaiting1 = Local::Map(0, 43200, static_cast<float>(now - a.req.timestamp)),
        .timeWaiting1Weight = 4,
        .timeWaiting2 = Local::Map(0, 43200, static_cast<float>(now - b.req.timestamp)),
        .timeWaiting2Weight = 4,
        .matchesActive1 = Local::Map(10, 0, static_cast<float>(a.matches)),
        .matchesActive1Weight = 1,
        .matchesActive2 = Local::Map(10, 0, static_cast<float>(b.matches)),
        .matchesActive2Weight = 1,
        .mapSelectionPossible = true,
    });
}

} // namespace

void BackendLocal::Update() {
    // A tick that takes longer than the interval between calls must not be joined by a second one,
    // so the call is dropped, not kept for later.
    if (*isTickPending) {
        return;
    }
    *isTickPending = true;
    // The flag has to be cleared at the end of the work, or each later Update would return at its
    // first check. The callback holds its own copy of isTickPending and so does not go through
    // this.
    Change([this](Data& data) {
        return Tick(data);
    }).Finally([pending = isTickPending] {
          *pending = false;
      }).Done([](bool changed) {
        if (changed) {
            QxMessenger::Broadcast("gamelist.refresh");
        }
    });
}

// Gives true when a bot took an open seat through aiTakesEveryGame or a bot's turn was applied;
// Update broadcasts the refresh on that result.
bool BackendLocal::Tick(Data& data) {
    const QxDebug::ProfileSample sample("BackendLocal.Update.Change");
    AiSetup(data);
    // Taken after AiSetup, so that bots added in this tick are included.
    const std::vector<Local::User> bots = Bots(data);
    const QxDebug::ProfileSample aiMove("BackendLocal.Update.AiMove");
    DoMatchmaking(data);

    bool changed = false;
    if (aiTakesEveryGame) {
        for (Local::RunningGame& match : data.running_games) {
            // Matches of other titles in the same data are left alone.
            if (match.game_id == game.Id && match.IsOpen() && !match.is_finished) {
                TryToJoinGame(match, QxRandomHelper::PickRandom(bots).id);
                changed = true;
            }
        }
    }

    // The matches are listed before any turn is applied, so each gets at most one bot turn per
    // tick: a match between two bots advances by one turn, not to its end. Ids are kept because
    // each match is looked up afresh when its turn comes.
    std::vector<std::string> botMatches;
    for (const Local::RunningGame& match : data.running_games) {
        if (!match.is_finished && std::ranges::find(bots, match.active_user_id(), &Local::User::id) != bots.end()) {
            botMatches.push_back(match.id);
        }
    }
    for (const std::string& id : botMatches) {
        PassOver("the match " + id, [&] {
            const Local::RunningGame& match = *data.GetRunningGame(id);
            const Local::User bot = *std::ranges::find(bots, match.active_user_id(), &Local::User::id);
            // Without a turn the match stays as it was, and as it still waits for the bot, the
            // next tick asks again.
            if (const std::optional<AiTurnResult> turn = AiTurn(data, match)) {
                ApplyTurnToRunningGame(data, ToR(data, match, bot.id), {turn->Turn, turn->State}, bot);
                changed = true;
            }
        });
    }
    return changed;
}

// Runs in each tick, but a bot already stored is recognised by its name or mail and skipped, so
// its password is hashed just once and its stored ai_config stays. An answer other than "ok" is
// logged and leaves the users unchanged.
void BackendLocal::AiSetup(Data& data) const {
    const QxDebug::ProfileSample sample("AiSetup");
    const JsonResult result = Validate({.cmd = "ai_setup"});
    if (result.result != "ok") {
        Engine::Log::Error("{}", result.message.value_or(""));
        return;
    }
    // Names and mails share one set, so a bot is also skipped when its name is someone's mail or
    // the other way round.
    std::set<std::string> known;
    for (const Local::User& user : data.users) {
        known.insert(user.name);
        known.insert(user.mail);
    }
    for (const JsonAiUser& bot : result.ai_users.value_or(Json::Array<JsonAiUser>())) {
        if (known.contains(bot.mail) || known.contains(bot.name)) {
            continue;
        }
        Engine::Log::Info("Adding ai user {} with config {}", bot.name, bot.config);
        // This may move the users in memory, so no pointer from GetUser may be held across it.
        data.users.push_back({.id = GenId("u"),
                              .name = bot.name,
                              .password = Local::Passwords::Hash(bot.password),
                              .mail = bot.mail,
                              .player_id = GenId("p"),
                              .ai_config = bot.config});
    }
}

// Sends the match and the active bot's play style to the rules and returns their turn without
// applying it. A refusal is logged and gives no value; an "ok" answer that lacks the turn or the
// state gives "" for it. Throws through FindUser when the active user is not stored.
std::optional<BackendLocal::AiTurnResult> BackendLocal::AiTurn(Data& data, const Local::RunningGame& match) const {
    const JsonResult result = Validate({.cmd = "ai",
                                        .running_game = ToJsonRunningGame(data, match),
                                        .config = FindUser(data, match.active_user_id()).ai_config});
    if (result.result != "ok") {
        Engine::Log::Error("{}", result.message.value_or(""));
        return std::nullopt;
    }
    return AiTurnResult{result.turn.value_or(""), result.state.value_or("")};
}

void BackendLocal::DoMatchmaking(Data& data) {
    // Nobody can be matched for a player who is not stored.
    std::erase_if(data.matchmaking_requests, [&](const Local::MatchmakingRequest& request) {
        // FindUser below is called outside PassOver and throws for such a player, so a single
        // request of this kind would stop the matchmaking of all.
        const bool isDangling = !data.GetUser(request.user_id);
        if (isDangling) {
            Engine::Log::Error("the periodic work drops a matchmaking request of {}, who is not stored",
                               request.user_id);
        }
        return isDangling;
    });
    if (data.matchmaking_requests.empty()) {
        return;
    }
    const std::vector<Local::User> bots = Bots(data);
    // Indexed like the stored requests, so that list must keep its size and order until the
    // waiting ones are collected at the end.
    std::vector<bool> isDone(data.matchmaking_requests.size());
    std::vector<RequestWithExtraInfo> candidates;
    for (std::size_t slot = 0; slot < data.matchmaking_requests.size(); ++slot) {
        Local::MatchmakingRequest& request = data.matchmaking_requests[slot];
        // After this, HasRunningGame means that the match is really stored, which the lookups by
        // running_game_id below rely on when they dereference the result.
        if (!data.HasStoredMatch(request)) {
            request.running_game_id.reset();
        }
        const Local::User& user = FindUser(data, request.user_id);
        const auto stats = data.GetUserGameData<Local::MatchStats>(user.id, game.Id, "match_stats");
        // A player without readable stats counts as 0 finished and 0 started, and so as a
        // newcomer.
        if (!IsNewcomer(stats.value_or(Local::MatchStats()))) {
            candidates.push_back({request, RatingOf(data, user.id), ActiveMatches(data, user.id), false, slot});
            continue;
        }
        isDone[slot] = PassOver("the matchmaking request of " + user.id, [&] {
            const std::string& bot = QxRandomHelper::PickRandom(bots).id;
            // The id is written into the stored request before the bot is seated, so a request
            // that stays in the list keeps its match and a later tick does not open another.
            if (!request.HasRunningGame()) {
                request.running_game_id = data.running_games.emplace_back(CreateEmptyRunningGame(user)).id;
            }
            TryToJoinGame(*data.GetRunningGame(*request.running_game_id), bot);
        });
    }

    const int now = TimeUtils::UnixTimeNow();
    std::vector<PossibleMatch> possibleMatches;
    for (RequestWithExtraInfo& a : candidates) {
        for (RequestWithExtraInfo& b : candidates) {
            // Two requests that both have a match cannot be joined, as one of the matches would be
            // left without an opponent. The comparison of users also rules out a request paired
            // with itself.
            if ((a.req.HasRunningGame() && b.req.HasRunningGame()) || a.req.user_id == b.req.user_id) {
                continue;
            }
            const PossibleMatch pair{&a, &b, Score(a, b, now)};
            if (pair.score >= 0.5f) {
                possibleMatches.push_back(pair);
            } else {
                Engine::Log::Info("too low matches {}", pair.ToString());
            }
        }
    }
    Engine::Log::Warning("possibleMatches {}", possibleMatches.size());

    // In the order found, not by score.
    std::vector<PossibleMatch> realMatches;
    // An earlier pair wins: if three candidates all fit each other, the first and second are
    // paired and the third waits, even if it scored higher. Pairs appear in both orders, so two
    // fitting candidates can give two possible matches but one real one.
    for (const PossibleMatch& pair : possibleMatches) {
        if (!pair.req0->is_already_matched && !pair.req1->is_already_matched) {
            pair.req0->is_already_matched = pair.req1->is_already_matched = true;
            realMatches.push_back(pair);
        }
    }
    Engine::Log::Warning("realMatches {}", realMatches.size());

    for (const PossibleMatch& pair : realMatches) {
        const Local::MatchmakingRequest& a = pair.req0->req;
        const Local::MatchmakingRequest& b = pair.req1->req;
        // Both slots take the same result, so the two requests leave the list together or stay
        // together.
        isDone[pair.req0->slot] = isDone[pair.req1->slot] =
            PassOver(fmt::format("the pair of {} and {}", a.user_id, b.user_id), [&] {
                // At most one side has a match here, and the other player joins it; a new match is
                // opened when neither has one.
                if (a.HasRunningGame()) {
                    TryToJoinGame(*data.GetRunningGame(*a.running_game_id), b.user_id);
                } else if (b.HasRunningGame()) {
                    TryToJoinGame(*data.GetRunningGame(*b.running_game_id), a.user_id);
                } else {
                    Local::RunningGame& match =
                        data.running_games.emplace_back(CreateEmptyRunningGame(FindUser(data, a.user_id)));
                    TryToJoinGame(match, b.user_id);
                }
            });
    }

    // The remaining requests keep their order, which decides who is paired first in the next tick.
    std::vector<Local::MatchmakingRequest> waiting;
    for (std::size_t slot = 0; slot < isDone.size(); ++slot) {
        if (!isDone[slot]) {
            waiting.push_back(std::move(data.matchmaking_requests[slot]));
        }
    }
    data.matchmaking_requests = std::move(waiting);
}

} // namespace Tovaro
