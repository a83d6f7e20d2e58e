#include "foundation/AutoDestroy.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void AutoDestroy::OnEnable() {
    realBeginTime = world().time().unscaledTime;
    // Switching off cancels the timed action, so each switch-on counts afresh.
    if (!unTimescale) Invoke(t, [this] { gameObject().SetActive(false); });
}

void AutoDestroy::Update() {
    if (unTimescale && world().time().unscaledTime - realBeginTime > static_cast<double>(t))
        gameObject().SetActive(false);
}

void AutoDestroy::Load(engine::ComponentReader& reader) {
    t = reader.Float("t", t);
    unTimescale = reader.Bool("unTimescale", unTimescale);
}

}  // namespace game
