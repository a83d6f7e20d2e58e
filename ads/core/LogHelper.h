#pragma once
// The ad module's log switch. Information lines (and plain error lines) are written only
// while openLog is set; formatted error lines always are. useSDKLog sends them to the
// device's log instead of ours.

#include <functional>
#include <string>
#include <string_view>

namespace game {

class LogHelper {
  public:
    bool openLog = false;
    bool useSDKLog = false;
    // The device's log (IPlat::log); empty: our own log only.
    std::function<void(const std::string&)> sdkLog;

    void logI(std::string_view message) const;
    void logE(std::string_view message) const;
    // The formatted error form: written whatever openLog says.
    void logEAlways(std::string_view message) const;
};

}  // namespace game
