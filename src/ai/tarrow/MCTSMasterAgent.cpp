/*
 * Searches a game tree by repeated simulation and answers with a child of the root.
 * `mainAlgorithm` expands the root, then each simulation walks down to a node without children and
 * hands it to `rollout`, which credits a result up to the root; those counts steer the next walk.
 * Variants change the search through `rollout` and the hooks, while `randomRollout` and the two
 * crediting helpers serve them as shared parts. A stop leaves the search without an answer, so
 * `done` stays false.
 */
#include "ai/tarrow/MCTSMasterAgent.h"

#include "ai/tarrow/detail/Settings.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Tarrow {

MCTSMasterAgent::MCTSMasterAgent() : MCTSMasterAgent(std::string("Assets/Tarrow/DefaultSettings.xml")) {}

MCTSMasterAgent::MCTSMasterAgent(const std::string& fileName) {
    parseXML(fileName);
}

// Reads no file, so `estimateAtBound` stays false until a caller sets it.
MCTSMasterAgent::MCTSMasterAgent(int _numbSimulations, double _exploreWeight, int _maxRollout, double _drawScore)
    : numbSimulations(_numbSimulations), exploreWeight(_exploreWeight), drawScore(_drawScore), maxRollout(_maxRollout) {
}

void MCTSMasterAgent::parseXML(const std::string& filePath) {
    using namespace Detail;
    const ReadResult result = ReadSettings(filePath, "MCTSSettings", Where::BelowRoot,
                                           {{"NumberOfSimulations", &numbSimulations},
                                            {"ExploreWeight", &exploreWeight},
                                            {"MaxRollout", &maxRollout},
                                            {"DrawScore", &drawScore}});
    if (result == ReadResult::Ok) {
        int estimate = 0;
        // The setting is optional and takes effect only with a non-zero number; a file without it
        // still counts as read.
        estimateAtBound = ReadOptional(filePath, "MCTSSettings", "EstimateAtBound", estimate) && estimate != 0;
        return;
    }
    // All four are assigned again, so a failed read cannot leave a mix of file values and
    // defaults.
    numbSimulations = 500;
    maxRollout = 64;
    exploreWeight = 1.45;
    drawScore = 0.5;
    constexpr const char* values = "Default settings values used (NumberOfSimulations = 500, ExploreWeight = 1.45, "
                                   "MaxRollout = 64, DrawScore = 0.5). File:";
    if (result == ReadResult::MissingFile) {
        Engine::Log::Warning("Tarrow Error: could not find file when constructing MCTS base class. {}{}", values,
                             filePath);
    } else {
        Engine::Log::Warning(
            "Tarrow, Error reading settings file when constructing MCTS base class, perhaps it is malformed. {}{}",
            values, filePath);
    }
}

void MCTSMasterAgent::mainAlgorithm(AIState& initialState) {
    AIState& root = initialState;
    root.generateChildren();
    onExpanded(root);
    for (const auto& child : root.children) {
        if (child->getWinner() == child->playerIndex) {
            answer(child.get());
            return;
        }
    }
    if (root.children.empty()) {
        Engine::Log::Warning("{}", noChildrenMessage());
        answer(nullptr);
        return;
    }

    for (int i = 0; i < numbSimulations; ++i) {
        if (isStopped()) {
            return;
        }
        if (publishesProgress()) {
            _progress = static_cast<float>(i) / static_cast<float>(numbSimulations) * 100.0f;
        }
        AIState* node = &root;
        while (true) {
            if (node->children.empty()) {
                break;
            }
            // The hook may replace the node's `children`, so it has to run before the loop below
            // takes references into that list. It may also take long, hence the second look for a
            // stop.
            beforeSelection(*node);
            if (isStopped()) {
                return;
            }
            // The total is the root's at every depth, not that of `node`. Adding 1 keeps the
            // logarithm at 0 before the first game, when all children tie on q = 1. After one
            // game, with a weight of 1.45 and no bonus, an unvisited child scores 1 + 1.45 *
            // sqrt(1.386 / 0.1), about 6.4, and a child that won its only game about 2.6, so the
            // unvisited one goes first.
            const double logTotal = std::log(root.totGames + 1.0);
            double best = -1;
            AIState* chosen = nullptr;
            for (const auto& child : node->children) {
                const int n = child->totGames;
                const double q = n > 0 ? child->wins / n : 1.0;
                const double value = q + exploreWeight * std::sqrt(2 * logTotal / (n + 0.1)) + selectionBonus(*child);
                if (value > best || chosen == nullptr) {
                    best = value;
                    chosen = child.get();
                }
            }
            node = chosen;
        }
        rollout(*node);
    }
    // The last rollout may have been cut short by a stop, which the check at the top of the loop
    // no longer sees.
    if (isStopped()) {
        return;
    }

    AIState* chosen = nullptr;
    for (const auto& child : root.children) {
        // `>=` lets a later child replace an equal one. With no simulations at all, every count is
        // 0 and the last child is the answer.
        if (chosen == nullptr || child->totGames >= chosen->totGames) {
            chosen = child.get();
        }
    }
    answer(chosen);
}

