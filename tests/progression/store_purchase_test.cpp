// The store: the three kinds of price, counts and cool-downs on the clock, paying awards (a
// card pack drawn once), the monthly card's run and renewal, gift bags, the technology offers,
// the day roll-over and entries that cannot be trusted.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/TimeManager.h"
#include "platform/Log.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/ItemUtil.h"
#include "sdk/KorvoControl.h"
#include "store_fixture.h"

namespace {

using namespace game;
using store_test::HeldPayment;
using store_test::StoreWorld;

constexpr int kClassicBox = 3;  // 150 diamonds, unlimited
constexpr int kAdsBox = 2;      // video at -5, three a day
constexpr int kFreeDiamonds = 1;

std::map<int, int> TowerDebris() {
    std::map<int, int> debris;
    for (const auto& tower : TowerDataManage::Instance()->TowerAttrs())
        debris[tower->id] = tower->saveData.debrisNum;
    return debris;
}

TEST(StorePurchase, ACurrencyPriceChargesOnceOrNotAtAll) {
    StoreWorld s;
    StoreAttr& box = s.Entry(kClassicBox);
    struct Case {
        float diamonds;
        int answer;
        float left;
        int bought;
    };
    const Case cases[] = {{200, 1, 50, 1}, {149, 0, 149, 0}, {150, 1, 0, 1}};
    for (const Case& c : cases) {
        box.saveData.buyCount = 0;
        s.SetCount(CurrencyType::Diamond, c.diamonds);
        const float tickets = s.Count(CurrencyType::ClassicBox);
        EXPECT_EQ(s.BuyNow(box), c.answer) << c.diamonds;
        EXPECT_EQ(s.Count(CurrencyType::Diamond), c.left) << c.diamonds;
        EXPECT_EQ(box.saveData.buyCount, c.bought) << c.diamonds;
        // Buying counts the purchase; the awards are the caller's to pay.
        EXPECT_EQ(s.Count(CurrencyType::ClassicBox), tickets);
    }
    // A failed currency purchase offers the free or the super gems.
    s.store().BuyFail(box);
    s.economy.Run(0.5f);
    ASSERT_EQ(s.pages.size(), 1u);
    EXPECT_TRUE(s.pages[0] == "FreeDiamondsPop" || s.pages[0] == "SuperGemPop") << s.pages[0];
}

TEST(StorePurchase, AVideoPricePaysOnlyAfterAWatchedVideoAndThenCoolsDown) {
    StoreWorld s;
    StoreAttr& box = s.Entry(kAdsBox);
    KorvoSDK::SetEditorAdResult(false);
    EXPECT_EQ(s.BuyNow(box), 0);
    EXPECT_EQ(box.saveData.buyCount, 0);
    EXPECT_LE(box.coolTime(), 0);

    KorvoSDK::SetEditorAdResult(true);
    EXPECT_EQ(s.BuyNow(box), 1);
    EXPECT_EQ(box.saveData.buyCount, 1);
    EXPECT_EQ(box.coolTime(), StoreAttr::kAdsCoolDown);
    EXPECT_EQ(box.GetCoolTimeStr(), "00:05:00");
    // No second video during the cool-down.
    EXPECT_EQ(s.BuyNow(box), 0);
    EXPECT_EQ(box.saveData.buyCount, 1);

    s.economy.Pass(120);
    EXPECT_NEAR(box.coolTime(), 180, 2);
    s.economy.Pass(200);
    EXPECT_EQ(box.coolTime(), 0);
    EXPECT_EQ(s.BuyNow(box), 1);
    s.economy.Pass(301);
    EXPECT_EQ(s.BuyNow(box), 1);
    // Three a day: sold out, the countdown is the time to midnight, and no video is shown.
    EXPECT_EQ(box.lastBuyCount(), 0);
    s.economy.Pass(301);
    EXPECT_EQ(s.BuyNow(box), 0);
    EXPECT_EQ(box.saveData.buyCount, 3);
    EXPECT_EQ(box.GetCoolTimeStr(), TimeManager::Instance()->GetNextDay());
}

TEST(StorePurchase, AnUnlimitedVideoEntryCountsItsCoolDownDown) {
    StoreWorld s;
    StoreAttr& diamonds = s.Entry(kFreeDiamonds);
    ASSERT_EQ(diamonds.canBuyCount(), -1);
    EXPECT_EQ(s.BuyNow(diamonds), 1);
    EXPECT_EQ(diamonds.lastBuyCount(), 1);
    EXPECT_EQ(diamonds.coolTime(), StoreAttr::kAdsCoolDown);
    s.economy.Pass(100);
    EXPECT_NEAR(diamonds.coolTime(), 200, 2);
    s.economy.Pass(250);
    EXPECT_EQ(diamonds.coolTime(), 0);
}

TEST(StorePurchase, ASecondAnswerToOneMoneyPurchaseIsIgnored) {
    StoreWorld s;
    std::vector<std::function<void(bool)>> held;
    KorvoControl::SetPayImpl(std::make_unique<HeldPayment>(held));
    StoreAttr& pack = s.Entry(45);  // 60 diamonds for money
    int busy = 0;
    StoreHooks::Of(s.economy.world()).busy = [&busy](bool on) { busy += on ? 1 : -1; };
    const float before = s.Count(CurrencyType::Diamond);
    int answers = 0;
    pack.Buy([&](bool ok) {
        ++answers;
        if (ok) s.store().StoreItemBuySuccess(pack);
    });
    EXPECT_EQ(busy, 1);
    ASSERT_EQ(held.size(), 1u);
    platform::LogCapture log;
    held[0](true);
    held[0](true);
    held[0](false);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(s.Count(CurrencyType::Diamond), before + 60);
}

TEST(StorePurchase, AwardsArePaidAsTheyAreListedAndACardPackIsDrawnOnce) {
    StoreWorld s;
    StoreAttr& bag = s.Entry(43);  // 200 diamonds, a pack of 10 cards of quality 1, 2 level-up cards
    const std::map<int, int> before = TowerDebris();
    const float diamonds = s.Count(CurrencyType::Diamond);
    const std::vector<PaidAward> paid = s.store().StoreItemBuySuccess(bag);
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds + 200);

