/*
 * Times an idle frame and a message broadcast once everything is set up, and fails either
 * benchmark if its loop allocates. Scenes, components and listeners are made before the
 * Allocations object, so their cost stays out of the count.
 */
#include "Allocations.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "kit/QxMainThread.h"
#include "kit/QxMessenger.h"

#include <benchmark/benchmark.h>

namespace {

/// Has both per-frame hooks and a routine, none of which finds anything to do.
class Idler : public Engine::Component {
    void Start() override { StartRoutine(Idle()); }
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }

    static Engine::Routine Idle() {
        while (true) {
            co_yield Engine::NextFrame{};
        }
    }
};

void IdleFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    QxMainThread::Init();
    for (int i = 0; i < state.range(0); ++i) {
        Engine::Scene::Create().AddComponent<Idler>();
    }
    // Run once ahead of the count, so that whatever the first frame allocates is not charged to
    // the loop.
    runtime.Frame();

    const Allocations allocations;
    for (auto _ : state) {
        runtime.Frame();
    }
    allocations.ExpectNone(state);
}
BENCHMARK(IdleFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Broadcast(benchmark::State& state) {
    // Too long for the small-string buffer of the common standard libraries, so turning it into a
    // std::string during a broadcast would allocate and be noticed.
    constexpr const char* Name = "a.name.too.long.for.a.small.string";
    const Engine::Runtime runtime;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        QxMessenger::AddListener<int, int>(Name, Engine::Scene::Create(), [&sum](int a, int b) { sum += a - b; });
    }

    const Allocations allocations;
    for (auto _ : state) {
        // With 1 and 1 each listener adds 0, so the sum cannot overflow however long the loop
        // runs.
        QxMessenger::Broadcast<int, int>(Name, 1, 1);
    }
    allocations.ExpectNone(state);
    QxMessenger::Cleanup();
}
BENCHMARK(Broadcast)->Arg(10);

} // namespace
