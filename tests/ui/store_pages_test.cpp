// The store and reward pages driven through pointer events on their buttons, read back from
// the store: what a purchase charges and pays, what the pages show of it, the box page's
// reveal, the cool-down on the clock, the monthly card from the offers page, and entries that
// cannot be bought.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/flow/FightingManager.h"
#include "foundation/Conversion.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/ItemUtil.h"
#include "progression/levels/CheckPointDataManager.h"
#include "store_fixture.h"
#include "ui/rewards/AwardCardItem.h"
#include "ui/rewards/NewTowerShow.h"
#include "ui/rewards/OfflineRewardPop.h"
#include "ui/rewards/TimeItemPop.h"
#include "ui/store/StoreOfferPops.h"

namespace {

using namespace game;
using store_ui_test::StoreGame;

// Copies the fragment count of each tower into a map by id, so a snapshot taken before a purchase
// stays unchanged and can be compared with one taken afterwards.
std::map<int, int> TowerDebris() {
    std::map<int, int> debris;
    for (const auto& tower : TowerDataManage::Instance()->TowerAttrs())
        debris[tower->id] = tower->saveData.debrisNum;
    return debris;
}

// Taps through a box: every line once, confirming new heroes; returns the towers presented.
std::vector<int> RevealAll(StoreGame& g, OpenBoxPage& box) {
    // Collects tower ids in the order they are presented. A hero shown twice would appear twice
    // here, which the callers rely on when they check for repeats.
    std::vector<int> presented;
    // The box ignores taps while it opens, so without this wait the first tap would be lost and
    // the loop would run one line behind the page.
    g.StepSeconds(1);
    // A copy, so the loop does not depend on the page's own list while the taps drive that page.
    const std::vector<BoxPageData> lines = box.boxPageDatas;
    for (const BoxPageData& line : lines) {
        g.Tap(*box.tapBtn);
        // A line for a hero not yet presented opens the model view in place of the plain card. It
        // is confirmed before the next tap, so each line still takes exactly one tap on the box.
        if (box.modelShow->gameObject().activeSelf()) {
            EXPECT_EQ(box.modelShow->towerId, line.itemid);
            presented.push_back(line.itemid);
            g.Tap(*box.modelShow->confirmBtn);
            continue;
        }
        EXPECT_TRUE(box.cardShowItem->gameObject().activeSelf());
        EXPECT_EQ(box.cardShowItem->itemId, line.itemid);
        EXPECT_EQ(box.cardShowItem->count, line.itemCount);
    }
    g.Tap(*box.tapBtn);  // past the last line: every card at once
    EXPECT_TRUE(box.boxCardContent->activeSelf());
    return presented;
}

// The cards the all-cards view shows, as (id, count) summed per id.
std::map<int, int> ShownCards(const OpenBoxPage& box) {
    // Several cards may carry the same id, so counts are added up: cards of 2 and 3 for one tower
    // give a single entry of 5. Towers and currencies share this map, keyed by item id.
    std::map<int, int> shown;
    for (const AwardCardItem* card : box.ShownCards()) shown[card->itemId] += card->count;
    return shown;
}

TEST(StorePages, TheClassicBoxIsChargedOnceOpenedCardByCardAndShowsWhatWasPaid) {
    StoreGame g;
    g.SetCount(CurrencyType::Diamond, 200);
    StorePage& page = g.OpenStore();
    ASSERT_TRUE(g.Shown<StorePage>());
    // Opening the store takes the main page off view, so only one of the two is visible.
    EXPECT_FALSE(g.main->IsVisible());
    const std::map<int, int> debrisBefore = TowerDebris();
    const float partsBefore = g.Count(CurrencyType::PartCoin);

    // The third entry costs 150: the balance goes from 200 to 50 on this tap, before any card is
    // revealed.
    g.Tap(*page.storeItems[2]->buyBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), 50);
    ASSERT_TRUE(g.Shown<OpenBoxPage>());
    OpenBoxPage& box = g.Page<OpenBoxPage>();
    ASSERT_FALSE(box.boxPageDatas.empty());
    const std::vector<int> presented = RevealAll(g, box);
    EXPECT_FALSE(presented.empty()) << "a fresh save has never seen a hero";

