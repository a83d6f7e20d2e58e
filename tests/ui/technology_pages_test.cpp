// The technology pages through the input layer: placing, swapping and taking off cores and
// the totals and tower damage that follow, the bag's filters, upgrading and dismantling, the
// value texts, and damaged stored cores.
#include <gtest/gtest.h>

#include <string>

#include "battle/towers/Tower.h"
#include "battle/towers/TowerStats.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/technology/TechnologyDataManage.h"
#include "tests/ui/cards_fixture.h"
#include "ui/technology/TechnologyChangePop.h"
#include "ui/technology/TechnologyInfoPop.h"
#include "ui/technology/TechnologyPage.h"
#include "ui/technology/TechnologyPoolPage.h"
#include "ui/technology/TechnologyReducePop.h"
#include "ui/technology/TechnologyTexts.h"
#include "ui/technology/TechnologyWidgets.h"

namespace {

using namespace cards_test;
using game::Technology;
using game::TOWER_TYPE;

// Cores as stored: kind, level, slot (-1 not placed).
std::string Cores(std::initializer_list<std::tuple<int, int, int>> cores) {
    std::string text;
    for (const auto& [kind, level, slot] : cores) {
        // Records are joined by "#", with none before the first or after the last.
        if (!text.empty()) text += "#";
        // Field order and the lack of spaces matter: one test compares the stored text with this
        // output character by character.
        text += "{\"technology\":" + std::to_string(kind) + ",\"level\":" + std::to_string(level) +
                ",\"equipPosID\":" + std::to_string(slot) + "}";
    }
    return text;
}

// Builds a player who owns exactly the given cores. The test that uses PlayerStore alone, without
// these two keys, begins with the one core given at the first start instead.
std::unique_ptr<platform::KeyValueStore> TechStore(int level, const std::string& cores) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(level);
    store->SetString("Technology_DATA_KEY", cores);
    store->SetInt("Technology_DATA_KEYFirst", 1);
    return store;
}

game::TechnologyDataManage& Tech() {
    return *game::TechnologyDataManage::Instance();
}

game::TechnologyPage& OpenTechnology(CardsWorld& g) {
    g.Tap(*g.main->technologyBtn);
    game::TechnologyPage* page = g.ui().GetPage<game::TechnologyPage>();
    EXPECT_TRUE(page->IsVisible());
    return *page;
}

// Finds a slot widget by the id in its config, not by its place in the list, and skips widgets
// without a config. Callers dereference the result at once, so the id must exist on the page.
game::TechCoreItem* Slot(game::TechnologyPage& page, int id) {
    for (game::TechCoreItem* item : page.coreItems)
        if (item->posConfig && item->posConfig->id == id) return item;
    return nullptr;
}

// Does not open anything: the caller must already have tapped its way to the pop-up.
game::TechnologyChangePop& ChangePop(CardsWorld& g) {
    game::TechnologyChangePop* pop = g.ui().GetPage<game::TechnologyChangePop>();
    EXPECT_TRUE(pop->IsVisible());
    return *pop;
}

// Picks the shown group of that level and places it.
void EquipLevel(CardsWorld& g, game::TechnologyChangePop& pop, int level) {
    // The loop ends at ShownItems rather than at the size of items, so only groups on display can
    // be picked. The first one of the right level wins, whatever its kind.
    for (int i = 0; i < pop.ShownItems(); ++i)
        if (pop.items[static_cast<std::size_t>(i)]->level == level) {
            g.Tap(*pop.items[static_cast<std::size_t>(i)]);
            break;
        }
    // Stops before the equip button is tapped without a choice. A failed ASSERT leaves only this
    // function, so the calling test would go on.
    ASSERT_NE(pop.choice, nullptr);
    EXPECT_TRUE(pop.equipBtn->gameObject().activeSelf());
    g.Tap(*pop.equipBtn);
}

