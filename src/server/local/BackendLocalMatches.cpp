/*
 * Runs the matches of the local backend: creating, listing, playing, abandoning and rating them. A
 * match has two seats that hold user ids, either of which may be empty, and active_player_idx says
 * which seat moves. The rules are asked through Validate, which is given player ids, so ids are
 * translated on the way out and back. A turn goes through ApplyTurnToRunningGame, which validates
 * first, then records the result and the turn, and rates the match once it is finished. Abandoning
 * takes a shorter path to the same counting and rating.
 */
#include "backend/TimeUtils.h"
#include "kit/QxRandomHelper.h"
#include "rules/GameState.h"
#include "server/local/BackendLocal.h"
#include "server/local/detail/Records.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace Tovaro {
namespace {

using Local::MatchStats;
using Local::ToP;

// Added to a Unix time: a match changed at 10000 asks for action by 13600.
constexpr int SecondsToAct = 3600;
/// More unfinished matches than this, and a player gets no new one.
constexpr int MaxGames = 20;

// Throws for an unknown id, so callers may use the reference directly. It points into the stored
// matches and the caller need not have a seat; FindOwnMatch adds that test.
Local::RunningGame& FindMatch(BackendLocal::Data& data, std::string_view id) {
    Local::RunningGame* match = data.GetRunningGame(id);
    if (!match) {
        throw std::runtime_error(fmt::format("no match {}", id));
    }
    return *match;
}

/// The match of the id, with the caller in it.
Local::RunningGame& FindOwnMatch(BackendLocal::Data& data, std::string_view id, const Local::User& caller) {
    Local::RunningGame& match = FindMatch(data, id);
    if (!match.IsUserInGame(caller.id)) {
        throw std::runtime_error(fmt::format("{} has no seat in the match {}", caller.name, id));
    }
    return match;
}

// Restarts the time limit from now. Both stamps derive from a single clock reading, so they are
// exactly SecondsToAct apart.
void Touch(Local::RunningGame& match) {
    match.ts_last_change = TimeUtils::UnixTimeNow();
    match.ts_action_required = match.ts_last_change + SecondsToAct;
}

/// The winner's seat holds a stored player, or the placeholder that stands for the bot of a scripted match.
std::string WinnerUserId(BackendLocal::Data& data, const Local::RunningGame& match, const JsonResult& result) {
    // An absent winner and an empty winner id both mean that the match goes on, and the caller
    // sees an empty result.
    const std::string winnerId = result.winner_id.value_or("");
    if (winnerId.empty()) {
        return "";
    }
    // The rules name a player id while seats hold user ids. The translated id counts only if that
    // user sits in this match.
    if (std::string userId = data.GetUserIdFromPlayerId(winnerId); match.IsUserInGame(userId)) {
        return userId;
    }
    // Otherwise the state returned by the rules gives the winner's index, and the user in the seat
    // of that index is taken.
    return match.SeatUserId(VornCore::GameState::FromJson(result.state.value_or("")).GetPlayerIdx(winnerId));
}

// Adds one to the chosen counter of the user's stats for one game. A user without stats starts
// from a default MatchStats, and the member pointer lets started and finished matches share this
// code.
void CountMatch(BackendLocal::Data& data, const std::string& userId, const std::string& gameId,
                int MatchStats::*counter) {
    data.ChangeUserGameData<MatchStats>(userId, gameId, "match_stats", [&](std::optional<MatchStats> stats) {
        ++(stats.emplace(stats.value_or(MatchStats())).*counter);
        return *stats;
    });
}

// Returns null if the user has no rating for the game. The pointer aims into data.ratings, so it
// should not be kept while rows are added.
Local::Rating* FindRating(BackendLocal::Data& data, std::string_view userId, std::string_view gameId) {
    const auto row = std::ranges::find_if(data.ratings, [&](const Local::Rating& rating) {
        return rating.user_id == userId && rating.game_id == gameId;
    });
    return row == data.ratings.end() ? nullptr : &*row;
}

} // namespace

