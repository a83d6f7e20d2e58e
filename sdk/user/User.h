#pragma once
// The SDK's user component: makes the fixed receiver "JavaCallback11" and forwards every
// account operation to the user platform.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/user/IUser.h"

namespace game {

class User {
  public:
    void Init();
    [[nodiscard]] SDKCallbackInf* getInf() const { return callback_; }
    void updateUserInfo(const std::string& nickname, const std::string& phone,
                        std::function<void(bool, const std::string&)> callback);
    void getCDKey(const std::string& cdkey);
    void getCDKey(const std::string& cdkey, CDKeyCallback callback);
    [[nodiscard]] bool hasRemoteParam(const std::string& key);
    [[nodiscard]] std::string getRemoteStringParam(const std::string& key, const std::string& defaultVal);
    [[nodiscard]] bool getRemoteBooleanParam(const std::string& key, bool defaultVal);
    [[nodiscard]] std::int64_t getRemoteLongParam(const std::string& key, std::int64_t defaultVal);
    [[nodiscard]] double getRemoteDoubleParam(const std::string& key, double defaultVal);
    [[nodiscard]] std::string getCountryCode();
    // Local notifications are not scheduled in this game: the callbacks never run.
    void sendPushAtTime(const std::string&, const std::string&, std::int64_t, std::function<void(int)>) {}
    void delPush(const std::string&, std::function<void(bool)>) {}

  private:
    SDKCallbackInf* callback_ = nullptr;
};

}  // namespace game
