/*
 * Counts successful video plays in the store during the player's first day and reports milestones
 * to both statistics services. checkIsVideoLiker raises the counters and compares them with the
 * thresholds; SendOnce keeps one stored flag per event, so later plays past the same threshold
 * send nothing.
 */
#include "ads/play/VideoEvents.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ads/api/LAdModule.h"
#include "ads/api/LAdsAPI.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace game {

namespace {
constexpr std::int64_t kDaySeconds = 86400;
}

// A missing or unreadable first-enter date falls back to now, which gives a difference near 0 and
// counts as the first day. The limit is inclusive: 86400 seconds still pass, 86401 do not.
bool VideoEvents::isFirstDay() const {
    const platform::DateTime first =
        platform::DateTime::ParseDate(module_.store().GetString(LAdsAPI::kFirstEnterKey))
            .value_or(module_.clock().Now());
    return module_.clock().Now().TotalSeconds() - first.TotalSeconds() <= kDaySeconds;
}

void VideoEvents::SendOnce(const std::string& flagKey) {
    SendOnce(flagKey, flagKey);
}

void VideoEvents::SendOnce(const std::string& flagKey, const std::string& eventName) {
    if (module_.store().GetInt(flagKey, 0) == 1) return;
    // The flag is stored before sending, so a send that throws loses the event instead of
    // repeating it.
    module_.SetIntFlushed(flagKey, 1);
    module_.plat().SendFirebaseLog(eventName, "");
    module_.plat().SendFacebookLog(eventName, "");
}

void VideoEvents::checkIsVideoLiker(const std::string& channel, AdType type) {
    if (type != AdType::Video) return;
    try {
        if (!isFirstDay()) return;
        std::string lower = channel;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        platform::KeyValueStore& store = module_.store();
        if (lower == "facebook") {
            const int fb = store.GetInt("fb_video_success_times__", 0) + 1;
            module_.SetIntFlushed("fb_video_success_times__", fb);
            for (int n : {3, 5, 7})
                if (fb >= n) SendOnce("VideoFirstDayFBCount_" + std::to_string(n));
        }
        // A Facebook play raises both counters. If the first three plays are all from there, the
        // third sends VideoFirstDayFBCount_3 and then VideoLike.
        const int all = store.GetInt("video_success_times__", 0) + 1;
        module_.SetIntFlushed("video_success_times__", all);
        if (all > 2) SendOnce("__VideoLike__Send__", "VideoLike");
        for (int n : {7, 10, 13})
            if (all >= n) SendOnce("VideoFirstDayCount_" + std::to_string(n));
    } catch (const std::exception&) {
        // Statistics never stop a play from being counted.
    }
}

}  // namespace game
