// SPDX-License-Identifier: MIT
// SkinnedMesh: a mesh bound to a skeleton, kept as its list of bone objects and a root bone.
// Our characters are built of primitive meshes carried by the bone objects themselves, so a
// skinned mesh draws nothing of its own: it holds the binding that game code reads and
// rebinds (a piece of clothing moved onto another character's skeleton, say).
#pragma once

#include "engine/render/renderers.hpp"

#include <vector>

namespace engine {

/// Scene data: "bones" is a list of object references (null leaves an entry empty),
/// "root_bone" one reference. The colour and sorting order of Renderer are kept but unused.
class SkinnedMesh : public Renderer {
public:
    /// The bone objects in binding order; entries may be empty.
    const std::vector<Ref<SceneObject>>& bones() const { return m_bones; }
    /// Replaces the whole list (its length is the mesh's bone count).
    void set_bones(std::vector<Ref<SceneObject>> bones);
    /// The bone count, empty entries included.
    int bone_count() const { return static_cast<int>(m_bones.size()); }

    /// The top of the skeleton; may be empty.
    const Ref<SceneObject>& root_bone() const { return m_root_bone; }
    void set_root_bone(Ref<SceneObject> bone) { m_root_bone = bone; }

    /// The world box around the root bone and every bone still there; with none, an empty
    /// box at the object's position.
    Bounds bounds() const override;

    static void describe(ClassInfo& c);

private:
    std::vector<Ref<SceneObject>> m_bones;
    Ref<SceneObject> m_root_bone;
};

} // namespace engine
