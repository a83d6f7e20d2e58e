/*
 * Drives the game between levels. StartGame first brings the platform locks up to date, then reads
 * the player's level and mode and starts the level through the pages' pop-up, or directly without
 * pages. The lock state lives in isFirst, isNeedLock and the two lists, which carry over from one
 * UnlockPlatform pass to the next. Offline gold hangs on one stored time, written when the game
 * pauses or quits and used up on the next start or resume.
 */
#include "battle/flow/FightingManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/board/ScenePlatforms.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/flow/BattlePages.h"
#include "battle/flow/BattleScene.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace {

// Drops the first three entries, which never need a lock: {4, 5, 6, 7} becomes {7}, and a list of
// three or fewer becomes empty.
std::vector<int> WithoutAlwaysOpen(std::vector<int> list) {
    const auto drop = std::min<std::size_t>(list.size(), FightingManager::kOpenBattlePlatforms);
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(drop));
    return list;
}

void AddOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Moves `value` from `from` to `to` when `from` holds it.
void MoveIfHeld(std::vector<int>& from, std::vector<int>& to, int value) {
    // Values no longer held are ignored, which lets UnlockPlatform repeat the same range on each
    // pass and collect just the newly opened platforms.
    auto it = std::find(from.begin(), from.end(), value);
    if (it == from.end()) return;
    from.erase(it);
    to.push_back(value);
}

}  // namespace

void FightingManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    // The list is cut once here; from now on levelPosID holds only platforms that have to be
    // earned, and cutting it again would leave earnable platforms without a lock.
    levelPosID = WithoutAlwaysOpen(std::move(levelPosID));
    LoadAndSetOfflineTime();
}

void FightingManager::OnApplicationPause(bool paused) {
    if (paused)
        SaveOfflineTime();
    else
        LoadAndSetOfflineTime();
}

void FightingManager::OnApplicationQuit() {
    SaveOfflineTime();
}

void FightingManager::Load(engine::ComponentReader& reader) {
    if (reader.Has("levelPosID")) levelPosID = reader.IntList("levelPosID");
    if (reader.Has("idlePosIDArr")) idlePosIDArr = reader.IntList("idlePosIDArr");
}

// ----- levels -----

void FightingManager::StartGame() {
    engine::World& w = world();
    // Done before the tutorial check below, so the board has its locks even when the level itself
    // is not started here.
    UnlockPlatform();

    PlayerDataManage* player = PlayerDataManage::Instance(w);
    int level = player ? player->Level() : 1;
    // The tutorial starts level 1 itself once its board steps are done; without the
    // tutorial nothing else would, so the level starts here then.
    if (DataManager* data = DataManager::Instance(w);
        data && !data->isNotTeach && data->CurStep <= TeachStep::DoMove && level == 1)
        return;

    RefreshMainPage();
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(w);
    const LEVEL_TYPE mode = checkpoints ? checkpoints->nowLevelTpye : LEVEL_TYPE::Normal;
    if (mode == LEVEL_TYPE::Coin && level > kCoinTopLevel) level = kCoinTopLevel;

    // Captures the world rather than this object or the scene, because a pop-up may run it later;
    // the scene is looked up at that moment.
    std::function<void()> start = [wp = &w, mode, level] {
        if (BattleScene* scene = BattleScene::Instance(*wp)) scene->LevelStart(mode, level);
    };
    // Levels 5, 10, 15 and so on are boss levels. The coin cap is applied first, so a coin run at
    // player level 23 is played as level 5 and counts as a boss level.
    const bool boss = level % kBossEvery == 0;
    if (IBattlePages* pages = IBattlePages::Of(w))
        pages->ShowLevelPop(boss, std::move(start));
    else
        start();
}

void FightingManager::RefreshMainPage() {
    if (IBattlePages* pages = IBattlePages::Of(world())) pages->RefreshMainPage();
}

// The order matters: the running level is cleared away first, and the level-up comes before
// StartGame, which reads the player's level afresh.
void FightingManager::DoBossFight() {
    engine::World& w = world();
    if (BattleScene* scene = BattleScene::Instance(w)) scene->LevelExit();
    if (PlayerDataManage* player = PlayerDataManage::Instance(w)) player->LevelUp(true);
    StartGame();
}

void FightingManager::PauseGame() {
    engine::World& w = world();
    // Stopping the clock is not enough on its own, since BattleScene::Paused answers from the
    // scene's flag once a scene exists; ContinueGame has to undo both.
    w.SetTimeScale(0);
    if (BattleScene* scene = BattleScene::Instance(w)) scene->PauseGame(true);
    if (GameAudioManager* audio = GameAudioManager::Instance(w)) audio->StopAllSound();
}

void FightingManager::ContinueGame() {
    engine::World& w = world();
    w.SetTimeScale(1);
    if (BattleScene* scene = BattleScene::Instance(w)) scene->PauseGame(false);
    if (GameAudioManager* audio = GameAudioManager::Instance(w)) audio->PlayAllSound();
}

// ----- platform locks -----

bool FightingManager::ReserveAllOpen(int toolLevel, int maxLevel, std::size_t reserveCount) {
    // A tool at level t opens t - 1 reserve platforms, so four of them need level 5. A tool at its
    // top level counts as done even with fewer; a top of 0 or below means there is none.
    if (toolLevel - 1 >= static_cast<int>(reserveCount)) return true;
    return maxLevel > 0 && toolLevel >= maxLevel;
}

