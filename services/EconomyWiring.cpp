/*
 * Connects the daily, boost, services, activity, box and progress parts to a world by running each
 * one's own wiring function once, and hands component registration on to the services layer.
 */
#include "services/EconomyWiring.h"

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Log.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/tasks/AchievementReports.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "progression/tasks/DailyTaskManage.h"
#include "services/SDKManager.h"

namespace game {

namespace {

// Kept in a world slot, so each world has its own flag and wiring one leaves another unwired.
struct Wired {
    bool done = false;
};

}  // namespace

void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    RegisterServicesComponents(registry);
}

void WireEconomy(engine::World& world) {
    Wired& wired = world.Slot<Wired>();
    if (wired.done) return;
    // Set before the calls below, so a nested call for the same world returns at once instead of
    // wiring twice.
    wired.done = true;
    if (CurrentWorld() != &world)
        platform::LogError("WireEconomy: the world is not current; hooks go to the current one");
    DailyAwardSystem::Wire(world);
    TimeItemManage::Wire(world);
    DailyTaskManage::Wire(world);
    SDKManager::Wire(world);
    ActivityDataManager::Wire(world);
    BoxDataManager::Wire(world);
    WireProgressReports(world);
}

}  // namespace game
