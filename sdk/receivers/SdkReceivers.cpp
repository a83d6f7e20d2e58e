/*
 * Takes the messages that native code addresses to objects by name and turns them into callbacks
 * or game events. RouteNativeMessages finds the object and sends it the message; each receiver's
 * OnMessage returns true when the method is its own, even if the text is then ignored, and false
 * otherwise. The request receivers answer once, guarded by `answered_`, and log later answers. The
 * two fixed objects, SDKCallbackInf and SDKLinkUI, stay for further messages and share the reward
 * and item-removal handlers, which report to the game through KorvoSDK::mInf().
 */
#include "sdk/receivers/SdkReceivers.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/NativeBridge.h"
#include "sdk/KorvoSDK.h"
#include "sdk/user/RewardAnswer.h"

namespace game {

namespace {

// Accepts the text only if all of it is one int: "12" and "-3" pass, while "", "12a", " 12", "+12"
// and a value beyond int give none.
std::optional<int> WholeInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// For messages where a bad number should not stop the event: the game still hears of it, with 0.
int IntOrZero(std::string_view text, std::string_view what) {
    if (std::optional<int> v = WholeInt(text)) return *v;
    platform::LogTrace(platform::LogLevel::Error,
                       std::string(what) + ": \"" + std::string(text) + "\" is no whole number; 0 is used");
    return 0;
}

// A value that is not a string is returned as its JSON text, so the number 0 and the string "0"
// compare alike in the status checks. A missing key gives "". The callers make sure first that the
// JSON is an object.
std::string MemberText(const platform::Json& json, std::string_view key) {
    auto it = json.find(key);
    if (it == json.end()) return {};
    return it->is_string() ? it->get<std::string>() : platform::DumpJson(*it);
}

}  // namespace

// The two fixed objects are shared with receivers that have to go on listening, so there only this
// component goes. An object under another name is destroyed whole.
void SdkReceiver::RemoveSelf() {
    engine::GameObject& object = gameObject();
    if (object.name() == SDKLinkUI::kObjectName || object.name() == SDKCallbackInf::kObjectName)
        object.RemoveComponent(*this);
    else
        world().Destroy(object);
}

void SdkReceiver::LogLate(std::string_view method) const {
    platform::LogTrace(platform::LogLevel::Error, "receiver " + gameObject().name() +
                                                      " already has its answer; a later " +
                                                      std::string(method) + " is ignored");
}

// Several requests may wait on one object, and answers carry no request id, so they are matched by
// order: with A and B waiting, the first "OnResult" belongs to A. B takes a later one, provided
// the object still exists.
bool OnStringResult::OnMessage(std::string_view name, std::string_view arg) {
    if (name != "OnResult") return false;
    // Reads and clears the mark in one step, so it skips just the message an older sibling has
    // already taken.
    if (std::exchange(passOn_, false)) return false;
    const std::vector<OnStringResult*> siblings = gameObject().GetComponents<OnStringResult>();
    for (OnStringResult* other : siblings) {
        if (other == this) break;
        if (!other->answered_) return false;  // the older request takes this answer
    }
    if (answered_) {
        LogLate(name);
        // Returning true counts the late message as taken, so the router does not also warn that
        // nobody wanted it.
        return true;
    }
    answered_ = true;
    // The message goes on to the younger siblings of this object: it is not theirs.
    bool younger = false;
    // Done before the callback and RemoveSelf, either of which may change the components this list
    // points to.
    for (OnStringResult* other : siblings) {
        if (younger) other->passOn_ = true;
        younger = younger || other == this;
    }
    if (callback) callback(std::string(arg));
    if (autoDestroy) RemoveSelf();
    return true;
}

void QavPayCallback::Awake() {
    // Unscaled time, so slowing or stopping the game's clock does not stretch the wait.
    deadline_ = world().time().unscaledTime + kTimeoutSeconds;
}

// Time spent paused does not count towards the timeout, as the payment may be taking place outside
// the game. With a deadline of 100, a pause at 40 and a return at 70, the deadline moves to 130.
void QavPayCallback::OnApplicationPause(bool paused) {
    const double now = world().time().unscaledTime;
    if (paused) {
        // A negative `pausedAt_` means not paused. A repeated pause message keeps the first
        // moment, so no paused time is lost.
        if (pausedAt_ < 0) pausedAt_ = now;
        return;
    }
    if (pausedAt_ >= 0) deadline_ += now - pausedAt_;
    pausedAt_ = -1;
}

void QavPayCallback::Update() {
    // While paused the deadline is not yet corrected, so it is not tested until OnApplicationPause
    // has moved it.
    if (answered_ || pausedAt_ >= 0 || world().time().unscaledTime < deadline_) return;
    platform::LogTrace(platform::LogLevel::Error, "Pay: no answer for " + gameObject().name() + " within " +
                                                      std::to_string(static_cast<int>(kTimeoutSeconds)) +
                                                      " s; reported as failed");
    Answer();
    // No message came, so the goods id is empty, and the fixed text "timeout" stands where the
    // platform's own message would be.
    if (onFail) onFail("", "timeout");
}

void QavPayCallback::Answer() {
    // Marked before the owner's callback runs, so an answer arriving from within it, or after a
    // timeout, is logged as late and does not report the payment twice.
    answered_ = true;
    RemoveSelf();
}

bool QavPayCallback::OnMessage(std::string_view name, std::string_view arg) {
    if (name != "OnSuccess" && name != "OnFail") return false;
    if (answered_) {
        LogLate(name);
        return true;
    }
    Answer();
    if (name == "OnSuccess") {
        platform::LogTrace(platform::LogLevel::Error, "Pay OnSuccess");
        if (onSuccess) onSuccess(std::string(arg));
        return true;
    }
    platform::LogTrace(platform::LogLevel::Error, "Pay OnFail : " + std::string(arg));
    const std::optional<platform::Json> json = platform::ParseJson(arg);
    const bool object = json && json->is_object();
    // The failure is reported even if its text is not a JSON object; both strings are then empty.
    if (onFail) onFail(object ? MemberText(*json, "goodsId") : "", object ? MemberText(*json, "msg") : "");
    return true;
}

// Looks the method name up in the table, which gives success and result code; the argument
// supplies the ad kind and an optional value. "1_30" gives Video with 30, and "3" gives KorvoWall
// with 0.
bool QavAdResultCallback::OnMessage(std::string_view name, std::string_view arg) {
    struct Outcome {
        std::string_view method;
        bool success;
        AdPlayResultCode code;
    };
    static constexpr Outcome kOutcomes[] = {
        {"OnSuccess", true, AdPlayResultCode::成功},
        {"OnVIPSkip", true, AdPlayResultCode::VIP跳过},
        {"OnFail", false, AdPlayResultCode::未知},
        {"OnSkip", false, AdPlayResultCode::跳过},
        {"OnNoData", false, AdPlayResultCode::无数据},
        {"OnPlaying", false, AdPlayResultCode::其他广告播放中},
        {"OnLimit", false, AdPlayResultCode::上限},
        {"OnCD", false, AdPlayResultCode::CD},
        {"OnKorvoWallReward", true, AdPlayResultCode::成功},
    };
    for (const Outcome& o : kOutcomes) {
        if (o.method != name) continue;
        if (answered_) {
            LogLate(name);
            return true;
        }
        answered_ = true;
        // "type" or, for the cool-down and wall reward, "type_value".
        const std::size_t cut = arg.find('_');
        // Without a '_' `cut` is npos and substr takes the whole text. An unreadable type becomes
        // 0, which is reported as AD below.
        const int type = WholeInt(arg.substr(0, cut)).value_or(0);
        float value = 0;
        if (cut != std::string_view::npos) {
            const std::string_view rest = arg.substr(cut + 1);
            // The result is not checked: if the rest is no number, `value` keeps its 0.
            std::from_chars(rest.data(), rest.data() + rest.size(), value);
        }
        const PushType kind = type == 1 ? PushType::Video : type == 3 ? PushType::KorvoWall : PushType::AD;
        // Called before the removal below, because the callback belongs to the component being
        // removed.
        if (callback) callback(o.success, kind, o.code, value);
        // The object stays; only this receiver goes.
        gameObject().RemoveComponent(*this);
        return true;
    }
    return false;
}

// Checks the whole message before the game hears of it, so a reward is passed on complete or not
// at all. Without a "data" list the game is still called, with no items.
void HandleGiveUserReward(std::string_view data) {
    platform::LogInfo("giveUserReward:" + std::string(data));
    if (data.empty()) return;
    const std::optional<platform::Json> json = platform::ParseJson(data);
    if (!json || !json->is_object()) {
        platform::LogTrace(platform::LogLevel::Error, "解析出来的数据 = ");
        return;
    }
    // Status 0, as number or text, ends here without a reward; a missing status reads as "" and
    // goes on.
    if (MemberText(*json, "status") == "0") return;
    std::vector<GRewardItem> items;
    if (auto list = json->find("data"); list != json->end() && list->is_array()) {
        for (const platform::Json& line : *list) {
            std::optional<GRewardItem> item;
            if (line.is_string()) item = ParseRewardLine(line.get<std::string>());
            // A line that is not a string leaves `item` empty and is refused just like one that
            // does not parse.
            if (!item) {
                platform::LogTrace(platform::LogLevel::Error, "giveUserReward: reward line " +
                                                                  platform::DumpJson(line) +
                                                                  " does not parse; the message is ignored");
                return;
            }
            items.push_back(*item);
        }
    }
    if (SDKCallback* game = KorvoSDK::mInf()) game->OnGotServerData(std::string(data), items);
}

// Splits at the first '_': "12_3" takes 3 of item 12. "12_3_4" leaves "3_4" as the count, which is
// no whole number, so the message is ignored.
void HandleReduceUserItems(std::string_view items) {
    const std::size_t cut = items.find('_');
    const std::optional<int> id =
        cut == std::string_view::npos ? std::nullopt : WholeInt(items.substr(0, cut));
    const std::optional<int> count =
        cut == std::string_view::npos ? std::nullopt : WholeInt(items.substr(cut + 1));
    if (!id || !count) {
        platform::LogTrace(platform::LogLevel::Error,
                           "reduceUserItems: \"" + std::string(items) + "\" is not item_count; ignored");
        return;
    }
    GRewardItem cost;
    cost.itemId = *id;
    cost.count = *count;
    // The type marks the item as a cost, since it travels through the same OnGotServerData call as
    // rewards do.
    cost.type = GRewardType::消耗物品;
    if (SDKCallback* game = KorvoSDK::mInf()) game->OnGotServerData(std::string(items), {cost});
}

// Without a registered game, events meant for it are dropped but still count as taken. Only an
// unknown name returns false.
bool SDKCallbackInf::OnMessage(std::string_view name, std::string_view arg) {
    const std::string data(arg);
    platform::LogInfo("SDKCallbackInf " + std::string(name) + ":" + data);
    SDKCallback* game = KorvoSDK::mInf();
    if (name == "onMailCountChanged") {
        if (game) game->OnMailCountChanged(IntOrZero(arg, "onMailCountChanged"));
    } else if (name == "giveUserReward") {
        HandleGiveUserReward(arg);
    } else if (name == "reduceUserItems") {
        HandleReduceUserItems(arg);
    } else if (name == "commonMethod") {
        const std::optional<platform::Json> json = platform::ParseJson(arg);
        // The method is only written to the log; nothing is carried out.
        if (json && json->is_object())
            platform::LogInfo("commonMethod:" + MemberText(*json, "method") + " " +
                              MemberText(*json, "param"));
    } else if (name == "onGotPackListData") {
        KorvoSDK::onGotPackListData(data);
    } else if (name == "onGotCDKey") {
        platform::LogInfo("SDKCallbackInf onGotCDKey:" + data);
        const std::optional<platform::Json> json = platform::ParseJson(arg);
        // The answer has the form of a reward message, so the full text goes to the same handler.
        if (json && json->is_object() && MemberText(*json, "status") != "0") HandleGiveUserReward(arg);
    } else if (name == "jumpPage") {
        if (game) game->JumpPage(data);
    } else if (name == "UseUIMode") {
        if (game) game->UseUIMode(IntOrZero(arg, "UseUIMode"));
    } else {
        return false;
    }
    return true;
}

// Serves a second set of message names; rewards and item removal end in the same handlers as in
// SDKCallbackInf.
bool SDKLinkUI::OnMessage(std::string_view name, std::string_view arg) {
    const std::string data(arg);
    if (name == "giveUserReward" || name == "AddItem") {
        HandleGiveUserReward(arg);
    } else if (name == "reduceUserItems") {
        HandleReduceUserItems(arg);
    } else if (name == "getNeverReadMailNum") {
        if (SDKCallback* game = KorvoSDK::mInf())
            game->OnMailCountChanged(IntOrZero(arg, "getNeverReadMailNum"));
    } else if (name == "OnUploadRankScoreResultReceiver") {
        // The callback is not cleared after use, so a further result reaches it again.
        if (uploadRankCB) uploadRankCB(data);
    } else if (name == "OnGetRankDataResultReceiver") {
        if (getRanksDataCB) getRanksDataCB(data);
    } else if (name == "KorvoMissionOrders") {
        KorvoSDK::OnKorvoMissionOrders(data);
    } else if (name == "RefuseStoragePermission") {
        KorvoSDK::OnRefuseStoragePermission();
    } else {
        return false;
    }
    return true;
}

// The dispatcher keeps a reference to `world`, so the world has to outlive its use by the bridge.
void RouteNativeMessages(engine::World& world, platform::NativeBridge& bridge) {
    bridge.SetMessageDispatcher(
        [&world](const std::string& receiver, const std::string& method, const std::string& text) {
            engine::GameObject* object = world.FindByName(receiver);
            // An answer can arrive after its receiver is gone, for instance after a payment
            // timeout. An object already marked destroyed is treated like a missing one.
            if (object == nullptr || object->IsDestroyed()) {
                platform::LogWarning("native message " + receiver + "." + method +
                                     " is for a receiver that no longer exists; ignored");
                return;
            }
            if (!object->SendMessage(method, text))
                platform::LogWarning("native message " + receiver + "." + method +
                                     ": no receiver takes it; ignored");
        });
}

}  // namespace game
