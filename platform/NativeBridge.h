#pragma once
// The door through which the game reaches the device's native side: static calls by class and
// method name with plain values, static field reads, and text messages back to a named
// receiver object, always delivered on the main thread. On the desktop the device side is a
// set of registered functions; an unregistered call is logged and answers nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class MainThreadQueue;

using NativeValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;
using NativeMethod = std::function<NativeValue(const std::vector<NativeValue>&)>;
using MessageDispatcher =
    std::function<void(const std::string& receiver, const std::string& method, const std::string& text)>;

class NativeBridge {
  public:
    explicit NativeBridge(MainThreadQueue& queue);
    ~NativeBridge();
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    // Runs the device method; monostate (logged) when none is registered or it throws.
    NativeValue CallStatic(std::string_view className, std::string_view method,
                           const std::vector<NativeValue>& args);
    NativeValue GetStaticField(std::string_view className, std::string_view field);

    // Device side. Registering again replaces the method or field.
    void RegisterDeviceMethod(std::string_view className, std::string_view method, NativeMethod fn);
    void SetStaticField(std::string_view className, std::string_view field, NativeValue value);
    // True when the class has any method or field (callers skip work for an absent class).
    [[nodiscard]] bool HasClass(std::string_view className) const;
    [[nodiscard]] bool HasMethod(std::string_view className, std::string_view method) const;
    // Forgets every method and field.
    void ClearDevice();

    // From any thread: queued, then handed to the dispatcher on the main thread.
    void SendMessage(std::string_view receiverObjectName, std::string_view methodName, std::string_view text);
    void SetMessageDispatcher(MessageDispatcher dispatcher);

  private:
    struct State;
    std::shared_ptr<State> state_;
    MainThreadQueue& queue_;
};

// Typed reads of a native answer: nullopt when it holds another kind. Numbers widen
// (an int answer reads as int64 or double) but never narrow silently.
std::optional<bool> NativeAsBool(const NativeValue& value);
std::optional<std::int64_t> NativeAsInt64(const NativeValue& value);
std::optional<int> NativeAsInt(const NativeValue& value);
std::optional<double> NativeAsDouble(const NativeValue& value);
std::optional<std::string> NativeAsString(const NativeValue& value);
// For logs: "null", "true", "12", "1.5", "\"text\"".
std::string NativeToString(const NativeValue& value);

}  // namespace platform
