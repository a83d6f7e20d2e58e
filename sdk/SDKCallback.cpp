/*
 * Log-only answers for the notices the SDK sends to the game. Each writes its name and argument at
 * info level and changes no state; OnGotServerData logs the text but not the reward items.
 */
#include "sdk/SDKCallback.h"

#include "platform/Log.h"

namespace game {

void DefaultSDKCallback::OnMailCountChanged(int count) {
    platform::LogInfo("OnMailCountChanged:" + std::to_string(count));
}
void DefaultSDKCallback::UseUIMode(int modeId) {
    platform::LogInfo("UseUIMode:" + std::to_string(modeId));
}
void DefaultSDKCallback::OnGotServerData(const std::string& data, const std::vector<GRewardItem>&) {
    platform::LogInfo("OnGotServerData:" + data);
}
void DefaultSDKCallback::JumpPage(const std::string& data) {
    platform::LogInfo("JumpPage:" + data);
}
void DefaultSDKCallback::ShowTips(const std::string& tip) {
    platform::LogInfo("ShowTips:" + tip);
}

}  // namespace game
