// SPDX-License-Identifier: MIT
// Handles to scene objects and components that know when their target is gone.
// Reading through a missing or destroyed handle throws MissingReference; the engine catches it
// around every component moment, logs an engine error naming object, component and field, and
// skips the rest of that moment.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Shared between a target and every handle to it; cleared when the target is destroyed.
struct LifeToken {
    bool alive = true;
};

/// Base of everything a handle can point at.
class Living {
public:
    Living() : m_life(std::make_shared<LifeToken>()) {}
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;
    virtual ~Living() { m_life->alive = false; }

    const std::shared_ptr<LifeToken>& life() const { return m_life; }
    bool alive() const { return m_life->alive; }

protected:
    void mark_dead() { m_life->alive = false; }

private:
    std::shared_ptr<LifeToken> m_life;
};

/// Thrown by a handle read through while empty or after its target was destroyed.
class MissingReference : public std::runtime_error {
public:
    MissingReference(const char* field, bool destroyed)
        : std::runtime_error(destroyed ? "destroyed reference" : "missing reference"),
          m_field(field ? field : ""), m_destroyed(destroyed) {}
    /// The field the handle was loaded into, or empty for a handle held elsewhere.
    const std::string& field() const { return m_field; }
    bool destroyed() const { return m_destroyed; }

private:
    std::string m_field;
    bool m_destroyed;
};

/// A handle to a SceneObject or a component. Default: empty. `if (ref)` tests that the target
/// is there; `->` and `*` throw MissingReference when it is not.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : m_ptr(o.raw_unchecked()), m_life(o.life_token()), m_field(o.field()) {}

    Ref(const Ref& o) = default;
    /// Assignment takes the target but keeps this handle's field name, so a loaded field
    /// still names itself in errors after the game reassigns it.
    Ref& operator=(const Ref& o) {
        m_ptr = o.m_ptr;
        m_life = o.m_life;
        if (!m_field) m_field = o.m_field;
        return *this;
    }

    void reset(T* target = nullptr) {
        m_ptr = target;
        if (target) {
            m_life = target->life();
        } else {
            m_life.reset();
        }
    }
    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }

    /// The target, or throws MissingReference.
    T* get() const {
        if (!m_ptr) throw MissingReference(m_field, false);
        if (!m_life->alive) throw MissingReference(m_field, true);
        return m_ptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    /// The target, or null when missing or destroyed; never throws.
    T* raw() const { return m_ptr && m_life->alive ? m_ptr : nullptr; }
    explicit operator bool() const { return raw() != nullptr; }
    /// True when set once and the target has been destroyed since.
    bool destroyed() const { return m_ptr && !m_life->alive; }

    bool operator==(const Ref& o) const { return raw() == o.raw(); }
    bool operator==(const T* p) const { return raw() == p; }

    /// The field name used in error messages (set by the registry when the field is loaded).
    void set_field(const char* name) { m_field = name; }
    const char* field() const { return m_field; }
    T* raw_unchecked() const { return m_ptr; }
    const std::shared_ptr<LifeToken>& life_token() const { return m_life; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_life;
    const char* m_field = nullptr;
};

} // namespace engine