// Describes a match from the point of view of userId: turn, opponent, result and ratings are all
// chosen relative to that user. The same match therefore gives different rows to its two players.
RunningGame BackendLocal::ToR(Data& data, const Local::RunningGame& match, std::string_view userId) const {
    const auto title = std::ranges::find(data.games, match.game_id, &Local::Game::id);
    // A game missing from the list still gets a row, with its id and an empty name. An unset
    // winner or looser equals no user, so both flags are false while the match runs.
    RunningGame row{.Id = match.id,
                    .Game = title == data.games.end() ? Game{match.game_id, ""} : Local::ToG(*title),
                    .Name = match.name,
                    .IsMyTurn = !match.is_finished && match.active_user_id() == userId,
                    .TimestampLastChange = match.ts_last_change,
                    .TimestampActionRequired = match.ts_action_required,
                    .IsFinished = match.is_finished,
                    .IsWinner = match.winner_user_id == userId,
                    .IsLooser = match.looser_user_id == userId};
    // With an empty seat or an unknown user opposite, Opponent stays unset, which also rules out a
    // nudge below.
    if (const Local::User* opponent = data.GetUser(match.GetOtherUserId(userId))) {
        row.Opponent = ToP(*opponent);
    }
    row.IsNudgeAllowed = row.Opponent && match.can_nudge && !row.IsMyTurn;
    // The seat decides which half of the stored ratings is the user's own. An id that is not in
    // seat 0 gets the values of seat 1, so callers pass a user of the match.
    const bool isSeat0 = match.player_0_user_id == userId;
    row.RatingOld = isSeat0 ? match.rating0_old : match.rating1_old;
    row.RatingNew = isSeat0 ? match.rating0_new : match.rating1_new;
    row.RankOld = isSeat0 ? match.rank0_old : match.rank1_old;
    row.RankNew = isSeat0 ? match.rank0_new : match.rank1_new;
    return row;
}

// Builds the form of a match that Validate receives, with user ids turned into player ids. It
// copies the match as it is now, so what a command should know must be set before this call.
JsonRunningGame BackendLocal::ToJsonRunningGame(Data& data, const Local::RunningGame& match) const {
    return {.id = match.id,
            .name = match.name,
            .game = game.Id,
            .state = match.current_state,
            .initialState = match.initial_state,
            .activePlayerId = data.PlayerIdOf(match.active_user_id()),
            .is_finished = match.is_finished,
            .winner_player_id = data.PlayerIdOf(match.winner_user_id.value_or("")),
            .looser_player_id = data.PlayerIdOf(match.looser_user_id.value_or(""))};
}

Local::RunningGame BackendLocal::CreateEmptyRunningGame(const Local::User& user) const {
    // The rules create the starting state and also choose who moves first.
    const JsonResult created = Validate({.cmd = "create", .player_id = user.player_id});
    if (created.result != "ok") {
        throw std::runtime_error(fmt::format("no new match: {}", created.message.value_or("")));
    }
    // The user gets seat 0 if the rules let them begin, otherwise seat 1, and the other seat stays
    // empty. The created state serves as both current and initial state. The match is returned,
    // not stored; adding it is up to the caller.
    Local::RunningGame match{.id = GenId("r"),
                             .game_id = game.Id,
                             .name = fmt::format("{} vs ???", user.name),
                             .current_state = created.state.value_or(""),
                             .initial_state = created.state.value_or("")};
    (created.active_player_id == user.player_id ? match.player_0_user_id : match.player_1_user_id) = user.id;
    Touch(match);
    return match;
}

