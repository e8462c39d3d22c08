#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "playfield/ArrowMesh.h"

#include <string>
#include <vector>

/// A pool of arrows over the board, shown and hidden by the messages `MessagePrefix` + ".show" (an `Info`) and
/// + ".hide" (every arrow). A show for an index outside the pool is ignored.
class ArrowManager : public Engine::Component {
public:
    struct Info {
        int Idx = 0;
        /// World positions of the tail and the tip, before the offset.
        Engine::Vec3 From{0};
        Engine::Vec3 To{0};
        /// The arrow keeps the colour it had.
        bool NoColor = true;
        Engine::Color Color = Engine::Colors::White;

        Info(int idx, Engine::Vec3 from, Engine::Vec3 to) : Idx(idx), From(from), To(to) {}
        Info(int idx, Engine::Vec3 from, Engine::Vec3 to, Engine::Color color)
            : Idx(idx), From(from), To(to), NoColor(false), Color(color) {}
    };

    std::string MessagePrefix = "arrow";
    /// Added to both ends of every arrow.
    Engine::Vec3 Offset{0};
    std::vector<Engine::Ref<ArrowMesh>> arrows;
    int SpawnNumber = 10;
    Engine::Template Prefab;

private:
    void Start() override;
};
