#pragma once
// A one-to-many notice owned by its emitter. Listeners connect and keep the returned
// connection; it disconnects when it dies. Listeners may connect or disconnect while the
// signal runs: a listener disconnected meanwhile is not called, one added runs next time.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class AdSignal {
    struct Slot {
        std::uint64_t id = 0;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 1;
    };

  public:
    class Connection {
      public:
        Connection() = default;
        Connection(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
        ~Connection() { Disconnect(); }
        Connection(Connection&& other) noexcept
            : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                state_ = std::move(other.state_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        void Disconnect() {
            if (auto state = state_.lock()) {
                std::erase_if(state->slots, [this](const auto& slot) {
                    if (slot->id != id_) return false;
                    slot->fn = nullptr;  // a run in progress skips it
                    return true;
                });
            }
            state_.reset();
            id_ = 0;
        }
        [[nodiscard]] bool Connected() const { return id_ != 0 && !state_.expired(); }

      private:
        std::weak_ptr<State> state_;
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        if (!fn) return {};
        const std::uint64_t id = state_->nextId++;
        state_->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn)}));
        return Connection(state_, id);
    }

    void Emit(Args... args) const {
        // A copy of the list: listeners may change it while they run.
        const std::vector<std::shared_ptr<Slot>> slots = state_->slots;
        for (const auto& slot : slots)
            if (slot->fn) slot->fn(args...);
    }

    [[nodiscard]] bool Empty() const { return state_->slots.empty(); }
    [[nodiscard]] std::size_t Count() const { return state_->slots.size(); }

  private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace game
