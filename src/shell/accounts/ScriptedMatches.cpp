/*
 * Turns scripted setups into the records that the backend would otherwise deliver. Each setup
 * becomes a current position, an initial position and a history of serialised turn groups, built
 * from map texts by one loader and from the moves by a chain of small helpers. The two players are
 * created once per setup and shared by both positions and all turns, so that a mover can be told
 * by its pointer. The conversion for new accounts runs every setup through the same parser, then
 * keeps the positions and reduces each turn's player to a flag.
 */
#include "shell/accounts/ScriptedMatches.h"

#include "backend/StringSerializationAPI.h"
#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "playfield/GameSetup.h"
#include "rules/GameState.h"
#include "rules/Turn.h"

#include <memory>

namespace {

using PlayerPtr = std::shared_ptr<Tovaro::Player>;

// The order of `players` fixes the seats, and the extra moves follow the same order: index 0 is
// the user, index 1 the opponent. The active player is one of these same two pointers, not a copy.
VornCore::GameState Load(const std::string& text, int selfLost, int opponentLost, const PlayerPtr& user,
                         const PlayerPtr& opponent, bool isMyTurn, int selfExtra, int opponentExtra) {
    VornCore::GameState state = GameSetup::LoadPlayfield("tutorial", text, selfLost, opponentLost);
    state.players = {user, opponent};
    state.activePlayer = isMyTurn ? user : opponent;
    state.extraMoves = std::array<int, 2>{selfExtra, opponentExtra};
    return state;
}

// The turn takes an offset, not a destination: a start of (2, 3) and an end of (4, 3) give (2, 0).
VornCore::Turn MakeTurn(const PlayerPtr& mover, const Tutorial::Pos& from, const Tutorial::Pos& to, bool isExtra) {
    const Vector2i start = from.ToV2i();
    return VornCore::Turn::Create(mover, start, to.ToV2i() - start, isExtra);
}

// The main move comes first and is the only one not marked as extra. The additional moves follow
// in script order, which has to stay, as the turns are later applied one after the other.
VornCore::TurnGroup MakeGroup(const Tutorial::Move& move, const PlayerPtr& mover) {
    VornCore::TurnGroup group;
    group.turns.push_back(MakeTurn(mover, move.from, move.to, false));
    for (const Tutorial::AdditionalMove& extra : move.additionalMoves) {
        group.turns.push_back(MakeTurn(mover, extra.from, extra.to, true));
    }
    return group;
}

// The player stored beside the payload is what later tells the user's turns from the opponent's,
// by its id.
Tovaro::Turn ToHistory(const VornCore::TurnGroup& group, const PlayerPtr& mover) {
    return {.Payload = StringSerializationAPI::Serialize(group), .Player = *mover};
}

/// The signed-in player, or a stand-in without a session.
Tovaro::Player User() {
    // A session whose player has no id yet counts as none, because the id is needed to recognise
    // the user's own turns.
    if (TApi::Session && !TApi::Session->Me.Id.empty()) {
        return TApi::Session->Me.Player;
    }
    return {.Id = "me", .Name = "Me"};
}

} // namespace

