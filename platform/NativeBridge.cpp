/*
 * Keeps a table of device methods and fields by class and member name, and answers the game's
 * calls from it. Calls towards the device run at once on the caller's thread, while messages back
 * are posted to the MainThreadQueue and reach the dispatcher when that queue runs them. The tables
 * and the dispatcher sit in one shared State behind a mutex, which is released before a registered
 * method or the dispatcher is called. The NativeAs functions and NativeToString then unpack the
 * variant that a call or field read returns.
 */
#include "platform/NativeBridge.h"

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

// Class name -> member name -> entry; std::less<> lets string_view look up without copies.
template <class T>
using Registry = std::map<std::string, std::map<std::string, T, std::less<>>, std::less<>>;

// The result points into the registry, so it may be used only while the state's mutex is held; a
// later replacement or ClearDevice would leave it dangling.
template <class T>
const T* Find(const Registry<T>& registry, std::string_view className, std::string_view member) {
    auto cls = registry.find(className);
    if (cls == registry.end()) return nullptr;
    auto it = cls->second.find(member);
    return it == cls->second.end() ? nullptr : &it->second;
}

std::string QualifiedName(std::string_view className, std::string_view member) {
    std::string name(className);
    name += '.';
    name += member;
    return name;
}

}  // namespace

// Shared with queued messages so one delivered after the bridge is gone finds no dangling state.
struct NativeBridge::State {
    mutable std::mutex mutex;
    // Held by shared_ptr so that a running call keeps its method alive when the method is replaced
    // or cleared meanwhile.
    Registry<std::shared_ptr<const NativeMethod>> methods;
    Registry<NativeValue> fields;
    MessageDispatcher dispatcher;
};

// The queue is kept by reference, so it must outlive every use of SendMessage.
NativeBridge::NativeBridge(MainThreadQueue& queue) : state_(std::make_shared<State>()), queue_(queue) {}

NativeBridge::~NativeBridge() = default;

NativeValue NativeBridge::CallStatic(std::string_view className, std::string_view method,
                                     const std::vector<NativeValue>& args) {
    std::shared_ptr<const NativeMethod> fn;
    {
        std::lock_guard lock(state_->mutex);
        // Copies the shared_ptr, not the function, so little is done under the lock.
        if (const auto* found = Find(state_->methods, className, method)) fn = *found;
    }
    if (!fn) {
        LogError("native call to an unknown method " + QualifiedName(className, method));
        return {};
    }
    // Called without the lock: the device side may send messages or call back in.
    try {
        return (*fn)(args);
    } catch (const std::exception& e) {
        LogError("native call " + QualifiedName(className, method) + " failed: " + e.what());
    } catch (...) {
        LogError("native call " + QualifiedName(className, method) + " failed");
    }
    return {};
}

NativeValue NativeBridge::GetStaticField(std::string_view className, std::string_view field) {
    std::lock_guard lock(state_->mutex);
    // Returns a copy made under the lock, so a later SetStaticField does not change it.
    if (const auto* found = Find(state_->fields, className, field)) return *found;
    LogError("native read of an unknown field " + QualifiedName(className, field));
    return {};
}

void NativeBridge::RegisterDeviceMethod(std::string_view className, std::string_view method,
                                        NativeMethod fn) {
    // Refused here, so a method found in the table can be called without another check. An earlier
    // registration under the same name stays.
    if (!fn) {
        LogError("native method " + QualifiedName(className, method) + " registered empty");
        return;
    }
    auto shared = std::make_shared<const NativeMethod>(std::move(fn));
    std::lock_guard lock(state_->mutex);
    auto& members = state_->methods[std::string(className)];
    members.insert_or_assign(std::string(method), std::move(shared));
}

void NativeBridge::SetStaticField(std::string_view className, std::string_view field, NativeValue value) {
    std::lock_guard lock(state_->mutex);
    auto& members = state_->fields[std::string(className)];
    members.insert_or_assign(std::string(field), std::move(value));
}

bool NativeBridge::HasClass(std::string_view className) const {
    std::lock_guard lock(state_->mutex);
    // Class entries are created only together with a first member and removed only by ClearDevice,
    // so a class that is present has at least one.
    return state_->methods.contains(className) || state_->fields.contains(className);
}

bool NativeBridge::HasMethod(std::string_view className, std::string_view method) const {
    std::lock_guard lock(state_->mutex);
    return Find(state_->methods, className, method) != nullptr;
}

// The message dispatcher stays set, so queued messages are still delivered. A method already
// running finishes on its own reference.
void NativeBridge::ClearDevice() {
    std::lock_guard lock(state_->mutex);
    state_->methods.clear();
    state_->fields.clear();
}

void NativeBridge::SendMessage(std::string_view receiverObjectName, std::string_view methodName,
                               std::string_view text) {
    // The names and text are copied into the action, since the caller's views may be gone by the
    // time it runs.
    queue_.Post([state = state_, receiver = std::string(receiverObjectName), method = std::string(methodName),
                 body = std::string(text)] {
        MessageDispatcher dispatcher;
        {
            std::lock_guard lock(state->mutex);
            // Looked up at delivery, not when the message was sent: a dispatcher set in between
            // still receives it. The copy lets the dispatcher replace itself or send again without
            // deadlock.
            dispatcher = state->dispatcher;
        }
        if (!dispatcher) {
            LogError("native message to " + QualifiedName(receiver, method) + " dropped: no dispatcher");
            return;
        }
        dispatcher(receiver, method, body);
    });
}

void NativeBridge::SetMessageDispatcher(MessageDispatcher dispatcher) {
    std::lock_guard lock(state_->mutex);
    state_->dispatcher = std::move(dispatcher);
}

std::optional<bool> NativeAsBool(const NativeValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    return std::nullopt;
}

// Floats and doubles give nullopt rather than being truncated, and a bool does not count as a
// number.
std::optional<std::int64_t> NativeAsInt64(const NativeValue& value) {
    if (const auto* i = std::get_if<int>(&value)) return *i;
    if (const auto* l = std::get_if<std::int64_t>(&value)) return *l;
    return std::nullopt;
}

std::optional<int> NativeAsInt(const NativeValue& value) {
    const auto wide = NativeAsInt64(value);
    // An int64 of 3000000000 exceeds the int maximum of 2147483647 and gives nullopt instead of a
    // wrapped value.
    if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*wide);
}

std::optional<double> NativeAsDouble(const NativeValue& value) {
    if (const auto* f = std::get_if<float>(&value)) return *f;
    if (const auto* d = std::get_if<double>(&value)) return *d;
    // An int64 beyond 2^53 in size may be rounded here, as a double has 53 bits of precision.
    if (const auto wide = NativeAsInt64(value)) return static_cast<double>(*wide);
    return std::nullopt;
}

std::optional<std::string> NativeAsString(const NativeValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return std::nullopt;
}

std::string NativeToString(const NativeValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + v + "\"";
            } else {
                std::ostringstream out;
                // The classic locale keeps the text the same whatever global locale is set: 1.5
                // does not become "1,5", and 12000 gets no separators.
                out.imbue(std::locale::classic());
                out << v;
                return out.str();
            }
        },
        value);
}

}  // namespace platform