void BackendLocal::ApplyTurnToRunningGame(Data& data, const RunningGame& runningGame, const NewTurn& turn,
                                          const Local::User& mover) {
    // No separate seat test is needed, since the check for the active user below refuses outsiders
    // too.
    Local::RunningGame& match = FindMatch(data, runningGame.Id);
    if (match.is_finished) {
        throw Keep("the match is over");
    }
    if (match.active_user_id() != mover.id) {
        throw Keep("not active user");
    }
    // Validation sees the match before any change, and a refusal throws before the match is
    // touched.
    const JsonResult result = Validate({.cmd = "is_valid_turn",
                                        .req_turn = turn.TurnPayload,
                                        .req_state = turn.GameStateAfterTurn,
                                        .running_game = ToJsonRunningGame(data, match),
                                        .player_id = mover.player_id});
    if (result.result != "ok") {
        throw Keep(result.message.value_or(""));
    }

    // The winner is worked out from the result, not from the stored match. While nobody has won,
    // an accepted turn allows a nudge again, even if one was used earlier.
    if (std::string winner = WinnerUserId(data, match, result); winner.empty()) {
        match.can_nudge = true;
    } else {
        match.is_finished = true;
        match.can_nudge = false;
        // The looser is derived before winner is moved from, because the move may leave the string
        // empty.
        match.looser_user_id = match.GetOtherUserId(winner);
        match.winner_user_id = std::move(winner);
        IncMatchFinished(data, match);
    }
    // The state kept is the one the rules returned, not the one the client sent. Without a
    // returned state the old one stays.
    if (result.state) {
        match.current_state = *result.state;
    }
    // The turn must be recorded before RateGame, which takes the first turn's user as the starter.
    // If the opening turn won the match and were missing here, the flipped index below would name
    // the wrong starter.
    match.turns.push_back({.payload = turn.TurnPayload, .user_id = mover.id});
    // Switches between the two seats: 1 - 0 gives 1 and 1 - 1 gives 0. This also happens after the
    // final turn, where is_finished keeps ToR from showing a turn to anyone.
    match.active_player_idx = 1 - match.active_player_idx;
    Touch(match);
    if (match.is_finished) {
        RateGame(data, match);
    }
}

void BackendLocal::IncMatchFinished(Data& data, const Local::RunningGame& match) const {
    for (const std::string* userId : {&match.player_0_user_id, &match.player_1_user_id}) {
        // An empty seat has no user to count for, as when a match is abandoned before anyone
        // joined.
        if (!userId->empty()) {
            CountMatch(data, *userId, game.Id, &MatchStats::matchesFinished);
        }
    }
}

JsonRating BackendLocal::GetJsonRating(Data& data, const std::string& userId) const {
    // Without a stored row, the remaining fields keep the defaults of JsonRating, so new players
    // can be rated too.
    JsonRating rating{.playerId = data.PlayerIdOf(userId)};
    if (const Local::Rating* row = FindRating(data, userId, game.Id)) {
        rating.rating = row->rating;
        rating.extra0 = row->extra0;
        rating.extra1 = row->extra1;
        rating.extra2 = row->extra2;
    }
    return rating;
}

void BackendLocal::SetRatingFromJson(Data& data, const std::string& userId, const JsonRating& rating) const {
    Local::Rating* row = FindRating(data, userId, game.Id);
    // The first rating of a user in this game adds a row; later ones overwrite it, which keeps one
    // row per user and game.
    if (!row) {
        row = &data.ratings.emplace_back(Local::Rating{.user_id = userId, .game_id = game.Id});
    }
    row->rating = rating.rating;
    row->extra0 = rating.extra0;
    row->extra1 = rating.extra1;
    row->extra2 = rating.extra2;
}

// Ranks start at 1 for the highest rating in this game, and -1 means the user has no rating yet.
int BackendLocal::GetRank(const Data& data, std::string_view userId) const {
    std::vector<const Local::Rating*> rows;
    for (const Local::Rating& row : data.ratings) {
        if (row.game_id == game.Id) {
            rows.push_back(&row);
        }
    }
    // Equal ratings keep their stored order and get different ranks: stored ratings of 1200, 1500
    // and 1200 rank 2, 1 and 3.
    std::ranges::stable_sort(rows, std::ranges::greater(), &Local::Rating::rating);
    const auto found = std::ranges::find(rows, userId, &Local::Rating::user_id);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin()) + 1;
}