TEST(TechnologySlots, PlacingSwappingAndTakingOffChangeTheTotalsAndTheTowers) {
    // Damage cores (Elite) of levels 1 and 2 and an Attack core; slot 1 is Elite, open at 51.
    std::unique_ptr<platform::KeyValueStore> store =
        TechStore(61, Cores({{3, 1, -1}, {3, 2, -1}, {1, 1, -1}}));
    // The tower has to be written before the store is moved into the world on the next line.
    SetTower(*store, 0, TOWER_TYPE::HuoQiangShou, 1);
    CardsWorld g(std::move(store));
    const game::TowerData& cfg = *game::TowerDataManage::Instance()->GetData(4096)->cfg;
    game::HugeFloat base, tick;
    // The damage without any technology is the yardstick: the tower must show it times the bonus
    // while a core is placed, and exactly it once the core is off.
    game::TowerStats::CaculateDamage(cfg, 1, 1, base, tick);
    // The bonuses are read from the tables, so the checks on totals follow the configuration.
    const float v1 = Tech().GetStaticData(Technology::Damage, 1)->cfg->value;
    const float v2 = Tech().GetStaticData(Technology::Damage, 2)->cfg->value;

    game::TechnologyPage& page = OpenTechnology(g);
    EXPECT_EQ(page.allValueTxt->text(), "");
    g.Tap(*Slot(page, 1));
    game::TechnologyChangePop& pop = ChangePop(g);
    // The list shows one item per kind and level, so the two Damage cores make two items.
    EXPECT_EQ(pop.ShownItems(), 2);  // the Attack core does not fit an Elite slot
    EXPECT_FALSE(pop.takeOffBtn->gameObject().activeSelf());
    EXPECT_FALSE(pop.equipBtn->gameObject().activeSelf());
    EquipLevel(g, pop, 1);
    EXPECT_FALSE(pop.IsVisible());
    EXPECT_FLOAT_EQ(Tech().GetTechnology(Technology::Damage), v1);
    EXPECT_NE(page.allValueTxt->text().find("10%"), std::string::npos) << page.allValueTxt->text();
    EXPECT_TRUE(Slot(page, 1)->coreImg->gameObject().activeSelf());

    // The slot holds a core now: its detail, then the change list swaps it for the other.
    g.Tap(*Slot(page, 1));
    game::TechnologyInfoPop* info = g.ui().GetPage<game::TechnologyInfoPop>();
    ASSERT_TRUE(info->IsVisible());
    g.Tap(*info->changeBtn);
    game::TechnologyChangePop& again = ChangePop(g);
    EXPECT_TRUE(again.takeOffBtn->gameObject().activeSelf());
    // Of the three cores, the level-1 Damage core is in the slot and the Attack core does not fit,
    // which leaves the level-2 one.
    EXPECT_EQ(again.ShownItems(), 1);  // only unplaced cores are offered
    EquipLevel(g, again, 2);
    EXPECT_FLOAT_EQ(Tech().GetTechnology(Technology::Damage), v2);
    // Each placed core adds 1. A swap that forgot to free the old core would give 2 here while the
    // slot still looked right.
    int placed = 0;
    for (const auto& core : Tech().technologyDatas()) placed += core->IsEquiped();
    EXPECT_EQ(placed, 1);

    // The towers take the bonus when the page closes.
    g.Tap(*page.closeBtn);
    // The level-2 bonus replaces the level-1 bonus instead of adding to it: the factor is 1 + v2.
    // The tolerance covers float rounding.
    EXPECT_NEAR(g.TowerOn(0)->Damage().GetFloat(), (base * (1 + v2)).GetFloat(), 1e-3f);

    OpenTechnology(g);
    // page is the reference from the first opening, so the test relies on the page being kept and
    // shown again after it was closed.
    g.Tap(*Slot(page, 1));
    g.Tap(*g.ui().GetPage<game::TechnologyInfoPop>()->changeBtn);
    g.Tap(*ChangePop(g).takeOffBtn);
    EXPECT_FLOAT_EQ(Tech().GetTechnology(Technology::Damage), 0);
    EXPECT_EQ(page.allValueTxt->text(), "");
    g.Tap(*page.closeBtn);
    // Compared as text, without a tolerance: taking the core off must leave no trace of the bonus.
    EXPECT_EQ(g.TowerOn(0)->Damage().ToString(), base.ToString());
}

