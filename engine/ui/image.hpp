// SPDX-License-Identifier: MIT
// Interface pictures and group opacity.
#pragma once

#include "engine/core/registry.hpp"

#include <string>

namespace engine {

/// A picture filling its object's layout rectangle, tinted by `color`. The fill amount shows
/// part of it: from the left ("horizontal"), from the bottom ("vertical") or clockwise from
/// the top ("radial"), for bars and timers.
class Image : public Component {
public:
    /// Picture name (see SpriteRenderer); empty is a plain rectangle of `color`.
    std::string sprite;
    Color color = Color::white();
    std::string fill_method = "horizontal";
    /// Counts for pointer hits (presses, drops, "pointer over the interface").
    bool raycast_target = true;
    /// Catches a drag released over it (for the drop handlers at and above it) even when it
    /// is not a raycast target: presses and "pointer over the interface" pass through it.
    bool drop_target = false;
    /// Shrinks the picture to keep its proportions inside the rectangle.
    bool preserve_aspect = false;
    /// Picture pixels on each side drawn at their own size (in canvas units) while the middle
    /// stretches, so rounded corners stay round on any rectangle. 0 stretches the whole
    /// picture. Used when the image is fully filled.
    float border = 0;

    /// In 0..1; values outside are clamped when set.
    float fill_amount() const { return m_fill_amount; }
    void set_fill_amount(float f) { m_fill_amount = clamp01(f); }
    const std::string& get_sprite() const { return sprite; }
    void set_sprite(std::string s) { sprite = std::move(s); }

    static void describe(ClassInfo& c);
    void on_create() override;

private:
    float m_fill_amount = 1;
};

/// Opacity of an object and everything below it: the alphas of nested groups multiply into
/// every image and text label they hold. `interactable` false turns off buttons below it;
/// `blocks_pointer` false lets presses pass through its elements.
class GroupOpacity : public Component {
public:
    bool interactable = true;
    bool blocks_pointer = true;

    float alpha() const { return m_alpha; }
    /// Clamped to 0..1.
    void set_alpha(float a) { m_alpha = clamp01(a); }

    /// The product of the alphas of the enabled groups at and above `object`.
    static float effective_alpha(const SceneObject& object);
    /// No enabled group at or above `object` turns interaction (or pointer hits) off.
    static bool interactable_at(const SceneObject& object);
    static bool blocks_pointer_at(const SceneObject& object);

    static void describe(ClassInfo& c);
    void on_create() override { set_alpha(m_alpha); }

private:
    float m_alpha = 1;
};

} // namespace engine
