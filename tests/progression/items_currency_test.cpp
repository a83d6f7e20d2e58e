// Currencies: starting gold, the stored record text, listeners and pay-or-fail prices.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Conversion.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::GameWorld;

// The entry belongs to the manager of the current world, so fetch it again after a Restart instead
// of keeping the reference.
CurrencyAttr& Currency(CurrencyType type) {
    CurrencyAttr* attr = CurrencyDataManage::Instance()->GetData(type);
    EXPECT_NE(attr, nullptr);
    return *attr;
}

TEST(Currency, FirstStartGrantsGoldOnceAndWritesTheRecordText) {
    GameWorld game;
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin), 100.0f);
    // The text is compared exactly, including the decimal in 100.0, because this is the form in
    // which saved records are kept.
    EXPECT_EQ(game.Text("CURRENCY_DATA_KEY8192"), R"({"count":100.0})");
    // This marker records that the starting gold was paid; it is what keeps the restart below at
    // 100 instead of 200.
    EXPECT_EQ(game.store().GetInt("CURRENCY_DATA_KEYFirst"), 1);
    // Currencies never paid keep no record.
    EXPECT_FALSE(game.store().HasKey("CURRENCY_DATA_KEY8193"));

    // This goes through the general item router rather than the currency manager. The numeric type
    // is the item id, 8193 for diamonds, and also the end of the record's key.
    DataManager::Instance()->CollectData(static_cast<int>(CurrencyType::Diamond), 50);
    EXPECT_EQ(game.Text("CURRENCY_DATA_KEY8193"), R"({"count":50.0})");

    game.Restart();
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin), 100.0f);
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Diamond), 50.0f);
}

TEST(Currency, ListOrderFollowsTheTableAndUnknownCountsZero) {
    GameWorld game;
    std::vector<int> ids;
    for (const auto& attr : CurrencyDataManage::Instance()->currencyAttrs) ids.push_back(attr->id);
    EXPECT_EQ(ids, (std::vector<int>{8192, 8193, 8194, 8195, 8196, 8197, 8198}));
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Money), 0.0f);
    // 0x2FFF is 12287, outside the listed ids. GetData answers null for it, so its callers must
    // check, while GetCount can be used directly.
    EXPECT_EQ(CurrencyDataManage::Instance()->GetData(0x2FFF), nullptr);
}

TEST(Currency, DamagedRecordIsLoggedAndReadAsZero) {
    GameWorld game;
    game.store().SetString("CURRENCY_DATA_KEY8193", "{count:12");
    // The two records are damaged in different ways: the first is not valid JSON, the second
    // parses but holds text where a number belongs. Both must read as 0 and be named in the log.
    game.store().SetString("CURRENCY_DATA_KEY8194", R"({"count":"many"})");
    game.Restart();
    // The records are read when the manager is first used after the restart, so the capture has to
    // be open before Instance() is called.
    platform::LogCapture log;
    CurrencyDataManage* currencies = CurrencyDataManage::Instance();
    EXPECT_EQ(currencies->GetCount(CurrencyType::Diamond), 0.0f);
    EXPECT_EQ(currencies->GetCount(CurrencyType::PartCoin), 0.0f);
    EXPECT_TRUE(log.Contains("CURRENCY_DATA_KEY8193"));
    EXPECT_TRUE(log.Contains("CURRENCY_DATA_KEY8194"));
    // Gold was granted on the first start only.
    EXPECT_EQ(currencies->GetCount(CurrencyType::Coin), 100.0f);
}

struct Listener {
    int calls = 0;
    void OnChange() { ++calls; }
};

TEST(Currency, ListenersHearEveryChangeUntilRemoved) {
    GameWorld game;
    CurrencyAttr& diamonds = Currency(CurrencyType::Diamond);
    // Both objects register the same method, so removing one must match on the object as well as
    // on the method.
    Listener a, b;
    diamonds.RegisterRefresh(Callback::Of(&a, &Listener::OnChange));
    diamonds.RegisterRefresh(Callback::Of(&b, &Listener::OnChange));
    diamonds.GetReward(5);
    diamonds.Reduce(2);
    EXPECT_EQ(a.calls, 2);
    // The callback is built anew here; removal works because two callbacks made from the same
    // object and method count as equal.
    diamonds.RemoveRefresh(Callback::Of(&a, &Listener::OnChange));
    diamonds.GetReward(1);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 3);
    // Writing the count directly neither saves nor notifies.
    diamonds.SetCount(99);
    EXPECT_EQ(b.calls, 3);
    // The saved amount is still 5 - 2 + 1 = 4 although the count in memory is now 99.
    EXPECT_EQ(game.Text("CURRENCY_DATA_KEY8193"), R"({"count":4.0})");
}

