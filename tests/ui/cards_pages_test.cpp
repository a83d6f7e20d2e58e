// The hero page through the input layer: tabs that unlock with the level, equipping a card and
// the board's towers changing when the page closes, raising a star, the tool and skill tabs.
#include <gtest/gtest.h>

#include <string>

#include "battle/towers/Tower.h"
#include "battle/towers/TowerStats.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "tests/ui/cards_fixture.h"
#include "ui/cards/CardItem.h"
#include "ui/cards/LevelToolPop.h"
#include "ui/cards/ModelShow.h"
#include "ui/cards/SkillPage.h"
#include "ui/cards/TowerInfoPop.h"
#include "ui/cards/TowerPage.h"
#include "ui/cards/TurretPage.h"

namespace {

using namespace cards_test;
using game::Platform;
using game::TOWER_TYPE;

// The number is also the tail of the card's store key: SetCard with 4096 writes
// "TOWER_DATA_KEY4096". Both cards are Hunters, which is what lets equipping one take the place of
// the other.
constexpr int kHuoQiangShou = 4096;  // Hunter, quality 0
constexpr int kXiaoHei = 4097;       // Hunter, quality 1

// Starts from the main page's button, so that button must be reachable when this is called. The 30
// frames Tap adds after the release give the page time to open before its visibility is checked.
game::TurretPage& OpenHeroes(CardsWorld& g) {
    g.Tap(*g.main->turretBtn);
    game::TurretPage* page = g.ui().GetPage<game::TurretPage>();
    EXPECT_TRUE(page->IsVisible());
    return *page;
}

// A cell may have no card bound yet, so towerAttr is tested before its id. Returns nullptr when no
// cell shows the id; callers that dereference the result rely on the card being listed.
game::TowerCardItem* Cell(game::TurretPage& page, int id) {
    for (game::TowerCardItem* cell : page.towerPage->towerItems)
        if (cell->towerAttr && cell->towerAttr->id == id) return cell;
    return nullptr;
}

// A missing cell is recorded as a failure and the tap skipped. The checks are EXPECT because
// gtest's ASSERT macros return without a value and cannot be used in a function that returns one.
game::TowerInfoPop& OpenCard(CardsWorld& g, game::TurretPage& page, int id) {
    game::TowerCardItem* cell = Cell(page, id);
    EXPECT_NE(cell, nullptr);
    if (cell) g.Tap(*cell);
    game::TowerInfoPop* pop = g.ui().GetPage<game::TowerInfoPop>();
    EXPECT_TRUE(pop->IsVisible());
    return *pop;
}

// Three worlds run one after another over a store the test owns. The inner blocks end a world
// before the level in the store changes, so each new world starts from the changed level and
// whatever the earlier ones saved.
TEST(HeroPageTabs, TheLevelFiftyTabsOpenAtFiftyOneAndStayOpen) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(50);
    {
        CardsWorld g(store.get());
        game::TurretPage& page = OpenHeroes(g);
        EXPECT_FALSE(page.TabUnlocked(1));
        EXPECT_FALSE(page.TabUnlocked(4));
        g.Tap(*page.tabButtons[1]);
        EXPECT_EQ(page.nowIndex, 0);
        // The key's number is one below the tab's index: tab 1 is saved under 0 and tab 4 under 3.
        // The default of -1 tells a stored "locked" (0) from a key that was never written.
        EXPECT_EQ(store->GetInt("turretPageButtonIsUnLock0", -1), 0);
        EXPECT_EQ(page.technologyText->TransText(), "Unlocks at level 50");
    }
    // The current level alone moves to 51; the passed level stays at 50 from PlayerStore, so the
    // tabs open on the current one.
    store->SetInt("CHECKPOINT_CUR_KEY", 51);
    {
        CardsWorld g(store.get());
        game::TurretPage& page = OpenHeroes(g);
        EXPECT_TRUE(page.TabUnlocked(1));
        EXPECT_TRUE(page.TabUnlocked(4));
        EXPECT_FALSE(page.TabUnlocked(2));  // skills wait for level 61
        EXPECT_EQ(store->GetInt("turretPageButtonIsUnLock0", -1), 1);
        EXPECT_EQ(store->GetInt("turretPageButtonIsUnLock3", -1), 1);

        // The technology tab slides in from the right; the card tab goes once the slide ends.
        g.Tap(*page.tabButtons[1]);
        EXPECT_EQ(page.nowIndex, 1);
        EXPECT_TRUE(page.pages[1]->activeSelf());
        // Clicks are still refused after Tap's 30 settling frames and accepted 20 frames later, so
        // the slide has to end between those two points, roughly 0.5 to 0.85 seconds after the tap
        // at 60 frames a second.
        EXPECT_FALSE(page.canClick);
        g.Step(20);
        EXPECT_TRUE(page.canClick);
        EXPECT_FALSE(page.pages[0]->activeSelf());
        EXPECT_NEAR(page.pages[1]->transform().localPosition().x, 0, 0.5f);

        // The events tab opens the event page over this one; the technology tab stays.
        g.Tap(*page.tabButtons[4]);
        g.Step(50);
        // The existence check comes first, so the page is dereferenced only if it is there.
        EXPECT_TRUE(g.ui().PageExistByName("ActivityPage") &&
                    g.ui().GetPageByName("ActivityPage")->IsVisible());
        EXPECT_FALSE(page.pages[4]->activeSelf());
        EXPECT_EQ(page.nowIndex, 1);
    }
    // Back below the level, the opened tabs stay open.
    store->SetInt("CHECKPOINT_CUR_KEY", 50);
    // Level 50 kept this tab shut in the first world. What differs now is the store the second
    // world left behind, with its unlock flags at 1.
    CardsWorld g(store.get());
    EXPECT_TRUE(OpenHeroes(g).TabUnlocked(1));
}

