#pragma once

#include "engine/core/Component.h"
#include "engine/core/Promise.h"
#include "engine/core/Routine.h"

/// Chains two promises, the inner one resolved a second after it is made, and logs the order in which their steps
/// run: "P11", "P2", then a second later "P12" and "p". Every frame after, it logs how many promises are pending.
class TestProm : public Engine::Component {
public:
    /// Logs "P11", and resolves once `P2`'s promise has, after logging "P12".
    Engine::Promise<> P1();
    /// Logs "P2", and resolves a second later.
    Engine::Promise<> P2();
    /// Resolves `promise` once `timeout` seconds have passed.
    static Engine::Routine CoResolve(Engine::Promise<> promise, float timeout);
    /// Logs "ok" once `promise` resolves, or the failure that rejects it.
    static void Wrap(Engine::Promise<> promise);
    /// A chain whose second step hands on a promise that never settles: it logs "1", "2" and "ok", and leaves
    /// "2.12", its rejection handler and its last step, "3", waiting.
    static Engine::Routine Test1();

private:
    void Start() override;
    /// Tracking costs every promise of the process a little; the scene's end ends it.
    void OnTeardown() override;
    Engine::Routine Run();
};
