// SPDX-License-Identifier: MIT
#pragma once
// An event whose subscribers are components: a subscriber whose owner has gone is skipped, so a
// destroyed listener is never called and needs no unsubscribing.
#include "engine/core/ref.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace game {

/// Subscribers called in the order they subscribed with the event's arguments.
template <class... Args> class OwnedEvent {
public:
    using Handler = std::function<void(Args...)>;
    void add(const engine::Living& owner, Handler fn) {
        m_handlers.push_back({owner.life(), std::move(fn)});
    }
    void raise(Args... args) const {
        auto handlers = m_handlers; // a handler may subscribe more
        for (const auto& h : handlers)
            if (auto life = h.life.lock(); life && life->alive) h.fn(args...);
    }
    int size() const { return static_cast<int>(m_handlers.size()); }

private:
    struct Entry {
        std::weak_ptr<engine::LifeToken> life;
        Handler fn;
    };
    std::vector<Entry> m_handlers;
};

} // namespace game