TEST(HeroPageEquip, ClosingThePageTurnsTheOldCardsTowersIntoTheNewOneAtTheirLevels) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
    SetCard(*store, kHuoQiangShou, 1, 0, true);
    SetCard(*store, kXiaoHei, 1, 0, false);
    // The two towers have different levels, 3 and 5, so the later checks show that each keeps its
    // own level instead of sharing one.
    SetTower(*store, 0, TOWER_TYPE::HuoQiangShou, 3);
    SetTower(*store, 2, TOWER_TYPE::HuoQiangShou, 5);
    SetTower(*store, 1, TOWER_TYPE::NiuTou, 2);  // a class with no equipped card
    CardsWorld g(std::move(store));
    // Fatal, because the lines below dereference this tower.
    ASSERT_NE(g.TowerOn(0), nullptr);

    game::TurretPage& page = OpenHeroes(g);
    game::TowerInfoPop& pop = OpenCard(g, page, kXiaoHei);
    EXPECT_EQ(pop.choiceBtnTxt->key, "Equip");
    g.Tap(*pop.choiceBtn);
    EXPECT_TRUE(game::TowerDataManage::Instance()->GetData(kXiaoHei)->saveData.isAttack);
    EXPECT_FALSE(game::TowerDataManage::Instance()->GetData(kHuoQiangShou)->saveData.isAttack);
    EXPECT_EQ(pop.choiceBtnTxt->key, "Equiped");
    EXPECT_FALSE(pop.choiceBtn->interactable());
    // The board waits for the page to close.
    EXPECT_EQ(g.TowerOn(0)->tType, TOWER_TYPE::HuoQiangShou);

    g.Tap(*pop.closeBtn);
    g.Tap(*page.closeBtn);
    EXPECT_FALSE(page.IsVisible());
    // The change is checked twice: here as the packed type and level in the store, and further
    // down on the live towers. Platform 1 holds a tower of another class and must come through
    // untouched.
    EXPECT_EQ(g.kv().GetInt("Platform0", 0), Platform::Pack(TOWER_TYPE::XiaoHei, 3));
    EXPECT_EQ(g.kv().GetInt("Platform2", 0), Platform::Pack(TOWER_TYPE::XiaoHei, 5));
    EXPECT_EQ(g.kv().GetInt("Platform1", 0), Platform::Pack(TOWER_TYPE::NiuTou, 2));
    EXPECT_EQ(g.TowerOn(0)->tType, TOWER_TYPE::XiaoHei);
    EXPECT_EQ(g.TowerOn(2)->Level(), 5);

    // A second visit without changes leaves the board as it is.
    game::TurretPage& again = OpenHeroes(g);
    g.Tap(*again.closeBtn);
    EXPECT_EQ(g.kv().GetInt("Platform0", 0), Platform::Pack(TOWER_TYPE::XiaoHei, 3));
}

