// SPDX-License-Identifier: MIT
#include "engine/render/skinned_mesh.hpp"

#include <algorithm>

namespace engine {

ONESCREEN_ENGINE_COMPONENT(SkinnedMesh);

void SkinnedMesh::describe(ClassInfo& c) {
    describe_base(c);
    c.field("bones", &SkinnedMesh::m_bones).field("root_bone", &SkinnedMesh::m_root_bone);
}

void SkinnedMesh::set_bones(std::vector<Ref<SceneObject>> bones) {
    m_bones = std::move(bones);
    // Entries built by game code carry no field name; a read through an empty one should
    // still say where it came from.
    for (Ref<SceneObject>& b : m_bones) b.set_field("bones");
}

Bounds SkinnedMesh::bounds() const {
    bool any = false;
    Vec3 lo{}, hi{};
    auto add = [&](const Ref<SceneObject>& r) {
        SceneObject* o = r.raw();
        if (!o) return;
        Vec3 p = o->position();
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    };
    add(m_root_bone);
    for (const Ref<SceneObject>& b : m_bones) add(b);
    if (!any) return {object().position(), {}};
    return Bounds::from_min_max(lo, hi);
}

} // namespace engine