    // The view lists the lines, and the store holds exactly them.
    const std::map<int, int> shown = ShownCards(box);
    std::map<int, int> lines;
    // Summed by id in the same way as the shown cards, so the two maps can be compared even if an
    // id stands on more than one line.
    for (const BoxPageData& line : box.boxPageDatas) lines[line.itemid] += line.itemCount;
    EXPECT_EQ(shown, lines);
    const std::map<int, int> debrisAfter = TowerDebris();
    // Walks over every tower, not just those in the box, so a tower that was paid without being
    // shown fails as well: its expected change is 0.
    for (const auto& [id, debris] : debrisAfter)
        EXPECT_EQ(debris - debrisBefore.at(id), shown.count(id) ? shown.at(id) : 0) << "tower " << id;
    // `at` throws if the box shows no part coins, so this line also requires that the box contains
    // some.
    EXPECT_EQ(g.Count(CurrencyType::PartCoin) - partsBefore,
              shown.at(static_cast<int>(CurrencyType::PartCoin)));

    EXPECT_FALSE(g.Shown<ShowRewardPop>());  // a box shows its own cards
    g.Tap(*box.confirmBtn);
    EXPECT_FALSE(g.Shown<OpenBoxPage>());
    EXPECT_TRUE(g.Shown<StorePage>());
    // The balance is read again after closing, since neither the reveal nor the confirm button may
    // charge a second time.
    EXPECT_EQ(g.Count(CurrencyType::Diamond), 50);
}

TEST(StorePages, AShortBalanceChargesNothingOpensNothingAndOffersGems) {
    StoreGame g;
    g.SetCount(CurrencyType::Diamond, 100);
    StorePage& page = g.OpenStore();
    // The whole map is kept, so the comparison below catches a fragment paid to any tower, not
    // only to one the box might hold.
    const std::map<int, int> debris = TowerDebris();
    g.Tap(*page.storeItems[3]->buyBtn);  // the super box, 400
    EXPECT_EQ(g.Count(CurrencyType::Diamond), 100);
    EXPECT_EQ(TowerDebris(), debris);
    EXPECT_FALSE(g.Shown<OpenBoxPage>());
    // Either gem offer is accepted here; the test does not fix which of the two the page picks.
    EXPECT_TRUE(g.Shown<FreeDiamondsPop>() || g.Shown<SuperGemPop>());
}

TEST(StorePages, AVideoOfferPaysOnlyAfterAWatchedVideoAndListsWhatItPaid) {
    StoreGame g;
    StorePage& page = g.OpenStore();
    g.Tap(*page.freeGemBtn);
    ASSERT_TRUE(g.Shown<FreeDiamondsPop>());
    FreeDiamondsPop& pop = g.Page<FreeDiamondsPop>();
    const float diamonds = g.Count(CurrencyType::Diamond);

    // Sets how the next video ends. It is set before the tap because the outcome is already
    // settled when the tap returns, as the checks right after it show.
    KorvoSDK::SetEditorAdResult(false);
    g.Tap(*pop.storeItem->buyBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds);
    EXPECT_EQ(g.Message(), g.Tr("WATCH_FAILED"));
    EXPECT_FALSE(g.Shown<ShowRewardPop>());
    // The failure message is confirmed first, so the second attempt starts from the offer alone.
    g.Tap(*g.Page<MessagePop>().confirmBtn);

    KorvoSDK::SetEditorAdResult(true);
    g.Tap(*pop.storeItem->buyBtn);
    // The 30 diamonds are in the balance while the reward list is still open: the list reports a
    // payment already made.
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 30);
    EXPECT_FALSE(g.Shown<FreeDiamondsPop>());
    ASSERT_TRUE(g.Shown<ShowRewardPop>());
    const auto rows = g.Page<ShowRewardPop>().ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count, "X30");
    EXPECT_EQ(rows[0].icon, "Art/icons/gem-stone.svg");
    g.Tap(*g.Page<ShowRewardPop>().determine);
    EXPECT_FALSE(g.Shown<ShowRewardPop>());
    // Closing the list has to empty the pending rewards, or these 30 diamonds could be listed
    // again with the next reward. The balance below shows that closing pays nothing more.
    EXPECT_TRUE(g.store().showRewardDictionary.empty());
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 30);
}