TEST(HeroPageStar, AStarCostsItsPartsAndDebrisOnceAndTheTowersHitHarderAfterClosing) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
    SetCard(*store, kHuoQiangShou, 1, 5, true);  // star 1 -> 2 needs 5 debris and 300 parts
    // Twice the 300 parts of the first star, so a balance of exactly 300 afterwards proves a
    // single charge.
    SetCurrency(*store, 8194, 600);
    SetTower(*store, 0, TOWER_TYPE::HuoQiangShou, 4);
    CardsWorld g(std::move(store));
    const game::TowerData& cfg = *game::TowerDataManage::Instance()->GetData(kHuoQiangShou)->cfg;
    game::HugeFloat before, beforeTick, after, afterTick;
    // The expected damage is worked out for the board tower's level, 4, at star 1 and then star 2.
    // Comparing with these avoids fixed damage numbers in the test.
    game::TowerStats::CaculateDamage(cfg, 4, 1, before, beforeTick);
    game::TowerStats::CaculateDamage(cfg, 4, 2, after, afterTick);
    ASSERT_EQ(g.TowerOn(0)->Damage().ToString(), before.ToString());

    game::TurretPage& page = OpenHeroes(g);
    EXPECT_TRUE(Cell(page, kHuoQiangShou)->upObj->activeSelf());
    game::TowerInfoPop& pop = OpenCard(g, page, kHuoQiangShou);
    EXPECT_EQ(pop.upgradeBtnTxt->key, "STAR_UP");
    g.Tap(*pop.upgradeBtn);
    game::TowerAttr& card = *game::TowerDataManage::Instance()->GetData(kHuoQiangShou);
    EXPECT_EQ(card.saveData.star, 2);
    EXPECT_EQ(card.saveData.debrisNum, 0);
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::PartCoin), 300);
    // Debris for the next star are short now: the button refuses and nothing is charged again.
    EXPECT_EQ(pop.upgradeBtnTxt->key, "Mat_Is_Lack");
    // 300 parts are left but no debris, so this tap has to change neither the star nor the
    // balance.
    g.Tap(*pop.upgradeBtn);
    EXPECT_EQ(card.saveData.star, 2);
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::PartCoin), 300);
    // The pop-up shows the damage of a newly bought tower (the level tool's level) at the new star.
    game::HugeFloat bought, boughtTick;
    game::TowerStats::CaculateDamage(cfg, 1, 2, bought, boughtTick);
    EXPECT_EQ(pop.valueItems[0]->curValueTxt->text(), bought.ToString());

    // The card already has star 2, yet the tower keeps its star 1 damage while the page is open.
    EXPECT_EQ(g.TowerOn(0)->Damage().ToString(), before.ToString());
    g.Tap(*pop.closeBtn);
    g.Tap(*page.closeBtn);
    EXPECT_EQ(g.TowerOn(0)->star, 2);
    EXPECT_EQ(g.TowerOn(0)->Damage().ToString(), after.ToString());
}

