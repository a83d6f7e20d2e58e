/*
 * Draws a sliding window of four levels around the current one and places the boss-challenge
 * button on it. Init creates the items, and Refresh moves the window when the level changes: it
 * reuses or creates items, drops those outside and slides the rest to their slots. BossRefresh
 * comes after Refresh, because it reads levelPosList and needs the items in place. Position and
 * visibility of the button are separate: BossRefresh hangs it on an item, while
 * ShowBossChallengeBtn decides whether it is seen. BossChallengeSignal turns the enabling and
 * disabling of its object into calls of the latter.
 */
#include "ui/main/LevelBarControl.h"

#include <algorithm>
#include <string>

#include "battle/flow/BattleScene.h"
#include "battle/flow/FightingManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"

namespace game {

namespace {

// Every fifth level: 5, 10, 15. The test for above 0 is needed because 0 % 5 and -5 % 5 are 0 too,
// and the window holds such values near the start.
constexpr bool IsBossLevel(int level) {
    return level > 0 && level % 5 == 0;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Without a checkpoint manager the level counts as 0, which is drawn as an empty slot.
int CurrentLevel() {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance();
    return cp ? cp->CurLevel : 0;
}

int PassedLevel() {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance();
    return cp ? cp->PassLevel : 0;
}

// Interface objects move by their anchored position; objects without a RectTransform fall back to
// the local position with z set to 0. Anchored reads back the same way, so a tween can use the two
// as a pair.
void SetAnchored(engine::Transform& t, engine::Vec2 pos) {
    if (auto* rt = t.gameObject().GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(pos);
    else
        t.SetLocalPosition({pos.x, pos.y, 0});
}

engine::Vec2 Anchored(const engine::Transform& t) {
    if (auto* rt = t.gameObject().GetComponent<engine::RectTransform>()) return rt->anchoredPosition();
    return {t.localPosition().x, t.localPosition().y};
}

}  // namespace

// Levels of 0 or less are window slots before the first level: the item stays active, but its
// backgrounds and label are hidden. At level 1 the slots hold -1, 0, 1 and 2, so two of them are
// blank.
void LevelBarItem::SetLevel(int level) {
    curLevel = level;
    gameObject().SetName("LevelBarItem" + std::to_string(level));
    const bool shown = level > 0;
    SetActive(bossBgImg, shown && IsBossLevel(level));
    SetActive(normalImg, shown && !IsBossLevel(level));
    if (levelTxt) {
        levelTxt->SetText(level < 0 ? std::string() : std::to_string(level));
        levelTxt->gameObject().SetActive(shown);
    }
    // An unreached level cannot be highlighted. For reached levels the highlights are left alone
    // here; DoRefresh settles them.
    if (level > PassedLevel()) {
        SetActive(curImg, false);
        SetActive(bossCurImg, false);
    }
}

void LevelBarItem::DoRefresh(int current, int /*passed*/) {
    const bool isCurrent = curLevel == current;
    const bool boss = IsBossLevel(curLevel);
    // The number of a current boss level is moved down by 60. This runs before the return for
    // empty slots, so a label that was shifted earlier is put back in any case.
    if (levelTxt)
        SetAnchored(levelTxt->transform(), isCurrent && boss ? engine::Vec2{0, -60} : engine::Vec2{0, 0});
    if (curLevel <= 0) return;
    if (isCurrent) {
        SetActive(curImg, !boss);
        SetActive(bossCurImg, boss);
    } else {
        SetActive(curImg, false);
        SetActive(bossCurImg, false);
    }
    // A boss level already beaten is drawn like any passed level.
    if (curLevel < current) {
        // With current level 7, item 5 swaps its boss background for the normal marker. SetLevel
        // brings the boss look back when an item is given another boss level.
        SetActive(bossBgImg, false);
        SetActive(normalImg, true);
    }
}

void LevelBarItem::Load(engine::ComponentReader& reader) {
    reader.ObjectRef("bossBgImg", bossBgImg);
    reader.ObjectRef("normalImg", normalImg);
    reader.ObjectRef("curImg", curImg);
    reader.ObjectRef("bossCurImg", bossCurImg);
    reader.ComponentRef<engine::Text>("levelTxt", levelTxt);
    curLevel = reader.Int("curLevel", curLevel);
}

// Tries the named template first and barItemPre second. The new item is added to itemList, which
// Refresh searches and cleans up; on failure the result is nullptr and nothing is added.
LevelBarItem* LevelBarControl::CreateItem(int level) {
    engine::GameObject* object = nullptr;
    if (world().resources().Exists(kItemTemplate))
        object = world().resources().Instantiate(kItemTemplate, barItemsTran);
    if (object == nullptr && barItemPre) object = world().resources().Instantiate(*barItemPre, barItemsTran);
    if (object == nullptr) {
        platform::LogError("LevelBarControl: no level bar item template");
        return nullptr;
    }
    object->SetActive(true);
    auto* item = object->GetComponent<LevelBarItem>();
    if (item == nullptr) {
        platform::LogError("LevelBarControl: the item template has no LevelBarItem");
        // The copy is useless without its component and is not in itemList yet, so it has to be
        // destroyed here.
        world().Destroy(*object);
        return nullptr;
    }
    item->SetLevel(level);
    itemList.push_back(item);
    return item;
}

LevelBarItem* LevelBarControl::ItemShowing(int level) const {
    for (LevelBarItem* item : itemList)
        if (item->curLevel == level && item->gameObject().activeSelf()) return item;
    return nullptr;
}

// Slot s shows level + s - 2: at level 7 the slots hold 5, 6, 7 and 8. oldLevel stays untouched,
// so the first Refresh still runs and sets the highlights. A second call would add four more
// items.
void LevelBarControl::Init() {
    const int level = CurrentLevel();
    for (int slot = ShowNum - 1; slot >= 0; --slot) {
        levelPosList[static_cast<std::size_t>(slot)] = level + slot - 2;
        if (LevelBarItem* item = CreateItem(level + slot - 2))
            SetAnchored(item->transform(), posList[static_cast<std::size_t>(slot)]);
    }
}

// Moves the button back to its holder and forgets the item. Refresh does this before destroying
// the item, so the button is not a child of an object that is going away.
void LevelBarControl::ParkBossButton() {
    if (bossBtn == nullptr || bossPos == nullptr) return;
    bossBtn->transform().SetParent(bossPos, false);
    SetAnchored(bossBtn->transform(), {0, 0});
    bossItem = nullptr;
}

// Does nothing while the level is unchanged, so it may be called often. Going from 7 to 8, the
// items for 6, 7 and 8 are found, 9 is taken from a switched-off spare or created, and 5 is
// destroyed.
void LevelBarControl::Refresh() {
    const int level = CurrentLevel();
    if (level < 0 || level == oldLevel) return;
    std::array<LevelBarItem*, ShowNum> slots{};
    for (int slot = 0; slot < ShowNum; ++slot) {
        const int want = level + slot - 2;
        levelPosList[static_cast<std::size_t>(slot)] = want;
        LevelBarItem* item = ItemShowing(want);
        if (item == nullptr) {
            for (LevelBarItem* spare : itemList) {
                if (spare->gameObject().activeSelf()) continue;
                spare->gameObject().SetActive(true);
                spare->SetLevel(want);
                item = spare;
                break;
            }
        }
        if (item == nullptr) {
            item = CreateItem(want);
            // A new item starts at its slot; reused ones slide there.
            if (item) SetAnchored(item->transform(), posList[static_cast<std::size_t>(slot)]);
        }
        slots[static_cast<std::size_t>(slot)] = item;
    }
    // Runs after the slots are filled: a spare has its new level by then and lies inside the
    // window, so no item held in `slots` is destroyed.
    for (auto it = itemList.begin(); it != itemList.end();) {
        LevelBarItem* item = *it;
        if (item->curLevel >= level - 2 && item->curLevel <= level + 1) {
            ++it;
            continue;
        }
        if (bossItem == item) ParkBossButton();
        world().Destroy(item->gameObject());
        it = itemList.erase(it);
    }
    for (int slot = 0; slot < ShowNum; ++slot) {
        LevelBarItem* item = slots[static_cast<std::size_t>(slot)];
        if (item == nullptr) continue;
        engine::Transform* t = &item->transform();
        const engine::Vec2 to = posList[static_cast<std::size_t>(slot)];
        // Tweens are filed under the item's object id. Stopping the old one first keeps two slides
        // from pulling the same item when levels change within half a second.
        world().tweens().Kill(item->gameObject().id());
        world().tweens().To([t] { return Anchored(*t); }, [t](engine::Vec2 v) { SetAnchored(*t, v); }, to,
                            kMoveSeconds, item->gameObject().id());
    }
    const int passed = PassedLevel();
    for (LevelBarItem* item : itemList) item->DoRefresh(level, passed);
    oldLevel = level;
    if (boosBtnTxt) boosBtnTxt->SetTransText("DoBoss");
    // Hidden after each level change until ShowBossChallengeBtn(true) finds its conditions met.
    if (bossBtn) bossBtn->gameObject().SetActive(false);
}

// Looks for a boss level equal to PassLevel in slots 1 to 3. With 10 reached and 9 current, the
// window is 7 to 10 and the button hangs on slot 3. If there is no match, the button stays where
// it was.
void LevelBarControl::BossRefresh() {
    if (bossBtn == nullptr) return;
    const int passed = PassedLevel();
    for (int slot = 1; slot < ShowNum; ++slot) {
        const int level = levelPosList[static_cast<std::size_t>(slot)];
        if (!IsBossLevel(level) || level != passed) continue;
        LevelBarItem* item = ItemShowing(level);
        if (item == nullptr) return;
        bossItem = item;
        bossBtn->transform().SetParent(&item->transform(), false);
        // Hung below its badge, under the top bar: on the badge it hid the level numbers.
        SetAnchored(bossBtn->transform(), kBossButtonOffset);
        bossBtn->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        return;
    }
}

void LevelBarControl::ShowBossChallengeBtn(bool canShow) {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    if (cp == nullptr || cp->nowLevelTpye != LEVEL_TYPE::Normal || bossBtn == nullptr) return;
    if (boosBtnTxt) boosBtnTxt->SetTransText("DoBoss");
    bossBtn->gameObject().SetActive(false);
    const int passed = cp->PassLevel;
    const int level = cp->CurLevel;
    // The button is for a player who has reached a boss level but is playing below it: reached 10
    // with current 9 passes, current 10 does not. It was hidden above, so leaving here keeps it
    // hidden.
    if (passed % 5 != 0 || level <= 0 || level >= passed) return;
    const DataManager* data = DataManager::Instance(world());
    if (data && data->IsBossTeach) {
        // The arrow points up at the button wherever the button hangs.
        if (bossTeachObj && bossItem) {
            // The arrow shares the boss item as parent with the button, so both offsets start from
            // the same point: -107 - 62 puts it at y -169.
            bossTeachObj->transform().SetParent(&bossItem->transform(), false);
            SetAnchored(bossTeachObj->transform(),
                        {kBossButtonOffset.x, kBossButtonOffset.y - kBossTeachBelow});
        }
        SetActive(bossTeachObj, true);
    }
    bossBtn->gameObject().SetActive(canShow);
}

void LevelBarControl::ClickBoss() {
    engine::World& w = world();
    if (DataManager* data = DataManager::Instance(w); data && data->IsBossTeach) {
        SetActive(bossTeachObj, false);
        data->SetBossTeachOver();
    }
    if (bossBtn) bossBtn->gameObject().SetActive(false);
    // With a fighting manager the whole switch is its job. Otherwise the steps are made here in
    // order: leave the running level, level up, then start the game through the hook if one is
    // set.
    if (FightingManager* flow = FightingManager::FindInstance(w)) {
        flow->DoBossFight();
    } else {
        if (BattleScene* battle = BattleScene::FindInstance(w)) battle->LevelExit();
        if (PlayerDataManage* player = PlayerDataManage::Instance(w)) player->LevelUp(true);
        if (UiHooks& uh = UiHooks::Of(w); uh.startGame) uh.startGame();
    }
    BossRefresh();
    w.store().SetInt(CheckPointDataManager::isFailed, 0);
}

void LevelBarControl::CheckOverPercent() {
    CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    if (cp == nullptr) return;
    // The percentage is recomputed on each call, and Update calls this every frame; the text is
    // translated and set only when the value differs from the last one shown. shownPercent_ starts
    // at -1, so a first value of 0 is still written.
    const int percent = cp->RefreshOverWorldPeoplePercent();
    if (percent == shownPercent_ || mapOverText == nullptr) return;
    shownPercent_ = percent;
    std::string text;
    // If the translated text cannot take the argument, the bare number is shown, such as "37%".
    if (!FormatWithArgument(ui_hooks::Translate(world(), "MapOver"), std::to_string(percent), text))
        text = std::to_string(percent) + "%";
    mapOverText->SetText(text);
}

void LevelBarControl::Update() {
    CheckOverPercent();
}

void LevelBarControl::Load(engine::ComponentReader& reader) {
    reader.TransformRef("barItemsTran", barItemsTran);
    reader.ObjectRef("barItemPre", barItemPre);
    const std::vector<float> pos = reader.FloatList("posList");
    if (!pos.empty() && pos.size() != 2 * ShowNum)
        reader.Error("posList", "expected four [x, y] slot positions, flattened");
    // i / 2 is the slot: values 6 and 7 become x and y of slot 3. A list of the wrong length is
    // reported, yet the complete pairs that fit are still used and the other slots keep their
    // positions.
    for (std::size_t i = 0; i + 1 < pos.size() && i / 2 < ShowNum; i += 2)
        posList[i / 2] = {pos[i], pos[i + 1]};
    reader.ComponentRef<engine::Text>("mapOverText", mapOverText);
    reader.TransformRef("bossPos", bossPos);
    reader.ComponentRef<engine::Button>("bossBtn", bossBtn);
    reader.ComponentRef<UIText>("boosBtnTxt", boosBtnTxt);
    reader.ObjectRef("bossTeachObj", bossTeachObj);
}

void BossChallengeSignal::OnEnable() {
    if (levelBar) levelBar->ShowBossChallengeBtn(true);
}

void BossChallengeSignal::OnDisable() {
    if (levelBar) levelBar->ShowBossChallengeBtn(false);
}

void BossChallengeSignal::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<LevelBarControl>("levelBar", levelBar);
}

}  // namespace game
