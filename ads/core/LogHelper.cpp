/*
 * Sends a message to sdkLog when useSDKLog is set and that function is non-empty, otherwise to the
 * platform log; logE adds only the openLog test before logEAlways.
 */
#include "ads/core/LogHelper.h"

#include "platform/Log.h"

namespace game {

void LogHelper::logI(std::string_view message) const {
    if (!openLog) return;
    if (useSDKLog && sdkLog) {
        sdkLog(std::string(message));
        return;
    }
    platform::LogInfo(message);
}

void LogHelper::logE(std::string_view message) const {
    if (!openLog) return;
    logEAlways(message);
}

void LogHelper::logEAlways(std::string_view message) const {
    if (useSDKLog && sdkLog) {
        sdkLog(std::string(message));
        return;
    }
    platform::LogError(message);
}

}  // namespace game