TEST(HeroPageCells, TheArrowNeedsPartsDebrisAndTheStarBelowTheTop) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
    SetCard(*store, kHuoQiangShou, 1, 5, true);
    CardsWorld g(std::move(store));
    game::TurretPage& page = OpenHeroes(g);
    game::TowerCardItem& cell = *Cell(page, kHuoQiangShou);
    game::TowerAttr& card = *cell.towerAttr;
    game::CurrencyAttr& parts = *game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::PartCoin);
    // The second row meets the price exactly; the third and fourth each miss it by one, in debris
    // or in parts. The last has plenty of both, so the star alone must hide the arrow.
    const struct {
        float parts;
        int debris;
        int star;
        bool arrow;
    } cases[] = {{0, 5, 1, false},
                 {300, 5, 1, true},
                 {300, 4, 1, false},
                 {299, 5, 1, false},
                 {100000, 1000, 12, false}};  // the top star
    for (const auto& c : cases) {
        // The loop edits the loaded records, not the store, so Refresh is needed before the arrow
        // follows. The cell is looked up once, which relies on Refresh keeping the same cells.
        parts.SetCount(c.parts);
        card.saveData.debrisNum = c.debris;
        card.saveData.star = c.star;
        page.Refresh();
        EXPECT_EQ(cell.upObj->activeSelf(), c.arrow)
            << c.parts << " parts, " << c.debris << " debris, star " << c.star;
    }
}

TEST(HeroPageCells, ALockedCardOnlySaysHowToGetIt) {
    CardsWorld g(PlayerStore(51));
    game::TurretPage& page = OpenHeroes(g);
    game::TowerCardItem& cell = *Cell(page, kXiaoHei);
    EXPECT_TRUE(cell.lockObj->activeSelf());
    g.Tap(cell);
    // PageExist is asked first, so a pop-up that was never created passes as well as a hidden one.
    EXPECT_FALSE(g.ui().PageExist<game::TowerInfoPop>() && g.ui().GetPage<game::TowerInfoPop>()->IsVisible());
}

TEST(HeroPageCells, ADamagedCardRecordIsCorrectedOnceAndTheRestShown) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
    // The JSON breaks off inside its second key. The capture below has to start before the world,
    // so that a warning logged while loading is not missed.
    store->SetString("TOWER_DATA_KEY4097", "{\"star\":3,\"debr");
    platform::LogCapture log;
    CardsWorld g(std::move(store));
    game::TurretPage& page = OpenHeroes(g);
    EXPECT_TRUE(log.Contains("TOWER_DATA_KEY4097"));
    ASSERT_NE(Cell(page, kXiaoHei), nullptr);
    EXPECT_TRUE(Cell(page, kXiaoHei)->lockObj->activeSelf()) << "read as a card never won";
    EXPECT_NE(Cell(page, kHuoQiangShou), nullptr);
    EXPECT_EQ(page.towerPage->towerItems.size(), game::TowerDataManage::Instance()->TowerAttrs().size());
    g.Tap(*page.closeBtn);
    // The star of 3 that was still readable is not kept: the record is written back whole, as an
    // unowned card.
    EXPECT_EQ(g.kv().GetString("TOWER_DATA_KEY4097", ""),
              R"({"star":0,"debrisNum":0,"isNew":false,"isAttack":false})");
}

TEST(HeroPageTools, TheLevelToolUpgradeLiftsTheBoardsTowersAtOnce) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
    store->SetString("TOOL_CARD_KEY24576", "{\"level\":1,\"curCardNum\":1}");
    SetCurrency(*store, 8194, 1200);  // one upgrade's price
    SetTower(*store, 0, TOWER_TYPE::HuoQiangShou, 1);
    CardsWorld g(std::move(store));
    game::TurretPage& page = OpenHeroes(g);
    g.Tap(*page.towerPage->levelCard);
    game::LevelToolPop* pop = g.ui().GetPage<game::LevelToolPop>();
    ASSERT_TRUE(pop->IsVisible());
    EXPECT_EQ(pop->decTitleTxt->TransText(), "Base tower level 1");
    g.Tap(*pop->upgradeBtn);
    const game::ToolCardAttr& tool =
        *game::ToolCardDataManage::Instance()->GetData(game::ToolCardType::LevelUpTool);
    EXPECT_EQ(tool.Level(), 2);
    EXPECT_EQ(tool.CurCardNum(), 0);
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::PartCoin), 0);
    // Checked with the page and pop-up still open: unlike a star or an equip, the tool's level
    // reaches the board without waiting for the page to close.
    EXPECT_EQ(g.TowerOn(0)->Level(), 2);
    EXPECT_EQ(pop->upgradeBtnTxt->key, "Mat_Is_Lack");
}

