/*
 * Passes the lifecycle hooks it overrides to one callback, with the probe itself, so that a test
 * can record their order or act on the component from inside a hook.
 */
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

/// A component that tells a test of every hook, by the hook's name.
class Probe : public Engine::Component {
public:
    using Observer = std::function<void(Probe& probe, const std::string& hook)>;

    // Calling an empty std::function would throw, so the default is one that does nothing.
    explicit Probe(Observer observer = [](Probe&, const std::string&) {}) : observer(std::move(observer)) {}

    using Component::Receive;

private:
    void OnCreated() override { observer(*this, "OnCreated"); }
    void OnEnable() override { observer(*this, "OnEnable"); }
    void Start() override { observer(*this, "Start"); }
    void Update() override { observer(*this, "Update"); }
    void LateUpdate() override { observer(*this, "LateUpdate"); }
    void OnDisable() override { observer(*this, "OnDisable"); }
    void OnTeardown() override { observer(*this, "OnTeardown"); }

    Observer observer;
};