TEST(TechnologySlots, APlayerAtFiftyOnePlacesTheCoreOfTheFirstStartAndSeesItsTotal) {
    CardsWorld g(PlayerStore(51));
    ASSERT_EQ(Tech().technologyDatas().size(), 1u);
    game::TechnologyPage& page = OpenTechnology(g);
    g.Tap(*Slot(page, 1));
    game::TechnologyChangePop& pop = ChangePop(g);
    ASSERT_EQ(pop.ShownItems(), 1);
    EquipLevel(g, pop, 1);
    EXPECT_EQ(page.allValueTxt->text(), "Tower damage +10%\n");
    // The starting core is a level-1 Damage core, and placing it changes only its slot, from -1 to
    // 1, in the saved text.
    EXPECT_EQ(g.kv().GetString("Technology_DATA_KEY", ""), Cores({{3, 1, 1}}));
}

TEST(TechnologySlots, LockedSlotsShowTheirLevelOncePerClassAndOpenNothing) {
    CardsWorld g(TechStore(51, Cores({{1, 1, -1}})));
    game::TechnologyPage& page = OpenTechnology(g);
    // At level 51 both Attack slots are closed, this one until 60 and the next until 120. Only the
    // nearer one names its level, so the class shows a single hint.
    game::TechCoreItem& firstAttack = *Slot(page, 2);   // 60
    game::TechCoreItem& secondAttack = *Slot(page, 5);  // 120
    EXPECT_TRUE(firstAttack.lockObj->activeSelf());
    EXPECT_TRUE(firstAttack.unlockTxt->gameObject().activeSelf());
    EXPECT_EQ(firstAttack.unlockTxt->TransText(), "Unlocks at level 60");
    EXPECT_FALSE(secondAttack.unlockTxt->gameObject().activeSelf());
    EXPECT_FALSE(Slot(page, 1)->lockObj->activeSelf());
    // Five Defend places for five Defend slots; every slot of the table has a widget.
    EXPECT_EQ(page.coreItems.size(), Tech().slotConfigs().size());
    g.Tap(firstAttack);
    // Asks whether the pop-up exists at all, not whether it is visible: a locked slot must not
    // even create it.
    EXPECT_FALSE(g.ui().PageExist<game::TechnologyChangePop>());
}

TEST(TechnologyBag, FiltersByLevelAndClassAndClearsThemWhenShown) {
    // Five different pairs of kind and level, so the unfiltered bag shows five items.
    CardsWorld g(TechStore(61, Cores({{3, 1, -1}, {1, 1, -1}, {1, 2, -1}, {2, 1, -1}, {6, 1, 1}})));
    game::TechnologyPage& page = OpenTechnology(g);
    g.Tap(*page.bagBtn);
    game::TechnologyPoolPage* bag = g.ui().GetPage<game::TechnologyPoolPage>();
    ASSERT_TRUE(bag->IsVisible());
    EXPECT_EQ(bag->ShownItems(), 5);  // placed cores are in the bag too
    g.Tap(*bag->classTags[1]);        // Attack
    // Zero means no filter, so the tag at index 1 sets the value 2.
    EXPECT_EQ(bag->classFilter, 2);
    // Kind 1 at levels 1 and 2 and kind 2 at level 1 are the Attack cores.
    EXPECT_EQ(bag->ShownItems(), 3);
    g.Tap(*bag->levelTags[1]);  // level 2
    // The two filters apply together: of the three Attack cores only kind 1 at level 2 is left.
    EXPECT_EQ(bag->ShownItems(), 1);
    g.Tap(*bag->classTags[0]);  // Elite replaces Attack
    EXPECT_FALSE(bag->classTags[1]->isChoice);
    // The level filter is still on, and no Elite core here has level 2.
    EXPECT_EQ(bag->ShownItems(), 0);
    g.Tap(*bag->classTags[0]);  // off again
    EXPECT_EQ(bag->classFilter, 0);
    // Tapping the chosen tag again clears the class filter only; the level filter still leaves the
    // one level-2 core.
    EXPECT_EQ(bag->ShownItems(), 1);
    g.Tap(*bag->closeBtn);
    g.Tap(*page.bagBtn);
    // The bag was closed with the level filter on, so this shows that opening clears it.
    EXPECT_EQ(bag->levelFilter, 0);
    EXPECT_EQ(bag->ShownItems(), 5);
}

