/*
 * Wraps static calls to one device-side class so that callers get plain C++ values instead of
 * bridge variants. Find checks the bridge and the class and builds a bound handle, Call forwards
 * to the bridge, and the typed calls run Call, convert the answer and let Typed pick between value
 * and fallback. The handle keeps a raw bridge pointer, so the bridge has to outlive it.
 */
#include "sdk/JavaClass.h"

#include "platform/Log.h"

namespace game {

namespace {

// Settles a typed answer: a converted value wins, a void answer gives the fallback quietly, and an
// answer that failed conversion gives the fallback and logs class, method and value.
template <class T>
T Typed(const JavaClass& cls, std::string_view method, const platform::NativeValue& answer,
        std::optional<T> value, T fallback) {
    if (value) return *value;
    // A void answer is the device side's "nothing"; anything else is a wrong kind.
    if (!std::holds_alternative<std::monostate>(answer))
        platform::LogTrace(platform::LogLevel::Error, "native " + cls.name() + "." + std::string(method) +
                                                          " answered " + platform::NativeToString(answer) +
                                                          ", which is of the wrong kind");
    return fallback;
}

}  // namespace

std::optional<JavaClass> JavaClass::Find(platform::NativeBridge* bridge, std::string_view className) {
    if (bridge == nullptr) return std::nullopt;
    if (!bridge->HasClass(className)) {
        platform::LogTrace(platform::LogLevel::Error,
                           "native class " + std::string(className) + " is not on this device");
        return std::nullopt;
    }
    // The name is copied into the handle, so the caller's view may expire afterwards.
    return JavaClass(*bridge, std::string(className));
}

platform::NativeValue JavaClass::Call(std::string_view method,
                                      std::vector<platform::NativeValue> args) const {
    // A default-constructed handle has no bridge; it answers a default NativeValue and makes no
    // call.
    if (bridge_ == nullptr) return {};
    return bridge_->CallStatic(name_, method, std::move(args));
}

std::string JavaClass::CallString(std::string_view method, std::vector<platform::NativeValue> args,
                                  std::string_view fallback) const {
    const platform::NativeValue answer = Call(method, std::move(args));
    // The fallback view is copied, so the returned string owns its text in both cases.
    return Typed<std::string>(*this, method, answer, platform::NativeAsString(answer), std::string(fallback));
}

bool JavaClass::CallBool(std::string_view method, std::vector<platform::NativeValue> args,
                         bool fallback) const {
    const platform::NativeValue answer = Call(method, std::move(args));
    return Typed<bool>(*this, method, answer, platform::NativeAsBool(answer), fallback);
}

int JavaClass::CallInt(std::string_view method, std::vector<platform::NativeValue> args, int fallback) const {
    const platform::NativeValue answer = Call(method, std::move(args));
    return Typed<int>(*this, method, answer, platform::NativeAsInt(answer), fallback);
}

std::int64_t JavaClass::CallInt64(std::string_view method, std::vector<platform::NativeValue> args,
                                  std::int64_t fallback) const {
    const platform::NativeValue answer = Call(method, std::move(args));
    return Typed<std::int64_t>(*this, method, answer, platform::NativeAsInt64(answer), fallback);
}

double JavaClass::CallDouble(std::string_view method, std::vector<platform::NativeValue> args,
                             double fallback) const {
    const platform::NativeValue answer = Call(method, std::move(args));
    return Typed<double>(*this, method, answer, platform::NativeAsDouble(answer), fallback);
}

}  // namespace game
