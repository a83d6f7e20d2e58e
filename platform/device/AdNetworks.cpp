/*
 * Plays the device side of the ad calls from a scripted scenario. Parsing turns the JSON section
 * into settings, keeping defaults where a value is absent or wrong, and Register puts handlers on
 * the bridge. Requests to load and show units look up the unit's behaviour and schedule event
 * messages, which go back through the bridge to the object named by setEventObjName; that name
 * must be set by the time an event falls due. Loading and showing share the set of loaded units: a
 * successful load adds a unit and a show uses it up.
 */
#include "platform/device/AdNetworks.h"

#include "platform/Log.h"
#include "platform/NativeBridge.h"

namespace platform::device {

namespace {

// With an `errors` string the problems are collected there, one per line; without one they go to
// the log.
void Report(std::string* errors, const std::string& line) {
    if (errors) {
        *errors += line;
        *errors += '\n';
    } else {
        LogError("device scenario: " + line);
    }
}

bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (value == a) return true;
    return false;
}

// `out` is written only for a valid value, so whatever the caller put there serves as the default
// for an absent or refused key.
void ReadMs(const Json& object, std::string_view key, std::int64_t& out, std::string* errors) {
    auto it = object.find(key);
    if (it == object.end()) return;
    std::int64_t value = 0;
    if (!JsonToInt64(*it, value) || value < 0) {
        Report(errors, "ads: \"" + std::string(key) + "\" must be a number of milliseconds >= 0");
        return;
    }
    out = value;
}

void ReadChoice(const Json& object, std::string_view key, std::string& out,
                std::initializer_list<const char*> allowed, std::string* errors) {
    auto it = object.find(key);
    if (it == object.end()) return;
    std::string value;
    if (!JsonToString(*it, value) || !OneOf(value, allowed)) {
        Report(errors, "ads: \"" + std::string(key) + "\" has an unknown value " + DumpJson(*it));
        return;
    }
    out = value;
}

// `unit` arrives filled with the values to inherit and is returned with only the valid keys of
// `object` changed, so a partial object is enough.
AdUnitScenario ReadUnit(const Json& object, AdUnitScenario unit, std::string* errors) {
    if (!object.is_object()) {
        Report(errors, "ads: a unit's behaviour must be an object");
        return unit;
    }
    if (auto it = object.find("load"); it != object.end()) {
        std::vector<std::string> loads;
        // A single word is treated as a list of one, so "fail" and ["fail"] mean the same.
        const Json list = it->is_array() ? *it : Json::array({*it});
        for (const Json& entry : list) {
            std::string value;
            if (JsonToString(entry, value) && OneOf(value, {"success", "fail", "never"}))
                loads.push_back(value);
            else
                Report(errors, "ads: \"load\" has an unknown value " + DumpJson(entry));
        }
        // An empty list must not replace the old one: Load indexes with size() - 1, which would
        // wrap around at zero.
        if (!loads.empty()) unit.loads = std::move(loads);
    }
    ReadMs(object, "loadMs", unit.loadMs, errors);
    ReadChoice(object, "play", unit.play, {"complete", "skip", "fail"}, errors);
    ReadMs(object, "showMs", unit.showMs, errors);
    ReadMs(object, "playMs", unit.playMs, errors);
    ReadChoice(object, "events", unit.events, {"normal", "late", "twice", "never", "silent"}, errors);
    ReadMs(object, "lateMs", unit.lateMs, errors);
    return unit;
}

// Text is passed on unchanged, even if it is not valid JSON, which lets a scenario deliver a
// broken config; an object is written out as text.
std::string ConfigText(const Json& value, std::string_view key, std::string* errors) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object()) return DumpJson(value);
    Report(errors, "ads: \"" + std::string(key) + "\" must be a JSON object or its text");
    return {};
}

Json EventBody(const Json& revert, int code, const std::string& msg) {
    Json body = Json::object();
    body["code"] = code;
    body["msg"] = msg;
    body["revert"] = revert;
    return body;
}

// A missing argument, or one that does not convert, becomes an empty text, so the handlers need no
// checks on the argument count.
std::string Arg(const std::vector<NativeValue>& args, std::size_t i) {
    return i < args.size() ? NativeAsString(args[i]).value_or("") : std::string();
}
int IntArg(const std::vector<NativeValue>& args, std::size_t i) {
    return i < args.size() ? NativeAsInt(args[i]).value_or(0) : 0;
}

}  // namespace

// The reference points into the scenario, either at the unit's own entry or at the defaults for an
// unlisted unit.
const AdUnitScenario& AdNetworksScenario::Unit(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? defaults : it->second;
}