TEST(TechnologyBag, DismantlingPartKeepsThePopUpAndDismantlingAllClosesIt) {
    // Three level-1 Attack cores: 100 debris each.
    std::unique_ptr<platform::KeyValueStore> store =
        TechStore(61, Cores({{1, 1, -1}, {1, 1, -1}, {1, 1, -1}}));
    SetCurrency(*store, 8195, 0);
    CardsWorld g(std::move(store));
    game::TechnologyPage& page = OpenTechnology(g);
    g.Tap(*page.bagBtn);
    game::TechnologyPoolPage* bag = g.ui().GetPage<game::TechnologyPoolPage>();
    // Three equal cores form one group, shown as one item.
    ASSERT_EQ(bag->ShownItems(), 1);
    g.Tap(*bag->items[0]);
    game::TechnologyPoolInfoPop* info = g.ui().GetPage<game::TechnologyPoolInfoPop>();
    ASSERT_TRUE(info->IsVisible());
    g.Tap(*info->reduceBtn);
    game::TechnologyReducePop* reduce = g.ui().GetPage<game::TechnologyReducePop>();
    ASSERT_TRUE(reduce->IsVisible());
    EXPECT_FALSE(info->IsVisible());
    EXPECT_EQ(reduce->count, 1);
    g.Tap(*reduce->plusBtn);
    g.Tap(*reduce->plusBtn);
    g.Tap(*reduce->plusBtn);  // no more than the group
    // The count starts at 1 and goes 2, 3 and again 3, because the group holds three cores.
    EXPECT_EQ(reduce->count, 3);
    g.Tap(*reduce->minusBtn);
    // One step back from 3 leaves 2 cores at 100 debris each.
    EXPECT_EQ(reduce->rewardTxt->text(), "200");
    g.Tap(*reduce->reduceBtn);
    EXPECT_TRUE(reduce->IsVisible());
    // With one core left the pop-up stays open and the count falls back from 2 to 1, so it cannot
    // exceed what remains.
    EXPECT_EQ(reduce->count, 1);
    EXPECT_EQ(Tech().technologyDatas().size(), 1u);
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::TechDebirs), 200);
    EXPECT_EQ(bag->items[0]->curdatas.size(), 1u);
    g.Tap(*reduce->maxBtn);
    g.Tap(*reduce->reduceBtn);
    // The last core is gone now, and the pop-up gets some steps to close before the check.
    g.Step(30);
    EXPECT_FALSE(reduce->IsVisible());
    EXPECT_TRUE(Tech().technologyDatas().empty());
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::TechDebirs), 300);
    EXPECT_EQ(bag->ShownItems(), 0);
    // The fallback differs from the expected text, so a missing key would fail instead of passing
    // as an emptied list.
    EXPECT_EQ(g.kv().GetString("Technology_DATA_KEY", "?"), "");
}

