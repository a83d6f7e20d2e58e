#pragma once
// Screen points of a draw command. Most commands are quads: up to four points live inline,
// so building a frame's quads allocates nothing; longer lists move to the heap.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PointList {
  public:
    static constexpr std::size_t kInline = 4;

    PointList() = default;
    PointList(std::initializer_list<Vec2> points) { assign(points.begin(), points.end()); }
    PointList& operator=(std::initializer_list<Vec2> points) {
        assign(points.begin(), points.end());
        return *this;
    }

    template <class It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    void push_back(Vec2 p) {
        if (heap_.empty()) {
            if (size_ < kInline) {
                inline_[size_++] = p;
                return;
            }
            heap_.assign(inline_.begin(), inline_.end());
        }
        heap_.push_back(p);
        ++size_;
    }
    void clear() {
        size_ = 0;
        heap_.clear();
    }

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] Vec2* data() { return heap_.empty() ? inline_.data() : heap_.data(); }
    [[nodiscard]] const Vec2* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    Vec2& operator[](std::size_t i) { return data()[i]; }
    const Vec2& operator[](std::size_t i) const { return data()[i]; }
    [[nodiscard]] Vec2& back() { return data()[size_ - 1]; }
    [[nodiscard]] const Vec2& back() const { return data()[size_ - 1]; }
    Vec2* begin() { return data(); }
    Vec2* end() { return data() + size_; }
    [[nodiscard]] const Vec2* begin() const { return data(); }
    [[nodiscard]] const Vec2* end() const { return data() + size_; }

  private:
    std::array<Vec2, kInline> inline_{};
    std::size_t size_ = 0;
    std::vector<Vec2> heap_;  // every point once there are more than kInline
};

}  // namespace engine
