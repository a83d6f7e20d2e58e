#pragma once
// A handle of one Android class reached through the native bridge: static calls by method
// name with plain values. A handle without a bridge, or of a class the device side does not
// have, is empty, and every call on it answers nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NativeBridge.h"

namespace game {

class JavaClass {
  public:
    JavaClass() = default;
    // Empty (logged) when the bridge is null or lacks the class.
    static std::optional<JavaClass> Find(platform::NativeBridge* bridge, std::string_view className);

    platform::NativeValue Call(std::string_view method, std::vector<platform::NativeValue> args = {}) const;
    // Typed answers: the fallback when the answer is of another kind (logged).
    std::string CallString(std::string_view method, std::vector<platform::NativeValue> args,
                           std::string_view fallback = {}) const;
    bool CallBool(std::string_view method, std::vector<platform::NativeValue> args, bool fallback) const;
    int CallInt(std::string_view method, std::vector<platform::NativeValue> args, int fallback) const;
    std::int64_t CallInt64(std::string_view method, std::vector<platform::NativeValue> args,
                           std::int64_t fallback) const;
    double CallDouble(std::string_view method, std::vector<platform::NativeValue> args,
                      double fallback) const;

    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    JavaClass(platform::NativeBridge& bridge, std::string name) : bridge_(&bridge), name_(std::move(name)) {}
    platform::NativeBridge* bridge_ = nullptr;
    std::string name_;
};

}  // namespace game