TEST(StorePages, TheVideoBoxCoolsDownOnTheClockAndSellsOutForTheDay) {
    StoreGame g;
    StorePage& page = g.OpenStore();
    StoreItem& videoBox = *page.storeItems[1];
    ASSERT_TRUE(videoBox.CanClick());
    g.Tap(*videoBox.buyBtn);
    ASSERT_TRUE(g.Shown<OpenBoxPage>());
    g.Tap(*g.Page<OpenBoxPage>().tapBtn);  // taps are off while the box opens
    g.StepSeconds(1);
    // Closed directly, without revealing the cards; the cool-down must run all the same, because
    // it starts with the purchase.
    g.Page<OpenBoxPage>().Close();
    ASSERT_TRUE(g.Shown<StorePage>());
    EXPECT_FALSE(videoBox.CanClick());
    EXPECT_EQ(StoreGame::Label(videoBox), "00:05:00");
    g.Pass(60);
    // Only hours and minutes are compared, which keeps the test free of the exact second at which
    // the label was refreshed.
    EXPECT_EQ(StoreGame::Label(videoBox).substr(0, 5), "00:04");
    // 60 and 241 seconds make 301, one second past the five-minute cool-down.
    g.Pass(241);
    EXPECT_TRUE(videoBox.CanClick());
    EXPECT_EQ(StoreGame::Label(videoBox), g.Tr("WATCH_ADS"));
    // Two more purchases bring the count to 3. The last pass of 301 seconds also ends the third
    // cool-down, so a button that is still off can only mean the day's limit was reached.
    for (int i = 0; i < 2; ++i) {
        g.Tap(*videoBox.buyBtn);
        g.Page<OpenBoxPage>().Close();
        g.Pass(301);
    }
    EXPECT_FALSE(videoBox.CanClick());
    EXPECT_EQ(StoreGame::Label(videoBox), g.Tr("Got"));
    EXPECT_EQ(g.store().GetDataByStoreId(2)->saveData.buyCount, 3);
}

TEST(StorePages, AFixedSeedOpensTheSameBoxAndHeroesArePresentedOnce) {
    std::vector<BoxPageData> first;
    std::set<int> seen;
    {
        // This world lives in its own block, so it is gone before the second one is built and both
        // start from a fresh save.
        StoreGame g;
        // The box type is set in the callback that `ShowPage` is given, and the lines are there as
        // soon as it returns, before a single tap.
        OpenBoxPage& box = *g.ui().ShowPage<OpenBoxPage>([](OpenBoxPage& p) { p.SetBox(BoxType::Super); });
        // Copied because the same page is filled again with a second box further down.
        first = box.boxPageDatas;
        // `insert` reports false for an id already in the set, so a hero presented twice within
        // one box fails here.
        for (int id : RevealAll(g, box)) EXPECT_TRUE(seen.insert(id).second) << "tower " << id << " twice";
        for (const BoxPageData& line : first)
            if (ItemUtil::GetItemType(line.itemid) == ItemType::Tower) {
                // The reverse check: each tower line must have led to a presentation, and the save
                // must hold 1 under "tower" plus the id. Lines of other item types are skipped.
                EXPECT_TRUE(seen.count(line.itemid)) << line.itemid;
                EXPECT_EQ(g.world->store().GetInt("tower" + std::to_string(line.itemid), 0), 1);
            }
        box.Close();
        // A second box presents only the heroes the first did not have.
        box.SetBox(BoxType::Super);
        box.Show();
        // The same page object is used again. Heroes from the first box may well be drawn once
        // more, but then they have to appear as plain cards, not in the model view.
        for (int id : RevealAll(g, box)) EXPECT_FALSE(seen.count(id)) << "tower " << id << " presented again";
    }
    StoreGame again;
    OpenBoxPage& box = *again.ui().ShowPage<OpenBoxPage>([](OpenBoxPage& p) { p.SetBox(BoxType::Super); });
    // Compares the lists whole, so the order of the lines and their counts have to match as well
    // as the ids.
    EXPECT_EQ(box.boxPageDatas, first);
}

