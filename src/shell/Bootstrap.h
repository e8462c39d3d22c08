#pragma once

#include "config/ConfigLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// The start-up of the first scene. When created it loads the configuration documents into `VornConfig`, then
/// switches on `ActivateInOrderAfter`, whose objects may thus rely on the configuration. When started it ticks the
/// backend once a second, and opens "Main" once the screen manager shows its first screen, if a stored session was
/// restored.
///
/// With the developer's flag, a changed document is read again; one second after the last of a burst of reloads,
/// "config.hotload" is broadcast, after the tutorial's steps have been rebuilt if it was the tutorial that changed.
class Bootstrap : public Engine::Component {
public:
    /// Switched on in this order; one that is on already is left alone.
    std::vector<Engine::Ref<Engine::SceneObject>> ActivateInOrderAfter;
    /// Where the documents "global-release" and "tutorial" lie.
    std::filesystem::path ConfigFolder = Engine::Resources::PathOf("Configs");
    ConfigLoader Documents;

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;

    Engine::Routine CoStart();
    /// Does nothing once a later reload has come.
    Engine::Routine CoroOnHotload(std::string file, std::uint64_t reload);

    Engine::Connection loggingReloads;
    Engine::Connection handlingReloads;
    std::uint64_t reloads = 0;
};
