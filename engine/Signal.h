#pragma once
// One emitter, any number of listeners: the owner of a Signal raises it and never learns who
// listens. Connect returns a Connection; a ScopedConnection disconnects itself when it dies.
// Listeners run in connection order; one connected while the signal runs runs in the same
// emit, and one disconnected while it runs (itself included) is skipped from then on.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {

// What a connection needs to find its listener again: the list and the listener's id.
class ListenerList {
  public:
    virtual ~ListenerList() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
    [[nodiscard]] virtual bool Contains(std::uint64_t id) const = 0;
};

}  // namespace signal_detail

// A handle on one listener. Copies name the same listener; it outlives its signal harmlessly.
class Connection {
  public:
    Connection() = default;

    void Disconnect() {
        if (auto list = list_.lock()) list->Disconnect(id_);
        list_.reset();
    }
    [[nodiscard]] bool Connected() const {
        auto list = list_.lock();
        return list && list->Contains(id_);
    }

  private:
    template <class>
    friend class Signal;
    Connection(std::weak_ptr<signal_detail::ListenerList> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}

    std::weak_ptr<signal_detail::ListenerList> list_;
    std::uint64_t id_ = 0;
};

// Owns one connection and disconnects it when it is destroyed or given another.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection)
        : connection_(std::move(connection)) {}  // NOLINT(google-explicit-constructor)
    ~ScopedConnection() { connection_.Disconnect(); }
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void Disconnect() { connection_.Disconnect(); }
    [[nodiscard]] bool Connected() const { return connection_.Connected(); }
    // Gives up ownership: the listener stays connected.
    Connection Release() { return std::exchange(connection_, {}); }

  private:
    Connection connection_;
};

template <class Signature>
class Signal;

template <class... Args>
class Signal<void(Args...)> {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection Connect(Listener listener) {
        const std::uint64_t id = list_->Add(std::move(listener));
        return Connection(list_, id);
    }
    void Emit(Args... args) const { list_->Emit(args...); }

    [[nodiscard]] std::size_t size() const { return list_->size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    void DisconnectAll() { list_->Clear(); }

  private:
    class List final : public signal_detail::ListenerList {
      public:
        std::uint64_t Add(Listener listener) {
            entries_.push_back({nextId_, std::make_shared<const Listener>(std::move(listener))});
            return nextId_++;
        }
        void Disconnect(std::uint64_t id) override {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->id != id || !it->fn) continue;
                if (walking_ > 0)
                    it->fn.reset();  // erased once the emit is over, so indices stay put
                else
                    entries_.erase(it);
                return;
            }
        }
        [[nodiscard]] bool Contains(std::uint64_t id) const override {
            for (const Entry& e : entries_)
                if (e.id == id && e.fn) return true;
            return false;
        }
        void Emit(Args... args) {
            ++walking_;
            struct Done {
                List& list;
                ~Done() {
                    if (--list.walking_ == 0)
                        std::erase_if(list.entries_, [](const Entry& e) { return !e.fn; });
                }
            } done{*this};
            // By index, re-reading the length: a listener may connect others or disconnect itself.
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                const std::shared_ptr<const Listener> fn = entries_[i].fn;
                if (fn && *fn) (*fn)(args...);
            }
        }
        [[nodiscard]] std::size_t size() const {
            std::size_t n = 0;
            for (const Entry& e : entries_) n += e.fn ? 1 : 0;
            return n;
        }
        void Clear() {
            if (walking_ == 0) {
                entries_.clear();
                return;
            }
            for (Entry& e : entries_) e.fn.reset();
        }

      private:
        struct Entry {
            std::uint64_t id;
            std::shared_ptr<const Listener> fn;
        };
        std::vector<Entry> entries_;
        std::uint64_t nextId_ = 1;
        int walking_ = 0;
    };

    // Shared with the connections (weakly), so a connection that outlives the signal is inert.
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
