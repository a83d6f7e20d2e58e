#pragma once
// The frame loop's lists of components with an Update or LateUpdate of their own.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Entries in creation order, with a flag per entry mirroring the component's Runnable()
// and the game time it sleeps until: pools keep many switched-off copies and effects spend
// most frames waiting, and reading those components every frame costs a cache miss each.
struct UpdateList {
    std::int32_t Component::*slot;
    std::vector<Component*> entries;
    std::vector<std::uint8_t> runnable;
    std::vector<double> wakeAt;

    void Add(Component& c) {
        c.*slot = static_cast<std::int32_t>(entries.size());
        entries.push_back(&c);
        runnable.push_back(c.Runnable() ? 1 : 0);
        wakeAt.push_back(0);
    }
    void Note(const Component& c) {
        const std::int32_t at = c.*slot;
        if (at >= 0) runnable[static_cast<std::size_t>(at)] = c.Runnable() ? 1 : 0;
    }
    void SetWake(const Component& c, double at) {
        const std::int32_t i = c.*slot;
        if (i >= 0) wakeAt[static_cast<std::size_t>(i)] = at;
    }
    // Drops the entries `gone` picks, keeping the order; the rest are renumbered.
    template <class Pred>
    void Drop(Pred gone) {
        std::size_t kept = 0;
        for (Component* c : entries) {
            if (gone(c)) {
                c->*slot = -1;
                continue;
            }
            wakeAt[kept] = wakeAt[static_cast<std::size_t>(c->*slot)];
            c->*slot = static_cast<std::int32_t>(kept);
            runnable[kept] = c->Runnable() ? 1 : 0;
            entries[kept++] = c;
        }
        entries.resize(kept);
        runnable.resize(kept);
        wakeAt.resize(kept);
    }
};

}  // namespace engine
