#pragma once
// Rewarded-video statistics sent after successful plays: the first-day counts and the
// "video liker" mark.

#include <string>

#include "ads/core/AdTypes.h"

namespace game {

class LAdModule;

class VideoEvents {
  public:
    explicit VideoEvents(LAdModule& module) : module_(module) {}
    void checkIsVideoLiker(const std::string& channel, AdType type);
    [[nodiscard]] bool isFirstDay() const;

  private:
    // Sends the event the first time only; the flag under `flagKey` remembers it.
    void SendOnce(const std::string& flagKey);
    void SendOnce(const std::string& flagKey, const std::string& eventName);
    LAdModule& module_;
};

}  // namespace game
