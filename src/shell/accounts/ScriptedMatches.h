#pragma once

#include "backend/GameState.h"
#include "backend/Player.h"
#include "backend/PostTutorialGameState.h"
#include "backend/RunningGame.h"
#include "config/TutorialSetups.h"
#include "rules/Piece.h"

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

/// Scripted matches as backend records: the tutorial's positions, and the matches that a new account starts with.
/// The user is always seat 0 and the scripted opponent seat 1; both records carry the id "tutor".
struct ScriptedMatches {
    /// The position shown is read from `field`, or, when the setup asks for it and has an `initialField`, computed by
    /// playing its moves on that. A map text or a move that the rules reject fails the whole call.
    static std::pair<Tovaro::RunningGame, Tovaro::GameState>
    ParsePlayscreenSetup(const Tutorial::PlayscreenSetup& setup, const Tovaro::Player& user,
                         const Tovaro::Player& opponent);

    /// Reorders `pieces` so that a piece that also stands in `master` gets the same index there, which keeps it the
    /// same piece on the board when one position is shown after the other.
    static void RearrangePiecesToMatchAsCloseAsPossible(std::span<VornCore::Piece> pieces,
                                                        std::span<const VornCore::Piece> master);
    static void Swap(std::span<VornCore::Piece> pieces, std::size_t i, std::size_t j);

    /// For a new account; the user is the signed-in player, or "me" without a session.
    static std::vector<Tovaro::PostTutorialGameState>
    ConvertPostTutorialGameStates(const std::optional<std::vector<Tutorial::PlayscreenSetup>>& setups);
};
