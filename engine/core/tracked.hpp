// SPDX-License-Identifier: MIT
// A field whose writes are counted, all fields of one kind on one counter: a module that
// mirrors such fields into a library can tell "none was written since I last looked" from one
// number instead of comparing every field of every component each step.
#pragma once

#include <cstdint>

namespace engine {

/// Reads as a `T`; every assignment bumps `Counter::writes` (compound ones do not compile).
template <class T, class Counter> class Tracked {
public:
    Tracked() = default;
    Tracked(const T& value) : m_value(value) {} // NOLINT: reads and writes as a plain T
    Tracked(const Tracked&) = default;
    Tracked& operator=(const Tracked& other) { return *this = other.m_value; }
    Tracked& operator=(const T& value) {
        m_value = value;
        ++Counter::writes;
        return *this;
    }
    operator const T&() const { return m_value; } // NOLINT
    const T& get() const { return m_value; }

private:
    T m_value{};
};

} // namespace engine