TEST(TechnologyBag, UpgradingACorePaysDebrisOnlyWhenThereAreEnough) {
    std::unique_ptr<platform::KeyValueStore> store = TechStore(61, Cores({{1, 1, -1}}));
    SetCurrency(*store, 8195, 199);  // a level-1 Attack core costs 200
    CardsWorld g(std::move(store));
    game::TechnologyPage& page = OpenTechnology(g);
    g.Tap(*page.bagBtn);
    game::TechnologyPoolPage* bag = g.ui().GetPage<game::TechnologyPoolPage>();
    g.Tap(*bag->items[0]);
    g.Tap(*g.ui().GetPage<game::TechnologyPoolInfoPop>()->upgradeBtn);
    game::TechnologyPoolUpgradePop* up = g.ui().GetPage<game::TechnologyPoolUpgradePop>();
    ASSERT_TRUE(up->IsVisible());
    EXPECT_EQ(up->upgradeBtnTxt->key, "Mat_Is_Lack");
    EXPECT_EQ(up->priceTxt->text(), "<color=red>199</color>/200");
    // One debris short of the price: the tap must neither raise the level nor take anything.
    g.Tap(*up->upgradeBtn);
    EXPECT_EQ(Tech().technologyDatas().front()->Level(), 1);
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::TechDebirs), 199);

    game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::TechDebirs)->SetCount(250);
    // The balance was changed behind the pop-up's back, so the test refreshes it by hand before
    // reading the button's text.
    up->Refresh();
    EXPECT_EQ(up->upgradeBtnTxt->key, "STAR_UP");
    g.Tap(*up->upgradeBtn);
    EXPECT_EQ(Tech().technologyDatas().front()->Level(), 2);
    // 250 less the price of 200.
    EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::TechDebirs), 50);
    // After the upgrade the description must offer a next value, in the bracketed orange form that
    // CoreNextValueText produces.
    EXPECT_NE(up->view->decTxt->text().find("(<color=#FFA500>"), std::string::npos);
}

TEST(TechnologyTexts, ValuesArePercentagesExceptRangeAndMergeTime) {
    game::TechnologyStaticData damage;
    damage.typeValue = Technology::Damage;
    damage.value = 0.1f;
    game::TechnologyStaticData damageNext = damage;
    damageNext.value = 0.15f;
    game::TechnologyStaticData range;
    range.typeValue = Technology::TowerRange;
    range.value = 0.5f;
    game::TechnologyStaticData rangeNext = range;
    rangeNext.value = 0.6f;
    game::TechnologyStaticData merge;
    merge.typeValue = Technology::AutoMergeTime;
    merge.value = 30;
    EXPECT_EQ(game::CoreValueText(damage), "<color=#00FF00>10%</color>");
    // The caller passes the record of the next level itself; the function only formats it, in
    // brackets and another colour.
    EXPECT_EQ(game::CoreNextValueText(damageNext), "(<color=#FFA500>15%</color>)");
    // Range is an absolute amount, so 0.5 stays 0.5 and does not become 50%.
    EXPECT_EQ(game::CoreValueText(range), "<color=#00FF00>0.5</color>");
    EXPECT_EQ(game::CoreNextValueText(rangeNext), "(<color=#FFA500>0.6</color>)");
    EXPECT_EQ(game::CorePlainValue(merge), "30");
    // The owned amount is cut, not rounded: 199.9 shown as 200 would look like enough while the
    // upgrade is refused.
    EXPECT_EQ(game::CorePriceText(199.9f, 200), "<color=red>199</color>/200");
    EXPECT_EQ(game::CorePriceText(200, 200), "200/200");
}

TEST(TechnologyBag, DamagedAndUnknownStoredCoresAreLeftOutAndKept) {
    const std::string unknown = "{\"technology\":99,\"level\":1,\"equipPosID\":-1}";
    std::unique_ptr<platform::KeyValueStore> store =
        TechStore(61, "not a core#" + Cores({{1, 1, -1}}) + "#" + unknown + "#" + Cores({{3, 7, -1}}));
    CardsWorld g(std::move(store));
    game::TechnologyPage& page = OpenTechnology(g);
    g.Tap(*page.bagBtn);
    game::TechnologyPoolPage* bag = g.ui().GetPage<game::TechnologyPoolPage>();
    // Of the four stored records one is not a core, one has an unknown kind and one a level that
    // is left out, so only the level-1 Attack core is shown. One bad record must not stop the rest
    // from loading.
    EXPECT_EQ(bag->ShownItems(), 1);
    // A change writes the list back: the record the tables no longer know is still there.
    g.Tap(*bag->items[0]);
    g.Tap(*g.ui().GetPage<game::TechnologyPoolInfoPop>()->reduceBtn);
    // The count starts at 1, so this removes the only usable core and forces the list to be saved.
    g.Tap(*g.ui().GetPage<game::TechnologyReducePop>()->reduceBtn);
    EXPECT_NE(g.kv().GetString("Technology_DATA_KEY", "").find(unknown), std::string::npos);
}

}  // namespace