AdNetworksScenario ParseAdNetworksScenario(const Json& ads, std::string* errors) {
    AdNetworksScenario scenario;
    if (!ads.is_object()) {
        // A null section is accepted silently and gives the built-in scenario; another type is
        // reported.
        if (!ads.is_null()) Report(errors, "ads: the section must be an object");
        return scenario;
    }
    if (auto it = ads.find("config"); it != ads.end()) {
        // An explicit null means that getAdConfig is never answered, which differs from leaving
        // the key out.
        if (it->is_null())
            scenario.answerConfig = false;
        else
            scenario.configText = ConfigText(*it, "config", errors);
    }
    ReadMs(ads, "configMs", scenario.configMs, errors);
    if (auto it = ads.find("defaultConfig"); it != ads.end())
        scenario.defaultConfigText = ConfigText(*it, "defaultConfig", errors);
    if (auto it = ads.find("networks"); it != ads.end()) {
        if (!it->is_array()) Report(errors, "ads: \"networks\" must be a list of names");
        // After a wrong type was reported, an empty list stands in so that the loop does nothing.
        for (const Json& name : it->is_array() ? *it : Json::array()) {
            std::string value;
            if (JsonToString(name, value))
                scenario.networks.insert(value);
            else
                Report(errors, "ads: a network name must be a text");
        }
    }
    scenario.vip = JsonGetBool(ads, "vip", false, errors);
    scenario.bannerHeight = JsonGetInt(ads, "bannerHeight", 120, errors);
    // Must be read before "units": each unit starts as a copy of the defaults as they are at that
    // moment.
    if (auto it = ads.find("defaults"); it != ads.end())
        scenario.defaults = ReadUnit(*it, scenario.defaults, errors);
    if (auto it = ads.find("units"); it != ads.end()) {
        if (!it->is_object()) {
            Report(errors, "ads: \"units\" must map unit ids to behaviours");
        } else {
            for (const auto& [unitId, behaviour] : it->items())
                scenario.units[unitId] = ReadUnit(behaviour, scenario.defaults, errors);
        }
    }
    return scenario;
}

AdNetworks::AdNetworks(NativeBridge& bridge, AdNetworksScenario scenario, Delay delay)
    : bridge_(bridge), scenario_(std::move(scenario)), delay_(std::move(delay)) {}

// Without a delay function the action runs inside this call, so events then arrive in the order
// they were scheduled, whatever their times.
void AdNetworks::After(std::int64_t ms, std::function<void()> action) {
    if (delay_)
        delay_(ms, std::move(action));
    else
        action();
}

// The handlers capture `this`, so the object must outlive the calls the bridge makes to them.
void AdNetworks::Register() {
    auto reg = [this](const char* method, NativeMethod fn) {
        bridge_.RegisterDeviceMethod(kClass, method, std::move(fn));
    };
    reg("hasAdType", [this](const std::vector<NativeValue>& args) -> NativeValue {
        // An empty network list means that every network is present, not that none is.
        return scenario_.networks.empty() || scenario_.networks.contains(Arg(args, 0));
    });
    reg("LoadAd", [this](const std::vector<NativeValue>& args) -> NativeValue {
        Load(IntArg(args, 0), Arg(args, 1));
        return {};
    });
    reg("ShowAd", [this](const std::vector<NativeValue>& args) -> NativeValue {
        Show(IntArg(args, 0), Arg(args, 1));
        return {};
    });
    reg("getAdConfig", [this](const std::vector<NativeValue>& args) -> NativeValue {
        if (!scenario_.answerConfig) return {};
        // The receiver and method are copied into the action, since `args` may be gone by the time
        // it runs.
        After(scenario_.configMs, [this, receiver = Arg(args, 0), method = Arg(args, 1)] {
            bridge_.SendMessage(receiver, method, scenario_.configText);
        });
        return {};
    });
    reg("getDefaultAdConfig",
        [this](const std::vector<NativeValue>&) -> NativeValue { return scenario_.defaultConfigText; });
    reg("setEventObjName", [this](const std::vector<NativeValue>& args) -> NativeValue {
        eventObjName_ = Arg(args, 0);
        return {};
    });
    reg("sendLTLog", [this](const std::vector<NativeValue>& args) -> NativeValue {
        // Kept in a list, without any message in return.
        ltLogs_.push_back({Arg(args, 0), IntArg(args, 1), IntArg(args, 2), Arg(args, 3), Arg(args, 4)});
        return {};
    });
    reg("sendFirebaseLog", [this](const std::vector<NativeValue>& args) -> NativeValue {
        analytics_.emplace_back(Arg(args, 0), Arg(args, 1));
        return {};
    });
    // Accepted and discarded, so that the call still finds a method.
    reg("sendFacebookLog", [](const std::vector<NativeValue>&) -> NativeValue { return {}; });
    reg("checkIsVIP", [this](const std::vector<NativeValue>&) -> NativeValue { return scenario_.vip; });
    reg("log", [](const std::vector<NativeValue>& args) -> NativeValue {
        LogInfo("[device] " + Arg(args, 0));
        return {};
    });
    reg("getBannerHeight",
        [this](const std::vector<NativeValue>&) -> NativeValue { return scenario_.bannerHeight; });
    reg("hideBanner", [](const std::vector<NativeValue>&) -> NativeValue { return {}; });
    // Banners are not simulated beyond their height: hiding does nothing and none is ever reported
    // as shown.
    reg("isBannerShown", [](const std::vector<NativeValue>&) -> NativeValue { return false; });
    reg("CloseFloatIcon", [](const std::vector<NativeValue>&) -> NativeValue { return {}; });
}

