#pragma once

#include "engine/core/Animator.h"
#include "engine/core/Promise.h"
#include "kit/QxSingleton.h"

#include <string>
#include <vector>

/// The busy indicator: shows its spinner and the elements given to it while any watched promise is pending. Hand it
/// every promise whose wait the player should see.
class UIWorking : public QxSingletonManuallyCreated<UIWorking> {
public:
    /// Switched on while busy, off otherwise.
    std::vector<Engine::Ref<Engine::SceneObject>> SceneObjects;
    /// Enabled while busy.
    std::vector<Engine::Ref<Engine::Component>> Components;
    /// May be none; its condition `AnimatorBoolName` follows the busy state.
    Engine::Ref<Engine::Animator> Animator;
    std::string AnimatorBoolName;
    /// The spinner.
    Engine::Ref<Engine::SceneObject> Icon;
    /// Watched promises that are still pending.
    int stacks = 0;

    /// Counts the promise until it settles, either way, and hands it back for the caller's own handlers. A rejection
    /// also reaches `Promises::OnUnhandledRejection`. Without an indicator in the scene, nothing is counted.
    template <class T>
    static Engine::Promise<T> Watch(Engine::Promise<T> prom) {
        if (const Engine::Ref<UIWorking> working = Instance()) {
            working->Up();
            const auto down = [working] {
                if (working) {
                    working->Down();
                }
            };
            prom.Done(down, [down](const Engine::Failure&) { down(); });
        }
        return prom;
    }

    void Up();
    void Down();
    bool IsWorking() const { return stacks > 0; }

private:
    void Start() override { Refresh(); }
    void Update() override;
    void Refresh();
};