    std::map<int, int> cards;
    int cardTotal = 0;
    for (const PaidAward& line : paid) {
        if (ItemUtil::GetItemType(line.id) != ItemType::Tower) continue;
        cards[line.id] += line.count;
        cardTotal += line.count;
        EXPECT_EQ(line.quality, 1);
        EXPECT_EQ(line.icon, DataManager::Instance()->GetItemSpName(line.id));
    }
    EXPECT_EQ(cardTotal, 10);
    const std::map<int, int> after = TowerDebris();
    for (const auto& [id, debris] : after) {
        const int gained = debris - before.at(id);
        EXPECT_EQ(gained, cards.count(id) ? cards[id] : 0) << "tower " << id;
    }
    // The reward map lists what was paid, one row per icon.
    s.store().AddPaid(paid);
    int listed = 0;
    for (const auto& [icon, value] : s.store().showRewardDictionary)
        if (icon != "icon_dim" && icon != "icon_leveltool")
            listed += std::stoi(value.substr(0, value.find('_')));
    EXPECT_EQ(listed, 10);
    EXPECT_EQ(s.store().showRewardDictionary.at("icon_dim"), "200_0");
    // A gift bag counts as bought until the next day: its awards' counts are its count.
    EXPECT_EQ(bag.saveData.buyCount, 200 + 10 + 2);
    EXPECT_TRUE(s.store().GetDayGiftBag(43));
    s.store().NextDayRefresh();
    EXPECT_FALSE(s.store().GetDayGiftBag(43));
}

TEST(StorePurchase, TheRewardMapAddsCountsAndKeepsTheFirstQuality) {
    StoreWorld s;
    StoreDataManage& store = s.store();
    store.AddRawardKeyValue("XiaoPao", "3_2");
    store.AddRawardKeyValue("XiaoPao", "4_1");
    store.AddRawardKeyValue("icon_dim", "30_0");
    EXPECT_EQ(store.showRewardDictionary.at("XiaoPao"), "7_2");
    EXPECT_TRUE(store.CheckHaveRawardKey("icon_dim"));
    EXPECT_FALSE(store.CheckHaveRawardKey("icon_gold"));
}