TEST(Currency, PricesAreChargedOnlyWhenCovered) {
    struct Case {
        float balance;
        int price;
        bool paid;
        float after;
    };
    // A balance equal to the price is enough and leaves 0, while 9.5 does not cover 10 and nothing
    // is taken, not even in part.
    const Case cases[] = {
        {10.0f, 10, true, 0.0f},
        {9.5f, 10, false, 9.5f},
        {100.0f, 2, true, 98.0f},
        {0.0f, 1, false, 0.0f},
    };
    for (const Case& c : cases) {
        GameWorld game;
        CurrencyAttr& gold = Currency(CurrencyType::Coin);
        gold.SetCount(c.balance);
        // SetCount alone leaves the record as it was, so the balance is saved first; otherwise the
        // text kept in before would not show this case's amount.
        gold.Save();
        const std::string before = game.Text("CURRENCY_DATA_KEY8192");
        Listener heard;
        gold.RegisterRefresh(Callback::Of(&heard, &Listener::OnChange));
        // An empty optional tells a callback that did not run from one that answered false. It is
        // checked right after the call, so the answer must arrive before ReduceData returns.
        std::optional<bool> answer;
        const bool paid = CurrencyDataManage::Instance()->ReduceData(CurrencyType::Coin, c.price,
                                                                     [&](bool ok) { answer = ok; });
        SCOPED_TRACE(testing::Message() << "balance " << c.balance << " price " << c.price);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(answer, c.paid);
        EXPECT_EQ(gold.Count(), c.after);
        EXPECT_EQ(heard.calls, c.paid ? 1 : 0);
        if (!c.paid) {
            EXPECT_EQ(game.Text("CURRENCY_DATA_KEY8192"), before);
        }
    }
}

TEST(Currency, VideoPriceGoesToTheVideoServiceAndChargesNothing) {
    GameWorld game;
    std::optional<bool> answer;
    {
        platform::LogCapture log;
        // For ADS the number is not a price but the placement handed to the video service. With no
        // service set the answer is false, so the caller is not left waiting.
        CurrencyDataManage::Instance()->ReduceData(CurrencyType::ADS, -4, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, false);
        EXPECT_TRUE(log.Contains("No rewarded video service"));
    }
    int placement = 0;
    // The service gets the placement and a callback for the outcome. This one reports success at
    // once, and that result must reach the buyer's own callback.
    CurrencyDataManage::SetRewardedVideo([&](int p, std::function<void(bool)> done) {
        placement = p;
        done(true);
    });
    CurrencyDataManage::Instance()->ReduceData(CurrencyType::ADS, -5, [&](bool ok) { answer = ok; });
    EXPECT_EQ(placement, -5);
    EXPECT_EQ(answer, true);
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin), 100.0f);
}

TEST(Currency, NumberText) {
    GameWorld game;
    CurrencyAttr& gold = Currency(CurrencyType::Coin);
    gold.SetCount(1234567.0f);
    // Gold is shown through the shared unit conversion, while diamonds are written out in full
    // with a fraction just where there is one: 300 but 12.5.
    EXPECT_EQ(gold.NumStr(), Conversion::StringUnit(1234567.0f));
    CurrencyAttr& diamonds = Currency(CurrencyType::Diamond);
    diamonds.SetCount(300.0f);
    EXPECT_EQ(diamonds.NumStr(), "300");
    diamonds.SetCount(12.5f);
    EXPECT_EQ(diamonds.NumStr(), "12.5");
    diamonds.SetCount(100000.0f);
    EXPECT_EQ(diamonds.NumStr(), "100000") << "plain decimals, no exponent";
    // 3000000000 is beyond the 32-bit int limit of 2147483647, so the text cannot be made by way
    // of an int. A float holds this value exactly, which makes the comparison exact too.
    diamonds.SetCount(3.0e9f);
    EXPECT_EQ(diamonds.NumStr(), "3000000000");
}

}  // namespace
