#pragma once
// Parameterless callbacks identified by their owner object and method, so a listener removes
// itself with a freshly made callback of the same object and method. CallbackList runs them
// in registration order and tolerates listeners adding or removing entries while it runs.

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class Callback {
  public:
    Callback() = default;

    // A method of `owner`. `owner` must outlive its registrations (owners remove themselves).
    template <class T, class M>
    requires std::is_base_of_v<M, T>
    [[nodiscard]] static Callback Of(T* owner, void (M::*method)()) {
        return MakeMember<M, void (M::*)()>(owner, method);
    }
    template <class T, class M>
    requires std::is_base_of_v<M, T>
    [[nodiscard]] static Callback Of(const T* owner, void (M::*method)() const) {
        return MakeMember<const M, void (M::*)() const>(owner, method);
    }

    // Any function, identified by `owner` and `tag` instead of a method.
    [[nodiscard]] static Callback Bind(const void* owner, std::string_view tag, std::function<void()> fn) {
        Callback c;
        c.identity_ = owner;
        c.tag_ = std::string(tag);
        if (fn) c.function_ = std::make_shared<const std::function<void()>>(std::move(fn));
        c.thunk_ = &CallFunction;
        return c;
    }

    void operator()() const {
        if (thunk_) thunk_(*this);
    }
    [[nodiscard]] explicit operator bool() const {
        return thunk_ == &CallFunction ? function_ != nullptr : thunk_ != nullptr;
    }

    // Same owner and same method (or tag); the function objects themselves are not compared.
    [[nodiscard]] bool operator==(const Callback& other) const {
        return identity_ == other.identity_ && isMember_ == other.isMember_ && method_ == other.method_ &&
               tag_ == other.tag_;
    }

    [[nodiscard]] const void* owner() const { return identity_; }

  private:
    // Large enough for a pointer to member function under the Itanium ABI (two words).
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Thunk = void (*)(const Callback&);

    // The address of the whole object, so a base-class pointer and a derived one compare equal.
    template <class T>
    static const void* IdentityOf(T* owner) {
        if constexpr (std::is_polymorphic_v<T>)
            return owner ? dynamic_cast<const void*>(owner) : nullptr;
        else
            return owner;
    }

    template <class M, class P, class T>
    static Callback MakeMember(T* owner, P method) {
        static_assert(sizeof(P) <= sizeof(MethodBytes));
        Callback c;
        if (owner == nullptr || method == nullptr) return c;
        M* target = owner;
        c.identity_ = IdentityOf(owner);
        c.target_ = const_cast<void*>(static_cast<const void*>(target));
        c.isMember_ = true;
        std::memcpy(c.method_.data(), &method, sizeof(P));
        c.thunk_ = [](const Callback& self) {
            P m;
            std::memcpy(&m, self.method_.data(), sizeof(P));
            (static_cast<M*>(self.target_)->*m)();
        };
        return c;
    }

    static void CallFunction(const Callback& self) {
        if (self.function_) (*self.function_)();
    }

    const void* identity_ = nullptr;
    void* target_ = nullptr;
    bool isMember_ = false;
    MethodBytes method_{};
    std::string tag_;
    std::shared_ptr<const std::function<void()>> function_;  // shared: copies during a walk are cheap
    Thunk thunk_ = nullptr;
};

class CallbackList {
  public:
    // Appends, duplicates allowed.
    void Add(Callback callback) { entries_.push_back(std::move(callback)); }
    // Appends unless an equal callback is listed; false when it was.
    bool AddUnique(Callback callback) {
        if (Contains(callback)) return false;
        entries_.push_back(std::move(callback));
        return true;
    }
    // Removes the first equal entry; false when there was none.
    bool Remove(const Callback& callback) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (*it == callback) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    [[nodiscard]] bool Contains(const Callback& callback) const {
        for (const Callback& c : entries_)
            if (c == callback) return true;
        return false;
    }

    // Walks by index, re-reading the length before each step: an entry added during the walk
    // runs in the same walk; one removed shifts those behind it. Empty entries are skipped.
    void Invoke() const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Callback c = entries_[i];  // the call may reallocate the list
            if (c) c();
        }
    }

    void Clear() { entries_.clear(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] const std::vector<Callback>& entries() const { return entries_; }

  private:
    std::vector<Callback> entries_;
};

}  // namespace game