// Rates a finished match and stores the old and new values in it. Winner and looser must be set
// beforehand, since they are passed on through ToJsonRunningGame, and both seats should be taken.
void BackendLocal::RateGame(Data& data, Local::RunningGame& match) const {
    const JsonRating old0 = GetJsonRating(data, match.player_0_user_id);
    const JsonRating old1 = GetJsonRating(data, match.player_1_user_id);
    // A match abandoned before its first turn has no recorded starter, so the user whose turn it
    // is counts as one.
    const std::string& starter = match.turns.empty() ? match.active_user_id() : match.turns.front().user_id;
    const bool seat0Started = starter == match.player_0_user_id;

    // The rules expect ratings in playing order, not seat order. If seat 1 started, old1 goes in
    // as rating_1st, and below result.rating0 comes back to seat 1.
    const JsonResult result = Validate({.cmd = "rate",
                                        .running_game = ToJsonRunningGame(data, match),
                                        .rating_1st = seat0Started ? old0 : old1,
                                        .rating_2nd = seat0Started ? old1 : old0,
                                        .startingPlayerAdvantage = 0});
    // A failed rating is logged, not thrown, so the turn or resignation that ended the match still
    // stands. The match then keeps its unset rating fields.
    if (result.result != "ok") {
        Engine::Log::Error("{}", result.message.value_or(""));
        return;
    }
    const JsonRating& new0 = (seat0Started ? result.rating0 : result.rating1).value();
    const JsonRating& new1 = (seat0Started ? result.rating1 : result.rating0).value();
    // Both old ranks are read before either rating is written, because one new rating can shift
    // the other player's rank. For the same reason the new ranks wait until both ratings are
    // stored.
    match.rank0_old = GetRank(data, match.player_0_user_id);
    match.rank1_old = GetRank(data, match.player_1_user_id);
    SetRatingFromJson(data, match.player_0_user_id, new0);
    SetRatingFromJson(data, match.player_1_user_id, new1);
    match.rating0_old = old0.rating;
    match.rating1_old = old1.rating;
    match.rating0_new = new0.rating;
    match.rating1_new = new1.rating;
    match.rank0_new = GetRank(data, match.player_0_user_id);
    match.rank1_new = GetRank(data, match.player_1_user_id);
}

Engine::Promise<std::vector<Game>> BackendLocal::ListGames(SessionArg /*session*/) {
    return Change([](const Data& data) {
        std::vector<Game> games;
        std::ranges::transform(data.games, std::back_inserter(games), &Local::ToG);
        return games;
    });
}

Engine::Promise<std::vector<RunningGame>> BackendLocal::ListRunningGames(SessionArg session) {
    return Change([=, this](Data& data) {
        const Local::User& caller = CallerOf(data, session);
        std::vector<RunningGame> rows;
        for (const Local::MatchmakingRequest& request : data.matchmaking_requests) {
            // A request whose match is already stored is skipped, because the second loop lists
            // that match and the player would otherwise see it twice.
            if (request.user_id == caller.id && request.game_id == game.Id && !data.HasStoredMatch(request)) {
                const Local::RunningGame waiting{.id = GenId("m"),
                                                 .game_id = game.Id,
                                                 .name = fmt::format("{} vs ???", caller.name),
                                                 .player_0_user_id = caller.id,
                                                 .ts_last_change = request.timestamp,
                                                 .ts_action_required = request.timestamp + SecondsToAct,
                                                 .active_player_idx = 1};
                rows.push_back(ToR(data, waiting, caller.id));
                rows.back().IsWaitingMatchmakingRequest = true;
            }
        }
        for (const Local::RunningGame& match : data.running_games) {
            if (match.IsUserInGame(caller.id)) {
                rows.push_back(ToR(data, match, caller.id));
            }
        }
        return rows;
    });
}

