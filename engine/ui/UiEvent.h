#pragma once
// A list of listeners wired by code (button clicks, value changes). Listeners run in the order
// they were added; a listener may add or remove listeners while the list runs.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // A throwing listener is logged and the others still run.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                platform::LogError(std::string("UI listener failed: ") + ex.what());
            } catch (...) {
                platform::LogError("UI listener failed");
            }
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