TEST(StorePurchase, TheVipItemIsEntry38AndMakesThePlayerVip) {
    StoreWorld s;
    EXPECT_EQ(s.store().GetData(0x4000), &s.Entry(38));
    EXPECT_FALSE(s.store().GetIsVIP());
    s.store().StoreItemBuySuccess(s.Entry(38));
    EXPECT_TRUE(s.store().GetIsVIP());
    EXPECT_TRUE(DataManager::Hooks()->isVip());
}

// Monthly card: a full first day at purchase, then one half claim a day until 30 claims; a
// day after the last claim the card expires and can be bought again for a fresh run.
TEST(StoreMonthlyCard, PaysThirtyDaysThenExpiresAndRenews) {
    StoreWorld s({2024, 3, 1, 10, 0, 0});
    StoreDataManage& store = s.store();
    StoreAttr& card = s.Entry(StoreDataManage::kMonthlyCardId);
    const auto buyCard = [&] {
        const std::vector<PaidAward> paid = store.StoreItemBuySuccess(card);
        store.SetBuyCountAndTimeByStoreId(StoreDataManage::kMonthlyCardId);
        return paid;
    };
    store.GetMonthlyCardReward();  // no card: nothing
    EXPECT_EQ(s.rewardPops, 0);
    float diamonds = s.Count(CurrencyType::Diamond);
    ASSERT_EQ(buyCard().front().count, 100);
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds += 100);
    EXPECT_TRUE(store.GetIsMonthlyCard());

    s.economy.Pass(24 * 3600 - 60);  // 09:59 the next day
    store.GetMonthlyCardReward();
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds);
    EXPECT_EQ(store.GetBuyCount(39), 1);
    s.economy.Pass(60);
    store.GetMonthlyCardReward();
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds += 50);
    EXPECT_EQ(store.GetBuyCount(39), 2);
    EXPECT_EQ(store.showRewardDictionary.at("icon_dim"), "50_0");  // what was paid, not the full count
    EXPECT_EQ(s.rewardPops, 1);
    store.GetMonthlyCardReward();  // the same day again: nothing
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds);

    s.economy.store().SetInt("BUY_COUNT39", 29);
    s.economy.Pass(24 * 3600);
    store.GetMonthlyCardReward();
    EXPECT_EQ(store.GetBuyCount(39), 30);
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds += 50);
    s.economy.Pass(23 * 3600);
    store.GetMonthlyCardReward();
    EXPECT_TRUE(store.GetIsMonthlyCard());
    s.economy.Pass(3600);
    store.GetMonthlyCardReward();  // the 31st day pays nothing and ends the card
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds);
    EXPECT_FALSE(store.GetIsMonthlyCard());
    EXPECT_EQ(card.saveData.buyCount, 0);

    EXPECT_EQ(buyCard().front().count, 100);  // renewed: a full first day again
    EXPECT_EQ(store.GetBuyCount(39), 1);
    s.economy.Pass(24 * 3600);
    store.GetMonthlyCardReward();
    EXPECT_EQ(s.Count(CurrencyType::Diamond), diamonds + 100 + 50);
}

TEST(StoreDay, TheRollOverKeepsVipTheCardAndTheDiamondPacks) {
    StoreWorld s;
    for (const auto& attr : s.store().storeAttrs) {
        attr->saveData.buyCount = 1;
        attr->Save();
    }
    s.store().NextDayRefresh();
    const std::set<int> kept{38, 39, 45, 46, 47, 48, 49, 50};
    for (const auto& attr : s.store().storeAttrs)
        EXPECT_EQ(attr->saveData.buyCount, kept.count(attr->id) ? 1 : 0) << "entry " << attr->id;
    // A start on a later date runs the same refresh through the item router.
    s.Entry(2).GetReward(2);
    s.Entry(38).GetReward(1);
    s.economy.clock().Advance(24 * 3600);
    s.economy.Restart();
    EXPECT_EQ(s.Entry(2).saveData.buyCount, 0);
    EXPECT_EQ(s.Entry(38).saveData.buyCount, 2);
}