TEST(StorePages, TheExtraCardForAVideoIsPaidOnceAndTheButtonGoes) {
    StoreGame g;
    OpenBoxPage& box = *g.ui().ShowPage<OpenBoxPage>([](OpenBoxPage& p) { p.SetBox(BoxType::Normal); });
    RevealAll(g, box);
    ASSERT_TRUE(box.adsBtn->gameObject().activeSelf());
    const std::size_t lines = box.boxPageDatas.size();
    const std::map<int, int> before = TowerDebris();
    g.Tap(*box.adsBtn);
    // The extra card may be a hero not seen before, and then the model view has to be confirmed
    // before the list is complete.
    if (box.modelShow->gameObject().activeSelf()) g.Tap(*box.modelShow->confirmBtn);
    ASSERT_EQ(box.boxPageDatas.size(), lines + 1);
    EXPECT_FALSE(box.adsBtn->gameObject().activeSelf());
    const BoxPageData extra = box.boxPageDatas.back();
    // The extra line is paid exactly one fragment. `before` was taken after the reveal, so the
    // box's own cards do not count in this difference.
    EXPECT_EQ(TowerDebris()[extra.itemid] - before.at(extra.itemid), 1);
    EXPECT_EQ(box.ShownCards().size(), lines + 1);
    // The view has to append the extra card at the end, matching the new last line of the data.
    EXPECT_EQ(box.ShownCards().back()->itemId, extra.itemid);
    g.Tap(*box.adsBtn);  // hidden: nothing more
    EXPECT_EQ(box.boxPageDatas.size(), lines + 1);
}

TEST(StorePages, TheMonthlyCardIsBoughtOnTheOffersPageAndClaimedNextDay) {
    StoreGame g;
    g.Tap(*g.main->giftBagBtn);
    g.Step(2);
    ASSERT_TRUE(g.Shown<GiftBagPage>());
    GiftBagPage& offers = g.Page<GiftBagPage>();
    StoreItem& card = *offers.monthlyCardItem;
    EXPECT_EQ(card.info->text().find("1550") != std::string::npos, true) << card.info->text();
    // Taken before the purchase and used as the base for the whole test: 100 more after buying,
    // 150 more after the next day's claim.
    const float diamonds = g.Count(CurrencyType::Diamond);
    g.Tap(*card.buyBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 100);
    EXPECT_EQ(StoreGame::Label(card), g.Tr("Purchased_key"));
    EXPECT_FALSE(card.CanClick());
    ASSERT_TRUE(g.Shown<ShowRewardPop>());
    // The pending reward is text under an icon key; the number before the underscore is the
    // amount, here the same 100 that was just added to the balance.
    EXPECT_EQ(g.store().showRewardDictionary.at("icon_dim"), "100_0");
    g.Tap(*g.Page<ShowRewardPop>().determine);
    g.Tap(*card.buyBtn);  // owned: no second purchase
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 100);

    // A full day moves the date on, and the tick after it lets the game notice before the main
    // page returns. Otherwise there would be no new day to claim.
    g.clock.Advance(24 * 3600);
    g.StepSeconds(1.2f);
    g.Tap(*offers.backBtn);  // the main page shows again and claims the day
    EXPECT_TRUE(g.main->IsVisible());
    // 100 from the purchase and 50 for the new day.
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 150);
    ASSERT_TRUE(g.Shown<ShowRewardPop>());
    EXPECT_EQ(g.Page<ShowRewardPop>().ShownRows().size(), 2u);
}