Engine::Promise<RunningGameRequest> BackendLocal::RequestGameRunFromRandom(SessionArg session) {
    return Change([=, this](Data& data) {
        const Local::User& caller = CallerOf(data, session);
        // Counted for every request that reaches this point, whether it opens a match at once or
        // only joins the queue.
        CountMatch(data, caller.id, game.Id, &MatchStats::matchesStarted);
        // Finished matches don't count towards the limit. A player with exactly 20 unfinished ones
        // still passes; 21 are refused.
        if (std::ranges::count_if(data.running_games, [&](const Local::RunningGame& match) {
                return !match.is_finished && match.IsUserInGame(caller.id);
            }) > MaxGames) {
            throw Keep("max games reached");
        }

        // Half of the requests open their match at once, in an order that is shuffled for every ten.
        std::vector<bool> bag =
            data.GetUserGameData<std::vector<bool>>(caller.id, game.Id, "random_1st_bag").value_or(std::vector<bool>());
        // A new player and one who has used up ten draws both start with a full bag. Drawing
        // without putting back gives exactly five of each kind in ten requests, so long unlucky
        // runs can't happen.
        if (bag.empty()) {
            bag = {true, true, true, true, true, false, false, false, false, false};
        }
        const auto drawn = bag.begin() + QxRandomHelper::Next(0, static_cast<int>(bag.size()) - 1);
        const bool opensMatch = *drawn;
        bag.erase(drawn);
        // The shortened bag has to be stored, or the next request would draw from the same entries
        // again.
        data.SetUserGameData(caller.id, game.Id, "random_1st_bag", bag);

        Local::MatchmakingRequest request{
            .user_id = caller.id, .game_id = game.Id, .timestamp = TimeUtils::UnixTimeNow()};
        if (opensMatch) {
            // The request carries the id of the opened match, which ties the two together;
            // AbandonRunningGame relies on it to withdraw the request.
            request.running_game_id = data.running_games.emplace_back(CreateEmptyRunningGame(caller)).id;
        }
        data.matchmaking_requests.push_back(request);
        // Without an opened match the id is empty, so the request id begins with an underscore and
        // the second value tells the client that there is no match yet.
        const std::string matchId = request.running_game_id.value_or("");
        return RunningGameRequest{fmt::format("{}_{}_{}", matchId, request.user_id, request.game_id), matchId};
    });
}

Engine::Promise<GameState> BackendLocal::GetRunningGameState(SessionArg session, const RunningGame& runningGame) {
    return Change([=, this](Data& data) {
        // Only a seated user may read the state; others get an exception.
        const Local::RunningGame& match = FindOwnMatch(data, runningGame.Id, CallerOf(data, session));
        GameState state{.Id = match.id, .Current = match.current_state, .Initial = match.initial_state};
        for (const std::string* userId : {&match.player_0_user_id, &match.player_1_user_id}) {
            const Local::User* seated = data.GetUser(*userId);
            // An empty seat gets a default Player instead of being left out, so positions in
            // Players always equal seat numbers.
            state.Players.push_back(seated ? ToP(*seated) : Player());
        }
        // The index is checked before it is used on the two entries of Players. Outside 0 and 1,
        // ActivePlayer keeps its default.
        if (match.active_player_idx == 0 || match.active_player_idx == 1) {
            state.ActivePlayer = state.Players[match.active_player_idx];
        }
        for (const Local::Turn& turn : match.turns) {
            const Local::User* mover = data.GetUser(turn.user_id);
            state.History.push_back({turn.payload, mover ? ToP(*mover) : Player()});
        }
        return state;
    });
}

Engine::Promise<> BackendLocal::SendTurnToRunningGame(SessionArg session, const RunningGame& runningGame,
                                                      const NewTurn& turn) {
    return Change([=, this](Data& data) { ApplyTurnToRunningGame(data, runningGame, turn, CallerOf(data, session)); });
}

