// SPDX-License-Identifier: MIT
// Drag and drop of interface elements. A component that also derives from DragHandler can be
// dragged: once the pointer, pressed on its object (or a child of it), has moved 10 pixels,
// it gets on_begin_drag, then on_drag whenever the pointer moves, and on_end_drag at the
// release. At the release the DropHandlers under the pointer (on the topmost element hit, or
// its ancestors; the dragged object itself is looked through; an Image with drop_target counts
// here though presses pass through it) get on_drop first.
//
//     class item_icon : public engine::Component, public engine::DragHandler {
//         void on_drag(const engine::PointerEvent& e) override { object().set_position(...); }
//     };
#pragma once

#include "engine/core/math.hpp"

namespace engine {

class SceneObject;

struct PointerEvent {
    Vec2 position{};                ///< the pointer now, screen pixels
    Vec2 press_position{};          ///< where the press began
    Vec2 delta{};                   ///< movement since the previous drag event
    SceneObject* pressed = nullptr; ///< the interface element the press began on
    SceneObject* dragged = nullptr; ///< the object whose handlers are being dragged
    int pointer = -1;               ///< the touch id, or -1 for the mouse (Pointer::mouse)
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent&) {}
    /// Reaches the dragged object even when it was deactivated during the drag.
    virtual void on_end_drag(const PointerEvent&) {}
};

class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void on_drop(const PointerEvent&) {}
};

/// Pixels the pointer must travel while pressed before a drag begins (and a click is off).
constexpr float k_drag_threshold = 10;

} // namespace engine
