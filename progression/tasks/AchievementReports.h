#pragma once
// Routes the game's events to the daily tasks and achievements that count them: kills,
// boss kills, bought towers, merges, won levels and finished chapters.

namespace engine {
class World;
}

namespace game {

// Call before DataManager is resolved; the events of `world` then feed both counters.
void WireProgressReports(engine::World& world);

// The report of a won level (daily task and achievement FinishMission).
void ReportFinishedMission();
// The report of a bought tower (daily task and achievement BuyTower).
void ReportTowerBought();
// A merge raised a tower to `level`.
void ReportMerge(int level);

}  // namespace game