Engine::Promise<> BackendLocal::AbandonRunningGame(SessionArg session, const RunningGame& runningGame) {
    return Change([=, this](Data& data) {
        const Local::User& caller = CallerOf(data, session);
        // Uses FindMatch, not FindOwnMatch, so a caller without a seat leaves quietly below, while
        // an unknown id still throws.
        Local::RunningGame& match = FindMatch(data, runningGame.Id);
        // Finishing again would hand the win to the other seat and rate the match twice.
        if (!match.IsUserInGame(caller.id) || match.is_finished) {
            return;
        }
        match.is_finished = true;
        match.can_nudge = false;
        match.looser_user_id = caller.id;
        // Only the time of the change is renewed. Touch would also set a new time limit, which a
        // finished match doesn't need.
        match.ts_last_change = TimeUtils::UnixTimeNow();
        IncMatchFinished(data, match);
        if (const std::string& other = match.GetOtherUserId(caller.id); !other.empty()) {
            // The winner has to be set before RateGame, which passes it to the rules.
            match.winner_user_id = other;
            RateGame(data, match);
        } else {
            // Nobody has joined, so there is nobody to rate against, and matchmaking must not seat anyone.
            std::erase_if(data.matchmaking_requests, [&](const Local::MatchmakingRequest& request) {
                return request.running_game_id == match.id;
            });
        }
    });
}

Engine::Promise<> BackendLocal::NudgeOpponent(SessionArg session, const RunningGame& runningGame) {
    // Clears the flag, so ToR offers no further nudge until the next accepted turn that doesn't
    // end the match sets it again.
    return Change(
        [=, this](Data& data) { FindOwnMatch(data, runningGame.Id, CallerOf(data, session)).can_nudge = false; });
}

Engine::Promise<int> BackendLocal::GetRating(SessionArg /*session*/, const Player& player) {
    return Change([=, this](Data& data) {
        const Local::User* user = data.UserByPlayer(player.Id.value_or(""));
        const Local::Rating* row = user ? FindRating(data, user->id, game.Id) : nullptr;
        // Returns 0 both for an unknown player and for one not yet rated in this game.
        return row ? row->rating : 0;
    });
}

Engine::Promise<> BackendLocal::SetupPostTutorialState(SessionArg session,
                                                       const std::vector<PostTutorialGameState>& states) {
    return Change([=, this](Data& data) {
        const Local::User& caller = CallerOf(data, session);
        // Removes the caller's matches of whatever game, finished or not, so that afterwards the
        // caller has just the scripted ones.
        std::erase_if(data.running_games,
                      [&](const Local::RunningGame& match) { return match.IsUserInGame(caller.id); });
        for (const PostTutorialGameState& scripted : states) {
            const auto opponent = std::ranges::find(data.users, scripted.OpponentName, &Local::User::name);
            if (opponent == data.users.end()) {
                throw std::runtime_error(fmt::format("no opponent called {}", scripted.OpponentName));
            }
            // The scripted states are taken over as given, without asking Validate. Seats follow
            // IsSelfPlayer0, while the name puts the caller first in either case.
            Local::RunningGame match{.id = GenId("r"),
                                     .game_id = game.Id,
                                     .name = fmt::format("{} vs {}", caller.name, scripted.OpponentName),
                                     .player_0_user_id = scripted.IsSelfPlayer0 ? caller.id : opponent->id,
                                     .player_1_user_id = scripted.IsSelfPlayer0 ? opponent->id : caller.id,
                                     .current_state = scripted.Current,
                                     .initial_state = scripted.Initial};
            // Seat 0 moves if exactly one of the two flags is true. With the caller in seat 0 and
            // the opponent to move, both are true, so the index becomes 1, the opponent's seat.
            const bool isSeat0ToMove = scripted.IsOpponentActivePlayer != scripted.IsSelfPlayer0;
            match.active_player_idx = isSeat0ToMove ? 0 : 1;
            for (const PostTutorialTurn& turn : scripted.History) {
                // The first turn added here also decides who counts as the starter when RateGame
                // later rates the match.
                match.turns.push_back({.payload = turn.Payload, .user_id = turn.IsSelf ? caller.id : opponent->id});
            }
            // Gives the scripted match a full time limit counted from now.
            Touch(match);
            data.running_games.push_back(std::move(match));
        }
    });
}

} // namespace Tovaro