TEST(HeroPageSkills, RowsBelowTheirLevelShowOnlyWhenTheyUnlockAndEquipStoresTheChoice) {
    CardsWorld g(PlayerStore(101));
    game::TurretPage& page = OpenHeroes(g);
    g.Tap(*page.tabButtons[2]);
    g.Step(50);
    ASSERT_EQ(page.nowIndex, 2);
    // Fatal, since rows 1 and 2 are indexed next.
    ASSERT_EQ(page.skillPage->list.size(), 3u);
    game::SkillPageChild& fire = *page.skillPage->list[1];
    game::SkillPageChild& freeze = *page.skillPage->list[2];  // unlocks at 120
    EXPECT_TRUE(freeze.limitedTxt->gameObject().activeSelf());
    EXPECT_FALSE(freeze.equipedBtn->gameObject().activeSelf());
    EXPECT_FALSE(freeze.valueTxt->gameObject().activeSelf());
    EXPECT_EQ(fire.valueTxt->text(), "15%");
    EXPECT_EQ(fire.nextValueTxt->text(), "17.8%");
    EXPECT_EQ(fire.equipedBtnTxt->key, "EQIUP");
    g.Tap(*fire.equipedBtn);
    EXPECT_EQ(game::SkillDataManage::Instance()->CurSkillType, game::SkillType::Fire);
    // The choice is saved under two keys, and both must hold the same id.
    EXPECT_EQ(g.kv().GetInt("PLayerSKillType", 0), 12289);
    EXPECT_EQ(g.kv().GetInt("CurSkillType", 0), 12289);
    EXPECT_EQ(fire.equipedBtnTxt->key, "EQIUPED");
    EXPECT_EQ(page.skillPage->list[0]->equipedBtnTxt->key, "EQIUP");
}

TEST(HeroShow, TheNewHeroGrowsInWhilePausedAndConfirmRunsTheCallbackOnce) {
    CardsWorld g(PlayerStore(51));
    game::ModelShow* show = g.ui().GetPage<game::ModelShow>();
    ASSERT_NE(show, nullptr);
    int done = 0;
    show->Show();
    ASSERT_TRUE(show->Init(kXiaoHei, [&done] { ++done; }));
    // The game is paused from here on, so the growth and the clip checked below cannot depend on
    // scaled time.
    EXPECT_EQ(g.world->time().timeScale, 0.0f);
    g.Step(5);
    EXPECT_GT(show->modelScale(), 0.3f);
    EXPECT_LT(show->modelScale(), 1.0f);
    g.Step(20);
    EXPECT_FLOAT_EQ(show->modelScale(), 1.0f);
    // By now 5 + 20 = 25 frames have run, about 0.417 seconds at 60 a second. The clip must
    // therefore have been playing almost from the start.
    EXPECT_GT(show->clipTime(), 0.4f);
    g.Tap(*show->confirmBtn);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(show->IsVisible());
    EXPECT_FALSE(show->modAndHero->activeSelf());
    // An id with no hero makes Init return false and run the callback itself, taking the count
    // from 1 to 2, so whoever waits on it still goes on.
    EXPECT_FALSE(show->Init(12345, [&done] { ++done; }));
    EXPECT_EQ(done, 2);
}

}  // namespace
