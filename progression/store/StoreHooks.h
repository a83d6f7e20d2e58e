#pragma once
// What the store asks of the pages above it: the waiting spinner over a money purchase, the
// message pop-up, opening a page by name and the reward pop-up. The interface fills them when
// it is wired; an empty entry is skipped.

#include <functional>
#include <string_view>

namespace engine {
class World;
}

namespace game {

struct StoreHooks {
    std::function<void(bool shown)> busy;
    std::function<void(std::string_view key)> showMessage;
    std::function<void(std::string_view page)> showPage;
    // The reward pop-up listing the store's reward map.
    std::function<void()> showRewardPop;

    // The hooks of `world` (one set per world).
    static StoreHooks& Of(engine::World& world);
    // The hooks of the current world; nullptr outside any world.
    static StoreHooks* Current();
};

}  // namespace game
