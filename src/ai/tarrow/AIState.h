#pragma once

#include "ai/tarrow/RandomGenerator.h"

#include <memory>
#include <optional>
#include <vector>

namespace Tarrow {

/// What a playout that a game plays by itself came to.
struct Playout {
    /// As `AIState::getWinner` gives it; -1 when the playout stopped undecided.
    int winner = -1;
    int moves = 0;
    /// When undecided: the game's estimate, in [0, 1], that the player of the node it started from wins.
    double estimate = 0.5;
};

/// One node of a game tree, as the search sees it: playout statistics, the position as small integer codes, and the
/// two operations that a game supplies.
///
/// `playerIndex` is the player whose move led to this node, so `wins` count for that player and the side to move here
/// is the other one. A parent owns its children; `parent` is a plain back pointer, valid while the root lives.
class AIState {
public:
    using Children = std::vector<std::unique_ptr<AIState>>;

    /// The hard-pruning agent has not yet pruned this node's children.
    bool unpruned = true;
    /// 1 per won playout, the draw credit per drawn or unfinished one.
    double wins = 0;
    int losses = 0;
    int totGames = 0;
    int playerIndex = 0;
    int depth = 0;
    AIState* parent = nullptr;
    Children children;
    /// 0 means an empty place. Read by the game and by the value network.
    std::vector<int> stateRep;
    /// The value network's score, once an agent has stored one.
    std::optional<double> stateScore;
    /// How many codes, 1 to `numbPieceTypes`, the network's input tells apart.
    int numbPieceTypes = 0;
    /// Set by the learning agent on the nodes it admits to its tree.
    bool treeNode = false;

    AIState(const AIState&) = delete;
    AIState& operator=(const AIState&) = delete;
    /// Takes the subtree apart without recursion, so that a deep tree cannot exhaust the stack.
    virtual ~AIState();

    /// Builds one child per legal move of the side to move, each with this node as parent and `depth` + 1, and makes
    /// them the new `children`. A decided position, or one without a move, has none.
    virtual Children& generateChildren() = 0;
    /// -1 while undecided, 0 or 1 for the winner, 2 for a draw.
    virtual int getWinner() = 0;
    /// Up to `maxMoves` uniformly random moves from this position, played without building nodes. A game supplies it
    /// to make playouts fast, and to estimate a position the playout leaves undecided; without it, the search plays
    /// out through `generateChildren` and has no estimate.
    virtual std::optional<Playout> playout(RandomGenerator& /*random*/, int /*maxMoves*/) { return std::nullopt; }

    /// This node gains a win, its parent a loss, and so on alternately up to the root; each gains a game.
    void addWin();
    /// The mirror image of `addWin`.
    void addLoss();
    /// This node and every ancestor add `value` to `wins` and a game.
    void addDraw(double value);
    /// This node adds `value` to `wins`, its parent 1 - `value`, and so on alternately up to the root; each gains a
    /// game.
    void addValue(double value);
    /// Credits a finished playout from this node: `winner` as `getWinner` gives it, a draw worth `drawScore`.
    void addResult(int winner, double drawScore);

    /// Ascending by `stateScore`. Equal or missing scores come out in reverse input order, so the last node is the
    /// best-scored one and, among equal best, the first of the input.
    static std::vector<AIState*> mergeSort(const std::vector<AIState*>& startList);

    /// The nodes of the list, in order, for sorting or picking without touching ownership.
    static std::vector<AIState*> View(const Children& list);

protected:
    AIState() = default;
    AIState(int pIndex, AIState* _parent, int _depth) : playerIndex(pIndex), depth(_depth), parent(_parent) {}
    AIState(int pIndex, AIState* _parent, int _depth, std::vector<int> _stateRep, int _numbPieceTypes)
        : playerIndex(pIndex), depth(_depth), parent(_parent), stateRep(std::move(_stateRep)),
          numbPieceTypes(_numbPieceTypes) {}

private:
    /// A win or a loss for this node, and the other for its parent, alternately up to the root.
    void addAlternately(bool isWin);
};

} // namespace Tarrow
