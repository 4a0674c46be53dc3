// SPDX-License-Identifier: MIT
#include "engine/ui/button.hpp"

#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"

namespace engine {

// Bindings arrive as JSON through the codec: check rejects a malformed one, load fills in the
// target and operation, dump writes them back in the same shape, and copy carries them from one
// binding to another. A click then calls each binding's operation through the runtime, followed by
// the listeners that code has added.
ONESCREEN_ENGINE_COMPONENT(Button);

std::string FieldCodec<ButtonBinding>::check(const Json& j, const FieldContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("operation"))
        return "expected {\"target\": {\"component\": class, \"object\": path}, \"operation\": "
               "name}";
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "operation") return "unknown key '" + k + "' in a binding";
    if (!j["operation"].is_string()) return "the operation is a name";
    const Json& t = j["target"];
    if (t.is_null()) return "a binding needs a target";
    // This has to pass before t["component"] is read as a string below.
    if (std::string e = FieldCodec<Ref<Component>>::check(t, ctx); !e.empty()) return e;
    std::string cls = t["component"].get<std::string>();
    std::string op = j["operation"].get<std::string>();
    // An unregistered class and a missing operation end in the same message, since neither can be
    // called by name.
    const ClassInfo* info = Registry::get().find(cls);
    if (!info || !info->find_operation(op)) return cls + " has no operation '" + op + "'";
    return "";
}

void FieldCodec<ButtonBinding>::load(ButtonBinding& v, const Json& j, const FieldContext& ctx) {
    FieldCodec<Ref<Component>>::load(v.target, j["target"], ctx);
    v.operation = j["operation"].get<std::string>();
}

Json FieldCodec<ButtonBinding>::dump(const ButtonBinding& v) {
    return {{"target", FieldCodec<Ref<Component>>::dump(v.target)}, {"operation", v.operation}};
}

void FieldCodec<ButtonBinding>::copy(const ButtonBinding& from, ButtonBinding& to,
                                     const CopyMap& m) {
    FieldCodec<Ref<Component>>::copy(from.target, to.target, m);
    to.operation = from.operation;
}

void Button::describe(ClassInfo& c) {
    c.field("on_click", &Button::on_click)
        .field("interactable", &Button::interactable)
        .field("pressed_tint", &Button::pressed_tint)
        .field("disabled_tint", &Button::disabled_tint)
        .operation("click", &Button::click);
}

// click() does not test this itself, so a caller that wants to respect it asks first, as
// PauseKeyModule does.
bool Button::usable() const {
    return interactable && active_and_enabled() && GroupOpacity::interactable_at(object());
}

void Button::click() {
    // Copies: a handler may destroy this button or change its bindings.
    std::vector<ButtonBinding> bindings = on_click;
    auto listeners = m_listeners;
    // Taken, like the runtime reference and the path, while the button surely exists; the loops
    // can then run without reading its members.
    auto life = this->life();
    Runtime& rt = runtime();
    std::string where = object().path();
    for (const ButtonBinding& b : bindings) {
        Component* target = b.target.raw();
        // A missing target is logged and skipped, so the bindings after it still run.
        if (!target) {
            log_error("engine error: object '" + where +
                      "', component 'Button', field 'on_click': " +
                      (b.target.destroyed() ? "the target was destroyed" : "no target"));
            continue;
        }
        rt.call_operation(*target, b.operation);
    }
    for (auto& fn : listeners) {
        // guarded needs the button itself, so if the second of three listeners ends its life, the
        // third is not called. The bindings loop needs no such test because it uses only locals.
        if (!life->alive) break;
        rt.guarded(*this, fn);
    }
}

} // namespace engine
