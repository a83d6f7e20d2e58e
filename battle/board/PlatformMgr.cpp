/*
 * Runs the board of a battle scene: it gathers the cells, puts bought towers on the bench, merges
 * equal ones and passes board-wide calls on to the cells and their towers. InitPlatformMgr fills
 * the lists the other methods walk, so until it has run they find no cells. A merge lives as an
 * entry in merges_ from BeginMerge until FinishMerge, which its routine reaches after two waits or
 * ClearPlatforms forces early. Where several cells, or a cell and the gold, change together, the
 * writes go in unflushed and one commit at the end makes them durable.
 */
#include "battle/board/PlatformMgr.h"

#include <algorithm>
#include <string>

#include "battle/board/Platform.h"
#include "battle/board/ScenePlatforms.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerFactory.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "foundation/config/Constant.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"

namespace game {

namespace {
struct BoardSlot {
    PlatformMgr* board = nullptr;
};

// A missing tower equals nothing, not even another missing one, so two empty cells do not count as
// a pair.
bool Equal(const Tower* a, const Tower* b) {
    return a && b && a->tType == b->tType && a->Level() == b->Level();
}
}  // namespace

PlatformMgr::Events& PlatformMgr::Signals(engine::World& world) {
    return world.Slot<Events>();
}

PlatformMgr* PlatformMgr::Existing() {
    engine::World* world = CurrentWorld();
    return world ? world->Slot<BoardSlot>().board : nullptr;
}

void PlatformMgr::Load(engine::ComponentReader& reader) {
    mergePlatFrom = reader.Int("mergePlatFrom", mergePlatFrom);
    mergePlatTo = reader.Int("mergePlatTo", mergePlatTo);
    battlePlatTo = reader.Int("battlePlatTo", battlePlatTo);
}

void PlatformMgr::Awake() {
    world().Slot<BoardSlot>().board = this;
}

void PlatformMgr::OnDestroy() {
    BoardSlot& slot = world().Slot<BoardSlot>();
    // Another board may have taken the slot in its own Awake; clearing it without this test would
    // hide that board from Existing.
    if (slot.board == this) slot.board = nullptr;
    Singleton<PlatformMgr>::OnDestroy();
}

// ----- board -----

void PlatformMgr::InitPlatformMgr() {
    // A second call while a board is loaded takes the old one down first, so its merges land and
    // its towers leave before the lists are replaced.
    if (!allPlatforms.empty()) ClearPlatforms();
    ScenePlatforms* scene = world().FindObjectOfType<ScenePlatforms>();
    if (!scene) {
        platform::LogError("PlatformMgr: the loaded scenes have no ScenePlatforms; the board stays empty");
        return;
    }
    platformsIlde = scene->platformsIlde;
    platformsBattle = scene->platformsBattle;
    // A negative number in the scene leaves the board's current target as it is; 0 is a valid
    // platform index and does replace it.
    if (scene->mergePlatFrom >= 0) mergePlatFrom = scene->mergePlatFrom;
    if (scene->mergePlatTo >= 0) mergePlatTo = scene->mergePlatTo;
    if (scene->battlePlatTo >= 0) battlePlatTo = scene->battlePlatTo;
    // Bench cells come before battle cells; searches that stop at the first hit, such as the one
    // in DoBattleGuide, depend on this order.
    allPlatforms = platformsIlde;
    allPlatforms.insert(allPlatforms.end(), platformsBattle.begin(), platformsBattle.end());
    for (Platform* p : allPlatforms) p->Init();
}

void PlatformMgr::ClearPlatforms() {
    // A merge in flight lands first, so the store and the next board agree.
    while (!merges_.empty()) FinishMerge(merges_.front().id);
    // Has to happen while the cells are still listed and alive: it turns the highlight off and
    // drops the pointer, which would otherwise outlast the board.
    RaycastPlatform(nullptr);
    for (Platform* p : allPlatforms) p->Clear();
    allPlatforms.clear();
    platformsIlde.clear();
    platformsBattle.clear();
    if (EffectsManager* effects = EffectsManager::Instance(world())) effects->HideTowerRange();
}

void PlatformMgr::Forget(Platform& platform) {
    // Walks backwards so that erasing entry i moves only entries already visited. The merge is
    // dropped without landing: no level-up and no write, since one of its two cells is going away.
    for (size_t i = merges_.size(); i-- > 0;) {
        RunningMerge& m = merges_[i];
        if (m.from != &platform && m.target != &platform) continue;
        platform::LogWarning("PlatformMgr: platform " + std::to_string(platform.index) +
                             " went away during a merge; the board was not cleared first");
        if (m.routine) StopRoutine(m.routine);
        m.move.Kill();
        merges_.erase(merges_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (platformRaycast == &platform) platformRaycast = nullptr;
    std::erase(allPlatforms, &platform);
    std::erase(platformsIlde, &platform);
    std::erase(platformsBattle, &platform);
}

void PlatformMgr::Save() {
    for (Platform* p : allPlatforms) p->Save(false);
    world().store().Save();
}

Platform* PlatformMgr::FindPlatform(int index) const {
    for (Platform* p : allPlatforms)
        if (p->index == index) return p;
    return nullptr;
}

// ----- buying -----

TowerDrawBoard PlatformMgr::DrawBoard() const {
    TowerDrawBoard board;
    for (const Platform* p : allPlatforms) {
        if (p->State() == PlatformState::Locked) continue;
        ++board.cells;
        if (const Tower* t = p->RelativeTower()) board.towers.push_back({t->tType, t->Level()});
    }
    for (const RunningMerge& m : merges_)
        if (m.tower) board.towers.push_back({m.tower->tType, m.tower->Level()});
    return board;
}

TOWER_TYPE PlatformMgr::DrawTower() const {
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    return cards ? cards->GetRandomTower(DrawBoard()) : TowerDataManage::kFallbackTower;
}

bool PlatformMgr::BuyTower() {
    return BuyTower(DrawTower());
}

bool PlatformMgr::BuyTower(TOWER_TYPE type) {
    if (!PlaceOnBench(type)) return false;
    Save();
    return true;
}

// Takes the first empty cell in bench order and leaves the commit to the caller. A failed
// CreateTower ends the attempt at once: no further cell is tried and the full-bench effect stays
// off, because the bench was not full.
Platform* PlatformMgr::PlaceOnBench(TOWER_TYPE type) {
    for (Platform* p : platformsIlde) {
        if (p->State() != PlatformState::Empty) continue;
        if (!p->CreateTower(type)) return nullptr;
        p->Save(false);
        return p;
    }
    for (Platform* p : platformsIlde)
        if (p->State() != PlatformState::Locked) p->ShowFullEffect();
    PlayBoardSound(world(), "platformFull");
    return nullptr;
}

bool PlatformMgr::BuyTowerWithGold() {
    DataManager* data = DataManager::Instance(world());
    CurrencyDataManage* currencies = CurrencyDataManage::Instance(world());
    if (!data || !currencies) return false;
    const int price = data->GetBuyTowerGold();
    // The comparison is strict, so 100 coins pay a price of 100 while 99 do not. Testing before
    // placing means a short purse never puts a tower on the board.
    if (currencies->GetCount(CurrencyType::Coin) < static_cast<float>(price)) return false;
    Platform* placed = PlaceOnBench(DrawTower());
    if (!placed) return false;
    if (!currencies->ReduceData(CurrencyType::Coin, price)) {
        platform::LogError("BuyTowerWithGold: the price " + std::to_string(price) +
                           " could not be taken; the tower is taken back");
        // Undoes the placement in both places: Clear removes the tower but writes nothing, so the
        // Save after it is needed to overwrite the cell value PlaceOnBench stored.
        placed->Clear();
        placed->Save(false);
        return false;
    }
    // The cell and the gold are written before the one durable commit: a killed process
    // keeps both or neither.
    world().store().Save();
    // Emitted after the commit, so listeners see the tower placed and the gold already taken.
    Signals(world()).towerBought.Emit();
    return true;
}

// ----- drag helpers -----

void PlatformMgr::CanMerge(TOWER_TYPE type, int level) {
    for (Platform* p : allPlatforms)
        if (!p->Selected()) p->CanMerge(type, level);
}

void PlatformMgr::HideMerge() {
    for (Platform* p : allPlatforms) p->HideMerge();
}

// Keeps at most one cell highlighted through this path: the previous one is switched off before
// the new one is remembered. Passing the same cell again does not switch it off in between, and
// nullptr just clears the highlight.
void PlatformMgr::RaycastPlatform(Platform* platform) {
    if (platformRaycast && platformRaycast != platform) platformRaycast->SetRaycasted(false);
    platformRaycast = platform;
    if (platform) platform->SetRaycasted(true);
}

// ----- locks -----

void PlatformMgr::LockPlatform(const std::vector<int>& indices) {
    for (Platform* p : allPlatforms)
        if (std::find(indices.begin(), indices.end(), p->index) != indices.end())
            p->SetState(PlatformState::Locked);
}

void PlatformMgr::UnlockPlatform(int index) {
    // The state is derived from what stands on the cell, so unlocking a cell that holds a tower
    // does not offer it as empty to the next purchase.
    if (Platform* p = FindPlatform(index))
        p->SetState(p->RelativeTower() ? PlatformState::Filled : PlatformState::Empty);
}

int PlatformMgr::UnlockFirstLocked(const std::vector<Platform*>& list) {
    for (Platform* p : list) {
        if (p->State() != PlatformState::Locked) continue;
        p->SetState(PlatformState::Empty);
        return p->index;
    }
    return -1;
}

int PlatformMgr::UnlockBattlePlatform() {
    return UnlockFirstLocked(platformsBattle);
}
int PlatformMgr::UnlockIdlePlatform() {
    return UnlockFirstLocked(platformsIlde);
}

// ----- automatic merging -----

float PlatformMgr::AutoMergeSecondsLeft() const {
    const TimeItemManage* boosts = TimeItemManage::Instance(world());
    return boosts ? boosts->AutoMergeSecondsLeft() : 0;
}

// The duration passed in is ignored; the boost's own remaining time decides. A new callback is
// taken only when autoMergeTime has run out, so a call made with 30 seconds on record keeps the
// earlier callback and, if the routine runs, starts no second one.
void PlatformMgr::AutoMerge(int /*time*/, std::function<void(float)> callback) {
    if (autoMergeTime <= 0) autoMergeAction = std::move(callback);
    autoMergeTime = AutoMergeSecondsLeft();
    if (!autoMergeRunning) StartRoutine(AutoMergeRoutine());
}

engine::Routine PlatformMgr::AutoMergeRoutine() {
    autoMergeRunning = true;
    while (true) {
        // Read again each round, so time added to the boost prolongs the running loop. At zero the
        // callback gets a last call with that value before the loop ends.
        autoMergeTime = AutoMergeSecondsLeft();
        if (autoMergeTime <= 0) {
            if (autoMergeAction) autoMergeAction(autoMergeTime);
            autoMergeRunning = false;
            co_return;
        }
        co_await engine::Seconds(Constant::AUTOMERGE_INTERVAL);
        co_await engine::EndOfFrame();
        // The result is not needed: with no pair on the bench the loop simply tries again after
        // the next interval.
        AutoMergeOnce();
        if (autoMergeAction) autoMergeAction(AutoMergeSecondsLeft());
    }
}

// Looks at the bench only, and the earlier cell of the pair is the one that travels. With equal
// towers on the first and third cells and a different one between them, the first is carried onto
// the third. Selected cells are passed over so a tower being dragged is not taken away.
bool PlatformMgr::AutoMergeOnce() {
    for (Platform* a : platformsIlde) {
        if (a->Selected() || !a->RelativeTower()) continue;
        for (Platform* b : platformsIlde) {
            if (b == a || b->Selected() || !b->RelativeTower()) continue;
            if (!Equal(a->RelativeTower(), b->RelativeTower())) continue;
            a->MergeTo(*b);
            return true;
        }
    }
    return false;
}

void PlatformMgr::BeginMerge(Platform& from, Platform& target, Tower& tower) {
    const int id = nextMergeId_++;
    // The entry must exist before the routine starts, since MergeRoutine looks it up by id and
    // quits when it finds none. It is looked up again afterwards to store the routine's handle,
    // because a pointer into the vector may not survive changes to it.
    merges_.push_back({id, &from, &target, &tower, {}, 0});
    tower.MergeStart();
    const engine::TaskId routine = StartRoutine(MergeRoutine(id));
    if (RunningMerge* m = FindMerge(id)) m->routine = routine;
}

PlatformMgr::RunningMerge* PlatformMgr::FindMerge(int id) {
    for (RunningMerge& m : merges_)
        if (m.id == id) return &m;
    return nullptr;
}

engine::Routine PlatformMgr::MergeRoutine(int id) {
    RunningMerge* m = FindMerge(id);
    if (!m) co_return;
    co_await engine::Seconds(m->tower->MergeLength());
    // Other merges may have been added or removed during the wait, and this one may have been
    // finished early, so the old pointer is not reused. The whole carry takes MergeLength plus
    // kMergeMoveTime: 0.4 s of animation would give 0.9 s.
    m = FindMerge(id);
    if (!m) co_return;
    m->move = world()
                  .tweens()
                  .DOMove(m->tower->transform(), m->target->transform().position(), kMergeMoveTime)
                  .SetEase(engine::Ease::Linear);
    co_await engine::Seconds(kMergeMoveTime);
    FinishMerge(id, true);
}

void PlatformMgr::FinishMerge(int id, bool fromRoutine) {
    RunningMerge* found = FindMerge(id);
    if (!found) return;
    // Works on a copy and removes the entry first, so a repeated call with the same id returns at
    // the lookup and the tower goes back to its pool once.
    const RunningMerge m = *found;
    std::erase_if(merges_, [id](const RunningMerge& r) { return r.id == id; });
    // When the routine itself calls, it is about to end by itself and must not be stopped from
    // inside.
    if (!fromRoutine && m.routine) StopRoutine(m.routine);
    m.move.Kill(true);
    m.tower->ReturnToPool();
    // Cleared before the level-up: saves count a flagged merge as done, so a flag left standing
    // would count it on top of the level just gained.
    m.target->SetIncomingMerge(false);
    // Both cells land in the same commit: the source first, then the target's level-up flushes.
    m.from->Save(false);
    if (Tower* staying = m.target->RelativeTower()) {
        staying->LevelUp();
    } else {
        // With no tower left on the target there is nothing to level up, so the cell is deselected
        // and its own Save makes the commit that also covers the source cell.
        m.target->OnSelected(false);
        m.target->Save();
    }
}

// ----- guides -----

void PlatformMgr::DoMergeGuide() {
    Platform* from = FindPlatform(mergePlatFrom);
    Platform* to = FindPlatform(mergePlatTo);
    if (from && to) Signals(world()).mergeGuide.Emit(*from, *to);
}

void PlatformMgr::DoBattleGuide() {
    Platform* from = nullptr;
    for (Platform* p : allPlatforms) {
        if (p->RelativeTower()) {
            from = p;
            break;
        }
    }
    Platform* to = FindPlatform(battlePlatTo);
    if (from && to) Signals(world()).battleGuide.Emit(*from, *to);
}

// ----- passes over the towers -----

void PlatformMgr::DoubleAttack(bool on) {
    for (Platform* p : allPlatforms)
        if (Tower* t = p->RelativeTower()) t->DoubleAttack(on);
}

void PlatformMgr::CheckVIP() {
    for (Platform* p : allPlatforms)
        if (Tower* t = p->RelativeTower()) t->CheckVIP();
}

void PlatformMgr::ResetLevelAndStar() {
    for (Platform* p : allPlatforms)
        if (Tower* t = p->RelativeTower()) t->ResetLevelAndStar();
}

void PlatformMgr::SetAimPoint(engine::Vec3 point) {
    // Bench towers get no aim point; only those on battle platforms do.
    for (Platform* p : platformsBattle)
        if (Tower* t = p->RelativeTower()) t->SetAimPoint(point);
}

void PlatformMgr::ChangeTower(TOWER_TYPE before, TOWER_TYPE after) {
    std::string line = "切换炮塔 ";
    for (Platform* p : allPlatforms) {
        Tower* t = p->RelativeTower();
        if (!t) {
            line += "[" + std::to_string(p->index) + " null]";
        } else if (t->tType == before) {
            p->ChangeTower(after);
            line += "[" + std::to_string(p->index) + "]";
        } else {
            // Marks a tower of another type, which stays unchanged; the line is a trace of what
            // each cell held during the replacement.
            line += "[" + std::string(EnumName(t->tType)) + " Wrong]";
        }
    }
    platform::LogDebug(line);
}

// ----- enemy-death event -----

void PlatformMgr::RegistTower(const void* owner, EnemyListener listener) {
    onEnemyDie_.emplace_back(owner, std::move(listener));
}

void PlatformMgr::RemoveTower(const void* owner) {
    // Drops only the first entry of that owner, so an owner registered twice needs two calls; an
    // unknown owner changes nothing.
    auto it = std::find_if(onEnemyDie_.begin(), onEnemyDie_.end(),
                           [owner](const auto& e) { return e.first == owner; });
    if (it != onEnemyDie_.end()) onEnemyDie_.erase(it);
}

void PlatformMgr::EnemyDie(EnemyBase* enemy) {
    // By index: a listener may remove itself (or another) while the event runs.
    for (size_t i = 0; i < onEnemyDie_.size(); ++i) {
        // Copied because a listener that removes itself would otherwise destroy the function while
        // it is still executing.
        const EnemyListener listener = onEnemyDie_[i].second;
        if (listener) listener(enemy);
    }
}

// ----- towers -----

Tower* PlatformMgr::GenerateTower(TOWER_TYPE type, int level, int star) {
    return TowerFactory::GenerateTower(type, level, star);
}

}  // namespace game