void AdNetworks::Send(std::int64_t ms, std::string method, const Json& revert, int code, std::string msg,
                      int copies) {
    // The body is built now because `revert` points into JSON that the caller frees on return. The
    // receiver's name, in contrast, is read when the event falls due, so one set in the meantime
    // is used.
    const std::string body = DumpJson(EventBody(revert, code, msg));
    After(ms, [this, method = std::move(method), body, copies] {
        if (eventObjName_.empty()) {
            LogError("device ads: no event receiver set; " + method + " dropped");
            return;
        }
        for (int i = 0; i < copies; ++i) bridge_.SendMessage(eventObjName_, method, body);
    });
}

void AdNetworks::Load(int pool, const std::string& itemsText) {
    const std::optional<Json> items = ParseJson(itemsText);
    if (!items || !items->is_array()) {
        LogError("device ads: LoadAd got no list of units for pool " + std::to_string(pool));
        return;
    }
    for (const Json& item : *items) {
        // "revert" is sent back unchanged in each event for the unit; without it the unit is
        // skipped and the rest of the list goes on.
        const Json* revert = JsonGetObject(item, "revert");
        if (revert == nullptr) {
            LogError("device ads: a unit to load has no \"revert\"");
            continue;
        }
        const std::string unitId = JsonGetString(*revert, "unit");
        loadRequests_.push_back(unitId);
        const AdUnitScenario& behaviour = scenario_.Unit(unitId);
        const std::size_t attempt = loadAttempts_[unitId]++;
        // Each attempt takes the next outcome and the last one repeats. With ["fail", "success"],
        // attempt 0 fails, attempt 1 succeeds, and attempt 2 uses min(2, 1) = 1 and succeeds
        // again.
        const std::string& outcome = behaviour.loads[std::min(attempt, behaviour.loads.size() - 1)];
        // The request is still recorded and counted as an attempt; it merely gets no event.
        if (outcome == "never") continue;
        const bool ok = outcome == "success";
        const int copies = behaviour.events == "twice" ? 2 : 1;
        // Scheduled ahead of the event with the same delay: when actions run at once, a receiver
        // that shows the unit from within onLoadSuccess finds it already marked as loaded.
        After(behaviour.loadMs, [this, unitId, ok] {
            if (ok) loaded_.insert(unitId);
        });
        Send(behaviour.loadMs, ok ? "onLoadSuccess" : "onLoadFail", *revert, ok ? 0 : 3, ok ? "" : "no fill",
             copies);
    }
}

void AdNetworks::Show(int position, const std::string& itemText) {
    const std::optional<Json> item = ParseJson(itemText);
    const Json* revert = item ? JsonGetObject(*item, "revert") : nullptr;
    if (revert == nullptr) {
        LogError("device ads: ShowAd at " + std::to_string(position) + " got no unit");
        return;
    }
    const std::string unitId = JsonGetString(*revert, "unit");
    showRequests_.push_back(unitId);
    const AdUnitScenario& b = scenario_.Unit(unitId);
    // Leaves before the unit is taken from loaded_, so a silent show does not use up the load.
    if (b.events == "silent") return;
    const int copies = b.events == "twice" ? 2 : 1;
    // Erasing both tests and consumes the load, so a second show without a new load ends in "not
    // loaded".
    if (!loaded_.erase(unitId)) {
        Send(b.showMs, "onPlayFail", *revert, 1, "not loaded", copies);
        return;
    }
    // The load has been used up by now, so a failed show also needs a new one.
    if (b.play == "fail") {
        Send(b.showMs, "onPlayFail", *revert, 3, "show failed", copies);
        return;
    }
    Send(b.showMs, "onStartShow", *revert, 0, "", copies);
    // The receiver hears that the show started and then nothing more, neither a result nor a
    // close.
    if (b.events == "never") return;
    const std::int64_t end = b.showMs + b.playMs;
    const bool complete = b.play == "complete";
    // With showMs 500, playMs 1000 and lateMs 2000, the ad starts at 500 and ends at 1500. The
    // result normally comes at 1500, ahead of onClose at 1600; with "late" it comes at 3600, well
    // after the close.
    const std::int64_t resultAt = b.events == "late" ? end + 100 + b.lateMs : end;
    // A skipped ad is reported as onPlayFail with code 2, which tells it from "not loaded" (1) and
    // "show failed" (3).
    Send(resultAt, complete ? "onPlaySuccess" : "onPlayFail", *revert, complete ? 0 : 2,
         complete ? "" : "skipped", copies);
    Send(end + 100, "onClose", *revert, 0, "", copies);
}

}  // namespace platform::device
