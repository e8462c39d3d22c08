#include "devtools/TestProm.h"

#include "engine/core/Log.h"
#include "engine/core/Promises.h"

namespace Log = Engine::Log;

Engine::Promise<> TestProm::P1() {
    const Engine::Promise<> own("P1");
    Log::Info("P11");
    P2().Then([own] {
        Log::Info("P12");
        own.Resolve();
    });
    return own;
}

Engine::Promise<> TestProm::P2() {
    const Engine::Promise<> own("P2");
    Log::Info("P2");
    StartRoutine(CoResolve(own, 1));
    return own;
}

Engine::Routine TestProm::CoResolve(Engine::Promise<> promise, float timeout) {
    co_yield Engine::WaitSeconds{timeout};
    promise.Resolve();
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
    while (true) {
        Log::Info("{}", Engine::Promises::Pending().size());
        co_yield Engine::NextFrame{};
    }
}