// The board's battle list is full, so it is cut like the one in Awake. An empty board list keeps
// the current one, and an index in both lists is locked once.
void FightingManager::PrepareSceneLocks() {
    if (const ScenePlatforms* board = world().FindObjectOfType<ScenePlatforms>()) {
        if (!board->levelPosID.empty()) levelPosID = WithoutAlwaysOpen(board->levelPosID);
        if (!board->idlePosIDArr.empty()) idlePosIDArr = board->idlePosIDArr;
    }
    locklist.clear();
    unlockList.clear();
    for (int index : levelPosID) AddOnce(locklist, index);
    for (int index : idlePosIDArr) AddOnce(locklist, index);
}

void FightingManager::UnlockPlatform() {
    if (!isNeedLock) return;
    engine::World& w = world();
    if (isFirst) PrepareSceneLocks();

    const ToolCardDataManage* tools = ToolCardDataManage::Instance(w);
    const ToolCardAttr* slot = tools ? tools->GetData(ToolCardType::SlotPosTool) : nullptr;
    const int t = slot ? slot->Level() : 1;
    const int m = slot && slot->cfg ? slot->cfg->maxLevel : ToolCardAttr::kNoMaxLevel;
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(w);
    // One platform for every five levels: PassLevel 11 gives (11 - 1) / 5 = 2, opening the first
    // two entries of levelPosID, while 5 still gives 0.
    const int p = std::max(0, ((checkpoints ? checkpoints->PassLevel : 1) - 1) / kLevelsPerPlatform);

    const bool battleAllOpen = p >= static_cast<int>(levelPosID.size());
    const bool reserveAllOpen = ReserveAllOpen(t, m, idlePosIDArr.size());
    // With everything open on the first pass the board needs no lock call, and later passes return
    // at the top until MarkFirstAndNeedLock.
    if (battleAllOpen && isFirst && reserveAllOpen) {
        isNeedLock = false;
        return;
    }

    for (int i = 0; i < std::min(p, static_cast<int>(levelPosID.size())); ++i)
        MoveIfHeld(locklist, unlockList, levelPosID[static_cast<std::size_t>(i)]);
    // A tool without a top level (0 or below in the table) opens by its level alone.
    if (m <= 0 || m >= t)
        for (int i = 0; i < std::min(t - 1, static_cast<int>(idlePosIDArr.size())); ++i)
            MoveIfHeld(locklist, unlockList, idlePosIDArr[static_cast<std::size_t>(i)]);

    if (BattleScene* scene = BattleScene::Instance(w)) {
        // The first pass sends the board what is still closed after the moves above; later passes
        // send only what has opened since.
        if (isFirst) {
            scene->LockPlatform(locklist);
        } else {
            for (int index : unlockList) scene->UnlockPlatform(index);
        }
    }
    // Emptied so the next pass does not unlock the same platforms again.
    unlockList.clear();
    if (battleAllOpen && reserveAllOpen) isNeedLock = false;
    isFirst = false;
}

// ----- offline gold -----

void FightingManager::SaveOfflineTime() {
    world().store().SetString(DataRecoderKey::OfflineTime_Key, world().clock().Now().ToString());
}

void FightingManager::LoadAndSetOfflineTime() {
    engine::World& w = world();
    platform::KeyValueStore& store = w.store();
    if (!store.HasKey(DataRecoderKey::OfflineTime_Key)) return;
    const std::string text = store.GetString(DataRecoderKey::OfflineTime_Key);
    const std::optional<platform::DateTime> away = platform::DateTime::Parse(text);
    // The minimum date marks an absence that is already settled. It is stored in place of the real
    // time, so a second load without a save in between pays nothing.
    const std::string zero = platform::DateTime::MinValue().ToString();
    if (!away) {
        // A damaged time pays nothing; it is replaced so the fault is reported once.
        platform::LogError("OfflineTime_Key: the stored time \"" + text +
                           "\" is no date-time; no offline gold is paid");
        store.SetString(DataRecoderKey::OfflineTime_Key, zero);
        offlineGlodNum = 0;
        return;
    }
    if (*away == platform::DateTime::MinValue()) return;

    // A clock that was set back gives a negative span, which falls under the minimum and pays
    // nothing.
    const std::int64_t seconds = w.clock().Now().TotalSeconds() - away->TotalSeconds();
    // Settled before the length is checked, so a short absence is used up too and does not add to
    // the next one.
    store.SetString(DataRecoderKey::OfflineTime_Key, zero);
    if (seconds < kOfflineMinSeconds) {
        offlineGlodNum = 0;
        return;
    }
    const ToolCardDataManage* tools = ToolCardDataManage::Instance(w);
    const ToolCardAttr* levelTool = tools ? tools->GetData(ToolCardType::LevelUpTool) : nullptr;
    const int towerLevel = levelTool ? levelTool->Level() : 1;
    // One coin per minute and tool level, capped at 720 minutes: 45 minutes at level 3 pay 135,
    // while 13 hours count as 720 minutes and pay 2160. The fraction is dropped, so 700 seconds at
    // level 1 pay 11.
    const double minutes = std::min(static_cast<double>(seconds) / 60.0, kOfflineMaxMinutes);
    offlineGlodNum = static_cast<int>(std::floor(minutes * towerLevel));
    if (offlineGlodNum <= 0) return;
    if (DataManager* data = DataManager::Instance(w))
        data->CollectData(ToInt(CurrencyType::Coin), offlineGlodNum);
}

}  // namespace game