std::pair<Tovaro::RunningGame, Tovaro::GameState>
ScriptedMatches::ParsePlayscreenSetup(const Tutorial::PlayscreenSetup& setup, const Tovaro::Player& user,
                                      const Tovaro::Player& opponent) {
    // The board is loaded with all lost pieces, used or not, while only the unused ones are passed
    // on as extra moves: 2 unused and 1 used make 3 lost pieces and 2 extra moves.
    const int selfLost = setup.selfLostUnused + setup.selfLostUsed;
    const int opponentLost = setup.opponentLostUnused + setup.opponentLostUsed;
    const int initialSelfLost = setup.initialSelfLostUnused + setup.initialSelfLostUsed;
    const int initialOpponentLost = setup.initialOpponentLostUnused + setup.initialOpponentLostUsed;
    const auto me = std::make_shared<Tovaro::Player>(user);
    const auto other = std::make_shared<Tovaro::Player>(opponent);
    const auto moverOf = [&](const Tutorial::Move& move) { return move.isMyTurn ? me : other; };

    std::optional<VornCore::GameState> initial;
    std::vector<Tovaro::Turn> history;
    VornCore::GameState current;
    // Without an initial field there is nothing to play the moves on, so `field` is read even if
    // the setup asks for a computed position. In that case the history also stays empty, whatever
    // moves are listed.
    if (!setup.calculateEndStateFromInitialAndMoves || setup.initialField.empty()) {
        current = Load(setup.field, selfLost, opponentLost, me, other, setup.isMyTurn, setup.selfLostUnused,
                       setup.opponentLostUnused);
        if (!setup.initialField.empty()) {
            initial = Load(setup.initialField, initialSelfLost, initialOpponentLost, me, other, setup.initialIsMyTurn,
                           setup.initialSelfLostUnused, setup.initialOpponentLostUnused);
            // Only the initial position is reordered; the current one sets the order. This must
            // come before the position is turned into JSON below.
            RearrangePiecesToMatchAsCloseAsPossible(initial->pieces, current.pieces);
            // The moves are only recorded here, not applied, since the end position has been read
            // from `field`.
            for (const Tutorial::Move& move : setup.moves) {
                history.push_back(ToHistory(MakeGroup(move, moverOf(move)), moverOf(move)));
            }
        }
    } else {
        // The same map is loaded twice because the moves below change `current`, while `initial`
        // has to keep the position before them.
        current = Load(setup.initialField, selfLost, opponentLost, me, other, setup.initialIsMyTurn,
                       setup.initialSelfLostUnused, setup.initialOpponentLostUnused);
        initial = Load(setup.initialField, initialSelfLost, initialOpponentLost, me, other, setup.initialIsMyTurn,
                       setup.initialSelfLostUnused, setup.initialOpponentLostUnused);
        for (const Tutorial::Move& move : setup.moves) {
            const PlayerPtr mover = moverOf(move);
            // Set from the script before each move rather than left to alternate, so one side may
            // move several times in a row.
            current.activePlayer = mover;
            const VornCore::TurnGroup group = MakeGroup(move, mover);
            for (const VornCore::Turn& turn : group.turns) {
                current.ApplyTurn(turn);
            }
            history.push_back(ToHistory(group, mover));
            // After the last move the other side is to play, and this is what the record reports
            // as the active player. Without moves it stays the one chosen by `initialIsMyTurn`.
            current.activePlayer = mover == me ? other : me;
        }
    }

    // The setup holds times relative to now, so a script does not age: with now at 10000, a delta
    // of -60 gives 9940.
    const int now = TimeUtils::UnixTimeNow();
    Tovaro::RunningGame game{.Id = "tutor",
                             .Game = TApi::GetGame(),
                             .Name = setup.gameName,
                             .Opponent = opponent,
                             .IsMyTurn = setup.isMyTurn,
                             .TimestampLastChange = now + setup.timestamptLastChangeDelta,
                             .TimestampActionRequired = now + setup.timestamptActionRequired,
                             .IsFinished = setup.isFinished,
                             .IsWinner = setup.isWinner,
                             .IsLooser = setup.isLooser,
                             .IsNudgeAllowed = setup.isNudgeAllowed};
    // Without a separate initial position, the current one serves as both.
    Tovaro::GameState state{.Id = "tutor",
                            .Current = VornCore::GameState::ToJson(current),
                            .History = std::move(history),
                            .Initial = VornCore::GameState::ToJson(initial ? *initial : current),
                            .ActivePlayer = current.activePlayer ? std::optional(*current.activePlayer) : std::nullopt};
    return {std::move(game), std::move(state)};
}

// For each index, looks for the master's piece elsewhere in `pieces` and swaps it into place. With
// master A B C and pieces C A B, index 0 gives A C B and index 1 gives A B C. A master piece
// without an equal leaves its slot alone, and the lengths may differ. The swaps happen in the
// caller's own storage.
void ScriptedMatches::RearrangePiecesToMatchAsCloseAsPossible(std::span<VornCore::Piece> pieces,
                                                              std::span<const VornCore::Piece> master) {
    for (std::size_t i = 0; i < master.size() && i < pieces.size(); ++i) {
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            if (j != i && pieces[j] == master[i]) {
                Swap(pieces, i, j);
                break;
            }
        }
    }
}

// Both indices must lie within the span; they are not checked here.
void ScriptedMatches::Swap(std::span<VornCore::Piece> pieces, std::size_t i, std::size_t j) {
    std::swap(pieces[i], pieces[j]);
}

std::vector<Tovaro::PostTutorialGameState>
ScriptedMatches::ConvertPostTutorialGameStates(const std::optional<std::vector<Tutorial::PlayscreenSetup>>& setups) {
    std::vector<Tovaro::PostTutorialGameState> converted;
    if (!setups) {
        return converted;
    }
    // Read once, so that the players in the history and the id compared below come from the same
    // user.
    const Tovaro::Player user = User();
    for (const Tutorial::PlayscreenSetup& setup : *setups) {
        const Tovaro::Player opponent{.Id = "opponent", .Name = setup.opponent};
        // The running game is not needed here; only the positions and the history are carried
        // over.
        const auto [game, state] = ParsePlayscreenSetup(setup, user, opponent);
        // `IsSelfPlayer0` is constant because the loader always seats the user first.
        Tovaro::PostTutorialGameState post{.Current = state.Current,
                                           .Initial = state.Initial,
                                           .OpponentName = setup.opponent,
                                           .IsOpponentActivePlayer = !setup.isMyTurn,
                                           .IsSelfPlayer0 = true};
        for (const Tovaro::Turn& turn : state.History) {
            post.History.push_back({.Payload = turn.Payload, .IsSelf = turn.Player.Id == user.Id});
        }
        converted.push_back(std::move(post));
    }
    return converted;
}
