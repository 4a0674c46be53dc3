// SPDX-License-Identifier: MIT
#include "engine/ui/image.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

// Registers the picture and group fields and answers what the groups around an object add up to.
// Each query climbs from the object to the top of its tree and caches nothing, so a changed group
// counts from the next query on.
ONESCREEN_ENGINE_COMPONENT(Image);
ONESCREEN_ENGINE_COMPONENT(GroupOpacity);

void Image::describe(ClassInfo& c) {
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill_amount", &Image::m_fill_amount)
        .field("fill_method", &Image::fill_method)
        .field("raycast_target", &Image::raycast_target)
        .field("drop_target", &Image::drop_target)
        .field("preserve_aspect", &Image::preserve_aspect)
        .field("border", &Image::border);
}

void Image::on_create() {
    // The field is registered on the member itself, not the setter, so a value such as 1.5 is
    // brought down to 1 here.
    set_fill_amount(m_fill_amount);
    if (fill_method != "horizontal" && fill_method != "vertical" && fill_method != "radial")
        log_warning("object '" + object().path() + "', Image: unknown fill_method '" + fill_method +
                    "' (horizontal, vertical, radial); using horizontal");
}

void GroupOpacity::describe(ClassInfo& c) {
    c.field("alpha", &GroupOpacity::m_alpha)
        .field("interactable", &GroupOpacity::interactable)
        .field("blocks_pointer", &GroupOpacity::blocks_pointer);
}

// Nested groups at 0.5 and 0.5 give 0.25; with no enabled group the result is 1.
float GroupOpacity::effective_alpha(const SceneObject& o) {
    float a = 1;
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<GroupOpacity>())
            if (g->enabled()) a *= g->alpha();
    return a;
}

// One enabled group with the flag off decides for everything below it; a nested group with the
// flag on cannot turn interaction back on.
bool GroupOpacity::interactable_at(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<GroupOpacity>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool GroupOpacity::blocks_pointer_at(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<GroupOpacity>())
            if (g->enabled() && !g->blocks_pointer) return false;
    return true;
}

} // namespace engine
