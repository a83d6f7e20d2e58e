#pragma once
// The frame's draw order: commands sorted by group, then order, stably. Small keys are
// sorted, then each command moves once; the key buffers are kept from frame to frame.

#include <cstdint>
#include <vector>

#include "engine/render/Backend.h"

namespace engine {

class DrawSort {
  public:
    struct Key {
        std::uint64_t key;  // group, then order, as one unsigned number
        std::uint32_t index;
    };

    // Sorts `commands` in place; equal keys keep their submission order.
    void Sort(std::vector<DrawCommand>& commands);

  private:
    std::vector<Key> keys_;
    std::vector<Key> tmp_;
};

}  // namespace engine
