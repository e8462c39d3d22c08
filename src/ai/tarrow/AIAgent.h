#pragma once

#include "ai/tarrow/AIState.h"
#include "ai/tarrow/RandomGenerator.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace Tarrow {

/// Progress of the plain tree search under way, in percent; 0 until one writes it.
inline std::atomic<float> _progress = 0;

/// Computes one move for a node on a worker thread of its own.
///
///     run(root)   then poll `done`   then read `next`   then reset()   then the next run
///
/// The tree belongs to the worker until `done` is seen true; `next` is a child of the root, valid while the root lives.
class AIAgent {
public:
    AIAgent(const AIAgent&) = delete;
    AIAgent& operator=(const AIAgent&) = delete;
    /// Stops and joins a search under way.
    virtual ~AIAgent();

    /// The last run has stored its answer in `next`.
    std::atomic<bool> done = false;
    /// The last run has started its worker, or refused a null state.
    std::atomic<bool> started = false;
    /// A child of the node of the last run, or null when it has none.
    AIState* next = nullptr;
    /// True while a search runs; clearing it asks the search to stop at its next step.
    std::atomic<bool> isRunning = false;

    /// Starts a search and returns at once. The caller keeps `initalState` alive until it has read the answer.
    void run(AIState* initalState);
    void reset();
    /// Asks the search to stop and waits for its thread. A stopped search sets neither `next` nor `done`.
    void forceStop();

    /// Makes the agent's draws repeatable.
    void Seed(std::uint64_t seed) { randGen.Seed(seed); }

protected:
    AIAgent() = default;

    /// Ends by storing the chosen child in `next` and then setting `done`; a stopped or failed search sets neither.
    virtual void mainAlgorithm(AIState& initalState) = 0;

    bool isStopped() const { return !isRunning.load(std::memory_order_relaxed); }
    void answer(AIState* chosen);

    RandomGenerator randGen;

private:
    void protectedMainAlgorithm(AIState* initalState);

    std::thread aiTask;
};

} // namespace Tarrow