TEST(StorePages, AResourcePackPaysOnceAndPromisesNoDoubleItDoesNotPay) {
    StoreGame g;
    g.SetCount(CurrencyType::Diamond, 100);
    StorePage& page = g.OpenStore();
    StoreDebrisItem& parts = *page.debrisItems[0];
    // This pack is sold for diamonds and pays part coins without a first-time bonus, so the bonus
    // label must stay hidden.
    EXPECT_FALSE(parts.awardCountOnce->gameObject().activeSelf());
    const float before = g.Count(CurrencyType::PartCoin);
    g.Tap(*parts.buyBtn);
    // The price is 60: 100 becomes 40, and the parts rise by 5000 once, not twice.
    EXPECT_EQ(g.Count(CurrencyType::Diamond), 40);
    EXPECT_EQ(g.Count(CurrencyType::PartCoin), before + 5000);
    ASSERT_TRUE(g.Shown<ShowRewardPop>());
    EXPECT_EQ(g.Page<ShowRewardPop>().ShownRows().at(0).count, "X5000");
}

TEST(StorePages, TechnologyOffersOpenPastLevel50AndPayTheirCore) {
    StoreGame locked(10);
    EXPECT_TRUE(locked.OpenStore().techItemMask->activeSelf());

    StoreGame g(51);
    g.SetCount(CurrencyType::Diamond, 1000);
    StorePage& page = g.OpenStore();
    EXPECT_FALSE(page.techItemMask->activeSelf());
    ASSERT_EQ(page.storeTechItems.size(), 4u);
    StoreTechItem& offer = *page.storeTechItems[0];
    // The price is read from the entry rather than written out, so a change in the data does not
    // break the test as long as it stays within the 1000 diamonds set above.
    const int price = offer.storeAttr->priceNum();
    g.Tap(*offer.buyBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), 1000 - price);
    EXPECT_EQ(offer.buyBtnTxt->text(), g.Tr("Got"));
    ASSERT_TRUE(g.Shown<ShowRewardPop>());
    EXPECT_EQ(g.Page<ShowRewardPop>().ShownRows().size(), 1u);
    // The reward list is closed first, so the second tap goes to the offer itself and tests its
    // daily limit.
    g.Tap(*g.Page<ShowRewardPop>().determine);
    g.Tap(*offer.buyBtn);  // one a day
    EXPECT_EQ(g.Count(CurrencyType::Diamond), 1000 - price);
}

TEST(StorePages, AnUnavailableEntryIsShownSoAndCannotBeBought) {
    StoreGame g;
    // Marked before the page is opened, so the store shows the entry as unavailable from the
    // start.
    g.store().GetDataByStoreId(37)->MarkUnavailable("a test row");
    StorePage& page = g.OpenStore();
    EXPECT_FALSE(page.incrediblePack->CanClick());
    EXPECT_EQ(StoreGame::Label(*page.incrediblePack), g.Tr("Store_Unavailable"));
    const float diamonds = g.Count(CurrencyType::Diamond);
    // Calls the handler directly, past the button, so the refusal has to come from the purchase
    // path too and not just from a disabled button.
    page.incrediblePack->Click();
    g.Step(2);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds);
    EXPECT_EQ(g.store().GetBuyCount(37), 0);
}

TEST(RewardPops, TheCoinLevelRewardPaysOnCloseOrTwiceAfterAVideoNeverBoth) {
    // Each case builds its own game, so the payment of one cannot reach the balance of the other.
    for (const bool watch : {false, true}) {
        StoreGame g(12);
        g.checkpoints().nowLevelTpye = LEVEL_TYPE::Coin;
        // The reward is queued before the page is shown, as the page lists what is pending. Unlike
        // a store purchase, it has not been paid at this point.
        g.store().AddRawardKeyValue("icon_dim", "30_0");
        ShowRewardPop& pop = *g.ui().ShowPage<ShowRewardPop>([](ShowRewardPop& p) { p.isSpecial = true; });
        g.Step();
        ASSERT_TRUE(pop.adBtn->gameObject().activeSelf());
        const float diamonds = g.Count(CurrencyType::Diamond);
        g.Tap(watch ? *pop.adBtn : *pop.determine);
        EXPECT_FALSE(pop.IsVisible());
        // Closing pays the queued 30; the video pays 60 in total, not 30 on top of a later 60.
        EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + (watch ? 60 : 30)) << watch;
        // The level type has to return to normal in both cases, so the coin reward does not carry
        // over to the next level.
        EXPECT_EQ(g.checkpoints().nowLevelTpye, LEVEL_TYPE::Normal);
    }
}

