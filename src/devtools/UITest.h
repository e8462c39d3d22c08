#pragma once

#include "engine/core/Component.h"
#include "rules/SOFields.h"

/// The screen test: while the global configuration's `IsTestEnabled` is on, the key T opens a match on `Field` that
/// no backend knows of, with both seats free, for the player to try the play screen on.
class UITest : public Engine::Component {
public:
    MapText Field;

    /// Opens the test match through the lobby's controller.
    void Test() const;

private:
    void Update() override;
};
