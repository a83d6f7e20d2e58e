/*
 * Turns one named device message with a JSON text into at most one emission on the module's
 * signals. OnMessage looks up the ad module of its world and passes the message to Deliver, which
 * checks the name, parses the text, drops events without a valid pool and picks the signal. Play
 * results must first match a show request that still awaits its answer.
 */
#include "ads/play/LoadEvents.h"

#include "ads/api/LAdModule.h"
#include "ads/core/AdText.h"
#include "engine/core/World.h"

namespace game {

EventData ParseEventData(std::string_view data) {
    EventData event;
    if (data.empty()) return event;
    const std::optional<platform::Json> json = platform::ParseJson(data);
    if (!json || !json->is_object()) return event;
    event.code = JsonExtension::optInt(&*json, "code", 0);
    event.message = JsonExtension::optString(&*json, "msg", "");
    // Without a "revert" object the channel, unit and pool keep the defaults of EventData; with
    // one that lacks "pool", poolType becomes -1.
    if (const platform::Json* revert = JsonExtension::optJson(&*json, "revert")) {
        event.channel = JsonExtension::optString(revert, "channel", "");
        event.unit = JsonExtension::optString(revert, "unit", "");
        event.type = JsonExtension::optInt(revert, "unitType", -1);
        event.poolType = JsonExtension::optInt(revert, "pool", -1);
    }
    return event;
}

bool LoadEvents::OnMessage(std::string_view name, std::string_view arg) {
    LAdModule* module = LAdModule::Find(world());
    if (module == nullptr) return false;
    return Deliver(*module, name, arg);
}

// The result says whether the name is one of the six ad events, not whether a signal went out: an
// event that is logged and ignored still returns true.
bool LoadEvents::Deliver(LAdModule& module, std::string_view name, std::string_view data) {
    const bool load = name == "onLoadSuccess" || name == "onLoadFail";
    const bool play = name == "onPlaySuccess" || name == "onPlayFail";
    const bool show = name == "onStartShow";
    const bool close = name == "onClose";
    if (!load && !play && !show && !close) return false;
    const EventData event = ParseEventData(data);
    if (!AdTypeFromInt(event.poolType)) {
        module.log.logEAlways("ad event " + std::string(name) +
                              " names no pool, ignored: " + std::string(data));
        return true;
    }
    AdEventSignals& signals = module.events;
    const int position = module.play.getPos(event.channel, event.unit);
    if (load) {
        signals.LoadResultEvent.Emit(name == "onLoadSuccess", event);
    } else if (show) {
        signals.ShowEvent.Emit(position, event);
    } else if (close) {
        signals.CloseEvent.Emit(position, event);
    } else if (!module.play.TakeAwaitedResult(event)) {
        // Doubled or unasked-for results would count plays that never happened.
        module.log.logEAlways("ad event " + std::string(name) + " for " + event.channel + " " + event.unit +
                              " answers no show request, ignored");
    } else {
        // The check above has used up the awaited entry, so it must run once per play message and
        // for no other kind.
        signals.PlayResultEvent.Emit(name == "onPlaySuccess", position, event);
    }
    return true;
}

}  // namespace game
