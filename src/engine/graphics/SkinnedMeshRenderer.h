#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"

#include <memory>
#include <vector>

namespace Engine {

/// A mesh bound to a skeleton: the objects that stand for its bones, in the order the mesh's weights name them.
/// The engine keeps the binding for tools to inspect; it does not deform or draw the mesh.
class SkinnedMeshRenderer : public Component {
public:
    /// None until one is assigned.
    std::shared_ptr<const Mesh> SharedMesh;
    std::vector<Ref<SceneObject>> Bones;
};

} // namespace Engine