TEST(StoreDay, FourDistinctTechnologyOffersAreDrawnEachDay) {
    StoreWorld s;
    StoreDataManage& store = s.store();
    ASSERT_GE(store.technolgyStoreDatas.size(), 4u);
    for (int day = 0; day < 3; ++day) {
        const std::vector<StoreAttr*> offers = store.GetTechnologyData();
        ASSERT_EQ(offers.size(), 4u);
        EXPECT_EQ(std::set<StoreAttr*>(offers.begin(), offers.end()).size(), 4u);
        for (StoreAttr* offer : offers)
            EXPECT_EQ(ItemUtil::GetItemType(offer->FirstAwardId()), ItemType::TechDebris);
        store.NextDayRefresh();
        int chosen = 0;
        for (StoreAttr* attr : store.technolgyStoreDatas) chosen += attr->saveData.isChoice ? 1 : 0;
        EXPECT_EQ(chosen, 4);
    }
}

// Rows that name an unknown item, a charge with no product, a price in no currency, and a
// stored count that is not a number: each entry is unavailable, charges and pays nothing.
TEST(StoreBadInput, UntrustedEntriesAreUnavailableAndPayNothing) {
    const auto addRow = [](ConfigMgr& cfg, int id, std::string price, int charge, std::string award) {
        StoreData row = *cfg.FindStoreItem(3);
        row.id = id;
        row.priceType = price;
        row.priceTypeValue = price == "Money"     ? std::optional(CurrencyType::Money)
                             : price == "Diamond" ? std::optional(CurrencyType::Diamond)
                                                  : std::nullopt;
        row.chargeID = charge;
        row.awardID = {std::move(award)};
        cfg.storeItems.mDataMap.Insert(std::to_string(id), row);
    };
    platform::LogCapture log;
    auto store = platform::MakeMemoryStore();
    StoreWorld s(store_test::kMorning, [&](ConfigMgr& cfg) {
        addRow(cfg, 90, "Diamond", 0, "12345");  // no table has item 12345
        addRow(cfg, 91, "Money", 999, "8193");   // no product for charge 999
        addRow(cfg, 92, "Pearls", 0, "8193");    // no such currency
        addRow(cfg, 93, "Diamond", 0, "8193");   // damaged stored count, below
        CurrentWorld()->store().SetString("STORE_DATA_KEY93",
                                          R"({"buyCount":"lots","lastBuyTime":"","isChoice":false})");
        CurrentWorld()->store().SetString("BUY_COUNT37", "one");
    });
    s.SetCount(CurrencyType::Diamond, 1000);
    for (int id : {90, 91, 92, 93}) {
        StoreAttr& attr = s.Entry(id);
        EXPECT_FALSE(attr.available()) << id;
        EXPECT_EQ(s.BuyNow(attr), 0) << id;
        EXPECT_TRUE(s.store().StoreItemBuySuccess(attr).empty()) << id;
        EXPECT_EQ(s.Count(CurrencyType::Diamond), 1000) << id;
    }
    EXPECT_EQ(s.economy.Text("STORE_DATA_KEY93"), R"({"buyCount":"lots","lastBuyTime":"","isChoice":false})");
    EXPECT_EQ(s.store().GetBuyCount(37), 0);
    EXPECT_FALSE(s.Entry(37).available());
    EXPECT_TRUE(s.Entry(kClassicBox).available());
}

}  // namespace

namespace {

TEST(StorePurchase, AMissedOrderPaysItsMoneyEntryOnceAndAnUnknownChargeNothing) {
    StoreWorld s;
    StoreAttr& pack = s.Entry(45);  // 60 diamonds for money
    ASSERT_TRUE(pack.IsMoney());
    const float before = s.Count(CurrencyType::Diamond);
    EXPECT_TRUE(s.store().DeliverCharge(pack.chargeID()));
    const float after = s.Count(CurrencyType::Diamond);
    EXPECT_GT(after, before);
    platform::LogCapture log;
    EXPECT_FALSE(s.store().DeliverCharge(987654));
    EXPECT_TRUE(log.Contains("no store entry sells"));
    EXPECT_EQ(s.Count(CurrencyType::Diamond), after);
}

}  // namespace
