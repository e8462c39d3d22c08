/*
 * Shows how one promise settles another through a step and a timed routine. Start sets Run going,
 * which calls P1 and then counts pending promises each frame. P1 calls P2, CoResolve settles P2's
 * promise, and P1's step then settles the one that Run is waiting on.
 */
#include "devtools/TestProm.h"

#include "engine/core/Log.h"
#include "engine/core/Promises.h"

namespace Log = Engine::Log;

namespace {

void LogFailure(const Engine::Failure& failure) {
    Log::Exception(failure);
}

} // namespace

Engine::Promise<> TestProm::P1() {
    const Engine::Promise<> own("P1");
    Log::Info("P11");
    // The step's copy of own stands for the same promise as the one returned, so resolving it
    // there settles what the caller holds.
    P2().Then([own] {
        Log::Info("P12");
        own.Resolve();
    });
    return own;
}

Engine::Promise<> TestProm::P2() {
    const Engine::Promise<> own("P2");
    Log::Info("P2");
    // On an inactive object StartRoutine only logs an error, and this promise would then stay
    // pending.
    StartRoutine(CoResolve(own, 1));
    return own;
}

Engine::Routine TestProm::CoResolve(Engine::Promise<> promise, float timeout) {
    co_yield Engine::WaitSeconds{timeout};
    promise.Resolve();
}

void TestProm::Wrap(Engine::Promise<> promise) {
    promise.Then([] { Log::Info("ok"); }, LogFailure);
}

Engine::Routine TestProm::Test1() {
    const Engine::Promise<> p("Test1");
    p.Then([] { Log::Info("1"); })
        .Then([] {
            Log::Info("2");
            const Engine::Promise<> never("Test1 never");
            return never.Then([] { Log::Info("2.12"); });
        })
        .Catch(LogFailure)
        .Done([] { Log::Info("3"); });
    // This is a second branch on p itself, not on the chain above, so "ok" is logged although that
    // chain stalls.
    Wrap(p);
    p.Resolve();
    co_yield Engine::NextFrame{};
}

void TestProm::Start() {
    // Before the first promise, so that every one is counted.
    Engine::Promises::SetTracking(true);
    StartRoutine(Run());
}

void TestProm::OnTeardown() {
    Engine::Promises::SetTracking(false);
}

Engine::Routine TestProm::Run() {
    P1().Then([] { Log::Info("p"); }).Done();
    // The loop has no end of its own; it stops when the component is destroyed or its object
    // deactivated.
    while (true) {
        Log::Info("{}", Engine::Promises::Pending().size());
        co_yield Engine::NextFrame{};
    }
}
