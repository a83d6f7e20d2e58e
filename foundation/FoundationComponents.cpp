/*
 * Binds each foundation component class to the string the registry knows it by; scene data refers
 * to those strings, so a renamed class must keep its old one.
 */
#include "foundation/FoundationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "foundation/AutoDestroy.h"
#include "foundation/Delay.h"
#include "foundation/Language.h"
#include "foundation/Pool.h"
#include "foundation/TimeManager.h"

namespace game {

void RegisterFoundationComponents(engine::ComponentRegistry& registry) {
    registry.Register<PoolObject>("PoolObject");
    registry.Register<AutoDestroy>("AutoDestroy");
    registry.Register<Delay>("Delay");
    registry.Register<UIText>("UIText");
    registry.Register<TimeManager>("TimeManager");
}

}  // namespace game
