#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/DebugLine.h"
#include "engine/graphics/Material.h"
#include "kit/QxList.h"
#include "kit/QxQueue.h"

#include <optional>

/// The store of `QxDebug`'s lines. It attaches itself to a camera when the first line comes, and goes with it.
class QxDebugHelper : public Engine::Component, public Engine::DebugLineSource {
public:
    /// Nothing is drawn without one. If unset at the start, it becomes "DebugLineMat".
    std::optional<Engine::Material> LineMat;

    /// Without a camera the line is dropped.
    static void Add(Engine::Vec3 a, Engine::Vec3 b, Engine::Color color, float time);

private:
    struct DebugLine {
        Engine::DebugLine Line;
        double DeathTime = 0;
        bool IsFree = false;
    };

    void Start() override;
    void DrawDebugLines(std::vector<Engine::DebugLine>& drawn) override;

    static inline Engine::Ref<QxDebugHelper> instance;

    /// The slot of an expired line is reused, so a steady stream of lines shifts nothing.
    QxList<DebugLine> lines;
    QxQueue<int> freeIdxs;
};
