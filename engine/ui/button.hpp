// SPDX-License-Identifier: MIT
// Button: an interface element that calls operations when pressed and released inside it.
// In scene data each binding names a component and one of its registered no-argument
// operations:
//
//     { "class": "Button", "on_click": [
//         { "target": { "component": "playbuttonz", "object": "Canvas/play" },
//           "operation": "play" } ] }
//
// The loader refuses a binding whose class has no such operation.
#pragma once

#include "engine/core/registry.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ButtonBinding {
    Ref<Component> target;
    std::string operation;
};

template <> struct FieldCodec<ButtonBinding> {
    static constexpr const char* type_name = "button binding";
    static std::string check(const Json& j, const FieldContext& ctx);
    static void load(ButtonBinding& v, const Json& j, const FieldContext& ctx);
    static Json dump(const ButtonBinding& v);
    static void copy(const ButtonBinding& from, ButtonBinding& to, const CopyMap& m);
};

class Button : public Component {
public:
    std::vector<ButtonBinding> on_click;
    bool interactable = true;
    /// Multiplies the colour of the Image on the same object while pressed / not interactable.
    Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
    Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

    /// Runs the bindings in order, then the listeners: what a press and release inside does.
    void click();
    /// Game code's own reaction to clicks, run after the scene's bindings.
    void add_listener(std::function<void()> fn) { m_listeners.push_back(std::move(fn)); }
    void remove_listeners() { m_listeners.clear(); }
    /// Pressed and the pointer still over it.
    bool pressed() const { return m_pressed; }
    /// Interactable, and no group above turns interaction off.
    bool usable() const;

    static void describe(ClassInfo& c);

private:
    friend class UiModule;
    bool m_pressed = false;
    std::vector<std::function<void()>> m_listeners;
};

} // namespace engine
