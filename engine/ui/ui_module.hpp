// SPDX-License-Identifier: MIT
// The interface module: lays out every canvas each frame, draws the interface over the 3D
// view (through the renderer's overlay builder), and is the one pointer-event layer (the
// mouse and every touch each its own pointer, pressing, dragging and releasing on its own):
// presses and clicks on buttons, drag and drop of interface elements, the "pointer over the
// interface" test, and presses and drags on scene objects found by a pick through the main
// camera. Pointer events run at the start of each frame, after input is sampled, so the
// frame's components see their effects.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/render/render_module.hpp"
#include "engine/ui/pointer_events.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Button;

/// Finds the scene object a press at a screen point lands on (through colliders); the
/// physics modules add one each. Pickers are asked in the order added; the first hit wins.
using ScenePicker = std::function<SceneObject*(Runtime&, Vec2 screen)>;
bool add_scene_picker(ScenePicker picker);

class UiModule : public Module {
public:
    explicit UiModule(Runtime& runtime);
    ~UiModule() override;
    int order() const override { return -100; }

    /// Places every root canvas on the screen and syncs every layout rectangle below it.
    void layout();
    /// Root canvases of active objects in drawing order.
    std::vector<Canvas*> canvases() const;
    /// The topmost interface element under a screen point that takes pointer hits, skipping
    /// `ignore` and everything below it; null when none. With `drop` (where a drag is
    /// released) images that catch only drops count too.
    SceneObject* hit_test(Vec2 screen, const SceneObject* ignore = nullptr, bool drop = false);
    bool over_interface(Vec2 screen) { return hit_test(screen) != nullptr; }
    /// The centre of an interface element's rectangle, or its projection through the main
    /// camera; nullopt when it has no place on screen.
    std::optional<Vec2> screen_point_of(const SceneObject& object);
    /// The scene object a press at `screen` would land on (see add_scene_picker).
    SceneObject* pick_scene_object(Vec2 screen);

    /// While a pointer moment (on_pointer_down, on_pointer_drag, on_pointer_up) is being sent:
    /// the pointer it is about, so a handler can follow its own finger. Null otherwise.
    const PointerEvent* pointer_event() const { return m_current; }

    void on_frame_begin() override;
    void on_component_live_changed(Component& c) override;
    void on_component_destroyed(Component& c) override;
    void build_overlay(render::OverlayContext& ctx);

private:
    /// What one pointer (the mouse or one touch) is pressing, from its press to its release.
    struct Press {
        int pointer = Pointer::mouse;
        Ref<SceneObject> ui;
        Ref<SceneObject> scene;
        Ref<Button> button;
        Ref<SceneObject> drag_object;
        bool dragging = false;
        Vec2 press_position{};
        Vec2 last_position{};
    };
    void pointer_events();
    void pointer_events(const Pointer& pointer);
    Press& press_of(int pointer);
    void send(SceneObject* o, void (Component::*moment)(), const PointerEvent& e);
    /// Calls `fn` on each live handler of type H on `o`; with `even_inactive`, also on those
    /// whose object or component was switched off since the press.
    template <class H, class F> void send_to(SceneObject* o, F&& fn, bool even_inactive = false);

    // Every canvas that has been live in the scene, until it is destroyed: canvases() filters
    // it rather than walking the scene each frame.
    std::vector<Canvas*> m_canvases;
    std::vector<Press> m_presses;
    const PointerEvent* m_current = nullptr;
};

} // namespace engine
