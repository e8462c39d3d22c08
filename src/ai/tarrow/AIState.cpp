/*
 * Takes game trees apart, credits playout results up the tree and orders nodes by score. Each
 * crediting method starts at the node it is called on and follows `parent` until that is null,
 * adding one game per node, so the root's `totGames` grows with each credit made in its tree.
 * Sorting handles plain pointers and leaves ownership with the `children` lists.
 */
#include "ai/tarrow/AIState.h"

#include <algorithm>

namespace Tarrow {

AIState::~AIState() {
    if (children.empty()) {
        return;
    }
    // Leaves go at once; only nodes with children of their own wait in `pending`.
    Children pending;
    const auto release = [&pending](Children& list) {
        for (auto& child : list) {
            if (child->children.empty()) {
                child.reset();
            } else {
                pending.push_back(std::move(child));
            }
        }
        list.clear();
    };
    release(children);
    while (!pending.empty()) {
        // The node leaves `pending` before its children are released, because `release` may grow
        // that vector and move its elements. When `node` goes out of scope its list is empty, so
        // its own destructor returns at the first check.
        const std::unique_ptr<AIState> node = std::move(pending.back());
        pending.pop_back();
        release(node->children);
    }
}

void AIState::addWin() {
    addAlternately(true);
}

void AIState::addLoss() {
    addAlternately(false);
}

void AIState::addAlternately(bool isWin) {
    for (AIState* node = this; node != nullptr; node = node->parent, isWin = !isWin) {
        if (isWin) {
            node->wins += 1;
        } else {
            node->losses += 1;
        }
        node->totGames += 1;
    }
}

// With 0.7 this node gets 0.7, its parent 0.3 and its grandparent 0.7. `losses` is untouched, so
// wins and losses need not add up to `totGames`.
void AIState::addValue(double value) {
    for (AIState* node = this; node != nullptr; node = node->parent, value = 1 - value) {
        node->wins += value;
        node->totGames += 1;
    }
}

// Any winner other than 2 and `playerIndex` counts as a loss, so the -1 of an undecided position
// must not be passed in.
void AIState::addResult(int winner, double drawScore) {
    if (winner == 2) {
        addDraw(drawScore);
    } else if (winner == playerIndex) {
        addWin();
    } else {
        addLoss();
    }
}

void AIState::addDraw(double value) {
    for (AIState* node = this; node != nullptr; node = node->parent) {
        node->wins += value;
        node->totGames += 1;
    }
}

namespace {

std::vector<AIState*> Merge(const std::vector<AIState*>& left, const std::vector<AIState*>& right) {
    std::vector<AIState*> result;
    result.reserve(left.size() + right.size());
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        const auto& a = left[l]->stateScore;
        const auto& b = right[r]->stateScore;
        // Ties take the right node first. Scores 0.3, 0.7 (A), 0.7 (B) split into one and two
        // nodes; the pair merges to B, A, and the result 0.3, B, A ends with A, the earlier of the
        // equals.
        if (a && b && *a < *b) {
            result.push_back(left[l++]);
        } else {
            result.push_back(right[r++]);
        }
    }
    result.insert(result.end(), left.begin() + static_cast<std::ptrdiff_t>(l), left.end());
    result.insert(result.end(), right.begin() + static_cast<std::ptrdiff_t>(r), right.end());
    return result;
}

} // namespace

std::vector<AIState*> AIState::mergeSort(const std::vector<AIState*>& startList) {
    if (startList.size() < 2) {
        return startList;
    }
    const auto middle = startList.begin() + static_cast<std::ptrdiff_t>(startList.size() / 2);
    return Merge(mergeSort({startList.begin(), middle}), mergeSort({middle, startList.end()}));
}

std::vector<AIState*> AIState::View(const Children& list) {
    std::vector<AIState*> nodes;
    nodes.reserve(list.size());
    for (const auto& child : list) {
        nodes.push_back(child.get());
    }
    return nodes;
}

} // namespace Tarrow
