#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"

/// A flat arrow of three triangles from the `From` marker to the `To` marker: a head and a shaft. The texture's top
/// centre is the tip, and the shaft takes the middle band of width `Width / HeadWidth`.
class ArrowMesh : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> From;
    Engine::Ref<Engine::SceneObject> To;
    float Width = 0;
    float HeadWidth = 0;
    float HeadHeight = 0;
    /// Crossed with the arrow's direction, it gives the arrow's side.
    Engine::Vec3 Up{0, 0, -1};

    void Show(Engine::Vec3 from, Engine::Vec3 to, Engine::Color color);
    /// Keeps the colour the arrow had.
    void Show(Engine::Vec3 from, Engine::Vec3 to);
    void Hide();
    bool IsShown() const { return meshRenderer && meshRenderer->IsEnabled(); }
    /// Builds the mesh anew between the markers.
    void Refresh();

private:
    void OnCreated() override;
    void OnEnable() override { Refresh(); }

    Engine::Ref<Engine::MeshFilter> meshFilter;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
};