TEST(RewardPops, OfflineGoldIsTrebledByAVideo) {
    StoreGame g;
    FightingManager* flow = FightingManager::Instance();
    ASSERT_NE(flow, nullptr);
    flow->offlineGlodNum = 1000;  // already paid when the game started
    // The refresh of the main page is what opens the pop-up, once the flow holds an amount above
    // zero.
    g.main->Refresh();
    ASSERT_TRUE(g.Shown<OfflineRewardPop>());
    OfflineRewardPop& pop = g.Page<OfflineRewardPop>();
    EXPECT_EQ(pop.numTxt->text(), "X" + Conversion::StringUnit(1000));
    const float gold = g.Gold();
    g.Tap(*pop.adsBtn);
    // The video adds twice the amount: with the 1000 already paid this makes 3000, three times the
    // offline gold.
    EXPECT_EQ(g.Gold(), gold + 2000);
    EXPECT_FALSE(pop.IsVisible());
    EXPECT_EQ(flow->offlineGlodNum, 0);  // offered once
    // The amount was reset to 0, so a further refresh finds nothing to offer and the pop-up stays
    // closed.
    g.main->Refresh();
    EXPECT_FALSE(pop.IsVisible());
}

TEST(RewardPops, TheBoostPopupGrantsTimeAndItsFifthVideoPaysDiamonds) {
    StoreGame g;
    g.Tap(*g.main->doubleRewardBtn);
    ASSERT_TRUE(g.Shown<TimeItemPop>());
    TimeItemPop& pop = g.Page<TimeItemPop>();
    const float diamonds = g.Count(CurrencyType::Diamond);
    // Four videos fill segments 0 to 3 and pay no diamonds; the fifth brings the 50.
    for (int i = 0; i < 4; ++i) g.Tap(*pop.watchBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds);
    EXPECT_EQ(pop.segments[3]->sprite, pop.segmentOn);
    EXPECT_EQ(pop.segments[4]->sprite, pop.segmentOff);
    g.Tap(*pop.watchBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 50);
    // Checked against a lower bound, so the test does not depend on the exact number of seconds
    // left.
    EXPECT_GT(TimeItemManage::Instance()->GetData(TimeItemType::Reward)->GetCoolTime(), 2900);
    KorvoSDK::SetEditorAdResult(false);
    g.Tap(*pop.watchBtn);
    EXPECT_EQ(g.Message(), g.Tr("WATCH_FAILED"));
}

}  // namespace

