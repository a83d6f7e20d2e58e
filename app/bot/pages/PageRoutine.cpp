/*
 * Allows two taps on the button, each followed by up to ten waiting calls, before it reports
 * Failed.
 */
#include "app/bot/pages/PageRoutine.h"

#include "app/bot/pages/PageSight.h"

namespace app::pages {

Move PageOpener::Open(engine::World& world, const engine::Component* button) {
    if (taps_ > 0 && waited_ < kWaitTicks) {
        ++waited_;
        return Move::Wait();
    }
    if (taps_ >= kTaps) return Move::Failed();
    const std::optional<engine::Vec2> at = Tappable(world, button);
    // Before the first tap an unreachable button means no work, not a failure.
    if (!at) return taps_ == 0 ? Move::Done() : Move::Failed();
    ++taps_;
    waited_ = 0;
    return Move::TapAt(*at);
}

}  // namespace app::pages