void MCTSMasterAgent::creditDecided(AIState& node, int winner) const {
    if (winner == node.playerIndex) {
        node.addWin();
    } else if (winner == (node.playerIndex + 1) % 2) {
        node.addLoss();
    } else {
        node.addDraw(drawScore);
    }
}

void MCTSMasterAgent::creditUndecided(AIState& rolloutStart, AIState& last, std::optional<double> estimate) {
    // A playout of 0 moves only asks the game for its estimate of `last`. An estimate of 0.8 there
    // credits `rolloutStart` with 0.8 if the same player moved into both nodes, else with 0.2.
    if (estimateAtBound && !estimate) {
        if (const std::optional<Playout> still = last.playout(randGen, 0)) {
            estimate = still->estimate;
        }
    }
    if (!estimateAtBound || !estimate) {
        rolloutStart.addDraw(drawScore);
        return;
    }
    // The estimate is for the player of `last`.
    rolloutStart.addValue(last.playerIndex == rolloutStart.playerIndex ? *estimate : 1 - *estimate);
}

void MCTSMasterAgent::randomRollout(AIState& rolloutStart) {
    if (const int winner = rolloutStart.getWinner(); winner >= 0) {
        creditDecided(rolloutStart, winner);
        return;
    }
    AIState* s = &rolloutStart;
    // One move is played per round while `k` is below `maxRollout`. With 64, the first move leaves
    // the game's own playout at most 64 - 1 - 1 = 62 more, which makes 63 in all.
    for (int k = 1;; ++k) {
        AIState::Children& list = s->generateChildren();
        if (isStopped()) {
            return;
        }
        if (k >= maxRollout || list.empty()) {
            creditUndecided(rolloutStart, *s, std::nullopt);
            break;
        }
        AIState* const d = list[static_cast<std::size_t>(randGen.Below(list.size()))].get();
        ++playoutMoves;
        if (const int winner = d->getWinner(); winner >= 0) {
            // The credit starts at `rolloutStart`, not at `d`, so the child that the playout went
            // through still counts as unvisited in the next selection.
            rolloutStart.addResult(winner, drawScore);
            break;
        }
        // The rest of the playout, where the game plays it itself, builds no nodes.
        if (const std::optional<Playout> rest = d->playout(randGen, maxRollout - 1 - k)) {
            playoutMoves += rest->moves;
            if (rest->winner >= 0) {
                rolloutStart.addResult(rest->winner, drawScore);
            } else {
                creditUndecided(rolloutStart, *d, rest->estimate);
            }
            break;
        }
        s = d;
    }
    // The first round's children stay as new leaves of the tree, and what the playout built below
    // them goes. Otherwise later descents would run on into the old playout, and memory would grow
    // with its length.
    for (const auto& child : rolloutStart.children) {
        child->children.clear();
    }
}

} // namespace Tarrow