namespace {

using namespace game;
using store_ui_test::StoreGame;

// Reads the number drawn in one slot of an offer. `at` throws if the slot index is out of range,
// and the slot needs a child named "count" that carries a text.
std::string SlotCount(const StoreItem& item, std::size_t i) {
    const engine::Transform* count = item.infoItems.at(i)->transform().Find("count");
    return count->gameObject().GetComponent<engine::Text>()->text();
}

TEST(StoreViews, BadgesSlotsAndTheFreeGoldMultiplierShowWhatIsSold) {
    StoreGame g(12);
    StorePage& page = g.OpenStore();
    // "0" hides the badge and its background; digits read as a percentage.
    EXPECT_FALSE(page.storeItems[0]->disCount->gameObject().activeSelf());
    EXPECT_FALSE(page.storeItems[0]->transform().Find("discountedBg")->gameObject().activeSelf());
    EXPECT_TRUE(page.storeItems[3]->disCount->gameObject().activeSelf());
    EXPECT_EQ(page.storeItems[3]->disCount->text(), "-20%");

    // Free gold at level 12: 25 x ceil(2.4) in the slot and in the reward list.
    g.Tap(*page.freeGoldBtn);
    FreeGoldsPop& gold = g.Page<FreeGoldsPop>();
    // The multiplied amount has to agree in three places: the slot before buying, the change in
    // gold, and the reward list afterwards.
    EXPECT_EQ(SlotCount(*gold.storeItem, 0), "75");
    const float before = g.Gold();
    g.Tap(*gold.storeItem->buyBtn);
    EXPECT_EQ(g.Gold(), before + 75);
    EXPECT_EQ(g.Page<ShowRewardPop>().ShownRows().at(0).count, "X75");
}

TEST(StoreViews, TheMonthlyCardShowsItsFirstDayAndItsDailyCount) {
    StoreGame g;
    g.Tap(*g.main->giftBagBtn);
    StoreItem& card = *g.Page<GiftBagPage>().monthlyCardItem;
    // The first slot shows what the purchase pays at once, the second what a later day pays, the
    // same 100 and 50 that the purchase test measures.
    EXPECT_EQ(SlotCount(card, 0), "100");
    EXPECT_EQ(SlotCount(card, 1), "50");
}

TEST(StoreViews, TheBoxLessonHandBuysTheVideoBoxAndMovesTheLessonOn) {
    StoreGame g;
    // The lesson step is set before the store opens, so the page finds it when it decides whether
    // to show the hand.
    DataManager::Instance()->SetTeach(TeachStep::OpenBox);
    StorePage& page = g.OpenStore();
    ASSERT_TRUE(page.boxTeach->activeSelf());
    g.Tap(*page.boxTeach->GetComponent<engine::Button>());
    EXPECT_EQ(DataManager::Instance()->CurStep, TeachStep::LevelCard);
    EXPECT_FALSE(page.boxTeach->activeSelf());
    EXPECT_TRUE(g.Shown<OpenBoxPage>());
    // The hand goes through the ordinary purchase, so it counts towards the video box's daily
    // number like any other tap.
    EXPECT_EQ(g.store().GetDataByStoreId(StoreDataManage::TEACH_SOTRE_ID)->saveData.buyCount, 1);
}

}  // namespace

namespace {

using namespace game;
using store_ui_test::StoreGame;

TEST(StoreViews, AMoneyResourcePackPaysDoubleTheFirstTimeAndSaysSo) {
    StoreGame g;
    StorePage& page = g.OpenStore();
    StoreDebrisItem& view = *page.debrisItems[0];
    // Puts another entry into an existing view. The refresh is needed because the label still
    // reflects the entry the page had bound.
    view.storeAttr = g.store().GetDataByStoreId(45);  // 60 diamonds for money
    view.Refresh();
    EXPECT_TRUE(view.awardCountOnce->gameObject().activeSelf());
    const float diamonds = g.Count(CurrencyType::Diamond);
    g.Tap(*view.buyBtn);
    // 60 doubled gives 120. The second purchase adds a plain 60, which makes the 180 checked at
    // the end.
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 120);
    EXPECT_FALSE(view.awardCountOnce->gameObject().activeSelf());
    EXPECT_EQ(g.Page<ShowRewardPop>().ShownRows().at(0).count, "X120");
    g.Tap(*g.Page<ShowRewardPop>().determine);
    g.Tap(*view.buyBtn);
    EXPECT_EQ(g.Count(CurrencyType::Diamond), diamonds + 180);
}

}  // namespace

namespace {

using namespace game;
using store_ui_test::StoreGame;

TEST(RewardPops, ALevelsBoxOpensOnTheBoxPageAndReportsItsCloseOnce) {
    StoreGame g(5);
    int closed = 0;
    // Calls the hook the way a level would, with a callback for the close. The counter stays at 0
    // until the player confirms, so the level cannot go on while the box is open.
    MainPageHooks::Of(*g.world).showBoxPage(BoxType::Boss, [&closed] { ++closed; });
    ASSERT_TRUE(g.Shown<OpenBoxPage>());
    OpenBoxPage& box = g.Page<OpenBoxPage>();
    EXPECT_EQ(box.boxtype, BoxType::Boss);
    EXPECT_FALSE(box.boxPageDatas.empty());
    EXPECT_EQ(closed, 0);
    RevealAll(g, box);
    g.Tap(*box.confirmBtn);
    EXPECT_EQ(closed, 1);
    // A second close of a page that is already closed must not run the callback again, or whatever
    // waits on it would continue twice.
    box.Close();
    EXPECT_EQ(closed, 1);
}

}  // namespace
