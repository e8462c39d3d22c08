/*
 * Draws the parts of a mesh that its flags ask for, using the engine's gizmos. It first settles
 * which mesh to use, drawing the bones on the way, and then makes one pass over the vertices for
 * each kind of mark. It changes neither the mesh nor the object.
 */
#include "kit/geometry/QxDebugMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SkinnedMeshRenderer.h"

void QxDebugMesh::DrawGizmos() {
    using namespace Engine;
    const Transform& tr = Object().Transform;
    const Mesh* mesh = nullptr;

    if (const Ref<SkinnedMeshRenderer> sk = Object().GetComponent<SkinnedMeshRenderer>()) {
        mesh = sk->SharedMesh.get();
        if (ShowBones) {
            for (const Ref<SceneObject>& bone : sk->Bones) {
                // An entry in the bone list may be empty.
                if (!bone) {
                    continue;
                }
                Gizmos::SetColor(Colors::Magenta);
                Gizmos::DrawSphere(bone->Transform.Position(), 0.025f);
                // The line goes to the parent object whether or not that is itself in the bone
                // list.
                if (const Ref<SceneObject> parent = bone->Parent()) {
                    Gizmos::DrawLine(bone->Transform.Position(), parent->Transform.Position());
                }
            }
        }
    }
    if (const Ref<MeshFilter> filter = Object().GetComponent<MeshFilter>()) {
        // Comes after the skinned renderer so that the filter's mesh replaces the other.
        mesh = &filter->Mesh;
    }
    // Bones need no mesh, so they have been drawn by the time this returns.
    if (!mesh) {
        return;
    }

    // Shared by the three passes, so that cubes, spheres and rays for one vertex start from the
    // same point.
    const auto at = [&](std::size_t i) {
        return DoNotTransform ? mesh->Vertices[i] : tr.TransformPoint(mesh->Vertices[i]);
    };
    if (ShowVertexColors) {
        // The second bound covers a mesh with fewer colours than vertices: 10 vertices with 4
        // colours give 4 cubes, and none are drawn without colours.
        for (std::size_t i = 0; i < mesh->Vertices.size() && i < mesh->Colors.size(); ++i) {
            Gizmos::SetColor(mesh->Colors[i]);
            Gizmos::DrawCube(at(i), Vec3(0.025f));
        }
    }
    if (ShowVertex) {
        for (std::size_t i = 0; i < mesh->Vertices.size(); ++i) {
            Gizmos::SetColor(Colors::Magenta);
            Gizmos::DrawSphere(at(i), 0.01f);
        }
    }
    if (ShowNormals) {
        for (std::size_t i = 0; i < mesh->Vertices.size() && i < mesh->Normals.size(); ++i) {
            Gizmos::SetColor(Colors::Magenta);
            // The factor keeps the rays short: a normal of length 1 is drawn 0.02 units long.
            Gizmos::DrawRay(at(i), mesh->Normals[i] * 0.02f);
        }
    }
}
