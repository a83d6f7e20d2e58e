#pragma once
// A small one-to-many notice of the SDK: listeners connect and get a connection that
// disconnects itself when it goes; the emitter knows none of them. Listeners may disconnect
// (themselves or others) while the notice runs.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class SdkSignal {
    struct Slot {
        std::uint64_t id = 0;
        std::function<void(Args...)> fn;
    };
    struct Slots {
        std::vector<Slot> list;
        std::uint64_t nextId = 1;
    };

  public:
    class Connection {
      public:
        Connection() = default;
        Connection(std::weak_ptr<Slots> slots, std::uint64_t id) : slots_(std::move(slots)), id_(id) {}
        ~Connection() { Disconnect(); }
        Connection(Connection&& other) noexcept
            : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                slots_ = std::move(other.slots_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        void Disconnect() {
            if (auto slots = slots_.lock(); slots && id_ != 0)
                std::erase_if(slots->list, [id = id_](const Slot& s) { return s.id == id; });
            id_ = 0;
        }
        [[nodiscard]] bool connected() const { return id_ != 0 && !slots_.expired(); }

      private:
        std::weak_ptr<Slots> slots_;
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        const std::uint64_t id = slots_->nextId++;
        slots_->list.push_back({id, std::move(fn)});
        return Connection(slots_, id);
    }
    [[nodiscard]] bool empty() const { return slots_->list.empty(); }
    void Emit(Args... args) const {
        // A copy: a listener may connect or disconnect while this runs.
        const std::vector<Slot> copy = slots_->list;
        for (const Slot& slot : copy) {
            const bool still = std::any_of(slots_->list.begin(), slots_->list.end(),
                                           [&](const Slot& s) { return s.id == slot.id; });
            if (still && slot.fn) slot.fn(args...);
        }
    }

  private:
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace game
