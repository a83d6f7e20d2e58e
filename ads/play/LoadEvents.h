#pragma once
// The device side's ad events: the pure parser of one event text, the signals the module's
// parts listen to, and the receiver component on "__dynamic_event__" that turns messages
// into those signals.

#include <string>
#include <string_view>

#include "ads/core/AdSignal.h"
#include "ads/core/AdTypes.h"
#include "engine/core/Component.h"

namespace game {

class LAdModule;

// {"code", "msg", "revert": {"channel", "unit", "unitType", "pool"}}; anything else gives
// code 0 and nothing more.
[[nodiscard]] EventData ParseEventData(std::string_view data);

struct AdEventSignals {
    AdSignal<bool, const EventData&> LoadResultEvent;
    AdSignal<int, const EventData&> ShowEvent;
    AdSignal<int, const EventData&> CloseEvent;
    AdSignal<bool, int, const EventData&> PlayResultEvent;
};

class LoadEvents final : public engine::Component {
  public:
    static constexpr std::string_view kObjectName = "__dynamic_event__";

    // onLoadSuccess, onLoadFail, onStartShow, onClose, onPlaySuccess, onPlayFail.
    bool OnMessage(std::string_view name, std::string_view arg) override;
    // The same without a scene object (the module's own entry).
    static bool Deliver(LAdModule& module, std::string_view name, std::string_view data);
};

}  // namespace game
