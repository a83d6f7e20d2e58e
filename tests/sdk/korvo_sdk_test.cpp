// The SDK facade: initialisation, test mode, server parameters and the parsed answers.
#include <gtest/gtest.h>

#include <string>

#include "sdk/KorvoSDK.h"
#include "sdk/SdkTypes.h"
#include "tests/progression/tasks_fixture.h"

namespace {

using namespace game;
using economy_test::EconomyWorld;

// Exercises the facade inside a full game world: which callback survives initialisation, how ad
// and charge requests are answered with and without test mode, and how server parameters, reward
// texts and prices are read. CountingCallback returns its id as the level, so a test can tell
// whether it replaced the callback already installed. The ad tests swap in their own ad module and
// record the answers, while the last test calls the parsers directly without a world.
struct CountingCallback final : SDKCallback {
    int id;
    explicit CountingCallback(int i) : id(i) {}
    void OnMailCountChanged(int) override {}
    void UseUIMode(int) override {}
    void OnGotServerData(const std::string&, const std::vector<GRewardItem>&) override {}
    std::string GetUserData() override { return {}; }
    void JumpPage(const std::string&) override {}
    int GetMaxScore() override { return id; }
    int GetGameLevel(bool) override { return id; }
    void ShowTips(const std::string&) override {}
};

TEST(KorvoSDKInit, KeepsTheFirstCallbackAndWritesTheFirstOpenDay) {
    EconomyWorld game;  // the services manager has already initialised the SDK with its own answers
    ASSERT_NE(KorvoSDK::mInf(), nullptr);
    const int level = KorvoSDK::mInf()->GetGameLevel(true);
    EXPECT_EQ(level, 1950);
    // The world already installed a callback that answers 1950. If this second Init replaced it,
    // the level below would be 7.
    KorvoSDK::Init(std::make_unique<CountingCallback>(7));
    EXPECT_EQ(KorvoSDK::mInf()->GetGameLevel(true), 1950);
    EXPECT_EQ(game.Text("first_open_day_"), "2024_3_1");
    EXPECT_TRUE(KorvoSDK::isFirstOpenDay());
    // Moving the clock by 86400 seconds changes the date, so the stored day no longer matches
    // today. The stored text itself must stay as it was, even after a restart.
    game.clock().Advance(24 * 3600);
    EXPECT_FALSE(KorvoSDK::isFirstOpenDay());
    game.Restart();
    EXPECT_EQ(game.Text("first_open_day_"), "2024_3_1") << "written once";
}

TEST(KorvoSDKTest, TestModeAnswersAtOnceWithoutThePlatform) {
#ifdef NDEBUG
    // GTEST_SKIP returns from the test body, so nothing below runs when NDEBUG is defined.
    GTEST_SKIP() << "the test switch works in debug builds only";
#endif
    EconomyWorld game;
    EXPECT_FALSE(KorvoSDK::test());
    KorvoSDK::SetTest(true);
    int moduleCalls = 0;
    // This module counts calls and drops the handler, so any ad answer recorded below must come
    // from test mode itself.
    KorvoSDK::SetAdModule([&](int, std::function<void(bool)>) { ++moduleCalls; });
    // The editor is told to refuse charges, yet bought must end up true: test mode answers before
    // this setting matters.
    KorvoSDK::SetEditorChargeResult(false);
    std::vector<std::tuple<bool, PushType, AdPlayResultCode>> ads;
    KorvoSDK::ShowAdAndVideo(
        -4, [&](bool ok, PushType type, AdPlayResultCode code, int) { ads.emplace_back(ok, type, code); });
    KorvoSDK::ShowAdAndVideo(
        2, [&](bool ok, PushType type, AdPlayResultCode code, int) { ads.emplace_back(ok, type, code); });
    bool bought = false;
    KorvoSDK::DoCharge(999, true, -1, -1, [&](bool ok) { bought = ok; });
    EXPECT_EQ(moduleCalls, 0);
    // The sign of the position picks the type: -4 is reported as Video and 2 as AD. Both succeed,
    // but with the code 未知 because no module produced a result.
    EXPECT_EQ(ads, (std::vector<std::tuple<bool, PushType, AdPlayResultCode>>{
                       {true, PushType::Video, AdPlayResultCode::未知},
                       {true, PushType::AD, AdPlayResultCode::未知}}));
    EXPECT_TRUE(bought);
}

TEST(KorvoSDKAds, TheAdModuleResultBecomesTheFacadeAnswer) {
    EconomyWorld game;
    // Answers at once with true for negative positions only, so -4 yields 成功 and 2 yields a
    // failure with 未知.
    KorvoSDK::SetAdModule([](int position, std::function<void(bool)> handler) { handler(position < 0); });
    std::vector<std::tuple<bool, PushType, AdPlayResultCode>> ads;
    auto record = [&](bool ok, PushType type, AdPlayResultCode code, int) {
        ads.emplace_back(ok, type, code);
    };
    KorvoSDK::ShowAdAndVideo(-4, record);
    KorvoSDK::ShowAdAndVideo(2, record);
    EXPECT_EQ(ads, (std::vector<std::tuple<bool, PushType, AdPlayResultCode>>{
                       {true, PushType::Video, AdPlayResultCode::成功},
                       {false, PushType::AD, AdPlayResultCode::未知}}));
}

TEST(KorvoSDKServer, ParametersComeFromTheControlMessageOrTheDefault) {
    EconomyWorld game;
    EXPECT_EQ(KorvoSDK::GetServerParamS("isCode", "1"), "1");
    // Values that aren't strings are kept as text: the number 5 reads back as "5" and the object
    // as compact JSON. An empty key gives the default even though the message holds a value for
    // it.
    KorvoSDK::onGotPackListData(R"({"param":{"isCode":"0","offer":{"a":1},"n":5,"":"x"}})");
    EXPECT_EQ(KorvoSDK::GetServerParamS("isCode", "1"), "0");
    EXPECT_EQ(KorvoSDK::GetServerParamS("offer", ""), R"({"a":1})");
    EXPECT_EQ(KorvoSDK::GetServerParamS("n", ""), "5");
    EXPECT_EQ(KorvoSDK::GetServerParamS("", "d"), "d");
    // Text that can't be parsed leaves the earlier parameters in place, so isCode is still "0" and
    // not the default "1".
    KorvoSDK::onGotPackListData("not json");
    EXPECT_EQ(KorvoSDK::GetServerParamS("isCode", "1"), "0") << "a bad message changes nothing";
}

TEST(SdkTypes, RewardTextsAndDisplayPrices) {
    struct RewardCase {
        const char* text;
        GRewardItem expected;
    };
    // For type 3 the id decides the kind: 0 and -1 have their own, while 7 falls back to 添加物品. An
    // unreadable id, as in "1_x_5", becomes -1 here and doesn't reject the text.
    const RewardCase rewards[] = {
        {"1_8193_50", {8193, 50, 1, GRewardType::添加物品}},
        {"2_4096_1", {4096, 1, 2, GRewardType::升级物品}},
        {"3_0_1", {0, 1, 3, GRewardType::解锁后面关卡}},
        {"3_-1_1", {-1, 1, 3, GRewardType::开启全关卡}},
        {"3_7_1", {7, 1, 3, GRewardType::添加物品}},
        {"1_x_5", {-1, 5, 1, GRewardType::添加物品}},
        {"9_1_1", {1, 1, 9, GRewardType::类型未知}},
    };
    // FromText returns an optional, and an empty one is unequal to any item, so a failed parse
    // fails here too.
    for (const RewardCase& c : rewards) EXPECT_EQ(GRewardItem::FromText(c.text), c.expected) << c.text;
    EXPECT_FALSE(GRewardItem::FromText("1_2").has_value());

    struct PriceCase {
        std::int64_t micros;
        const char* expected;
    };
    // A price is micros divided by 1,000,000, without trailing zeros: 990000 gives 0.99 and
    // 5000000 gives 5.
    for (const PriceCase& c :
         {PriceCase{990000, "USD 0.99"}, PriceCase{5000000, "USD 5"}, PriceCase{4990000, "USD 4.99"}}) {
        SkuDetails d;
        d.mPriceCurrencyCode = "USD";
        d.mPriceAmountMicros = c.micros;
        EXPECT_EQ(d.getDisplayPrice(), c.expected);
    }
    const std::optional<SkuDetails> parsed = SkuDetails::FromJson(
        R"({"cIndex":3,"productId":"p","price_amount_micros":2990000,"price_currency_code":"EUR","is_sub":1})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->mChargeIndex, 3);
    EXPECT_TRUE(parsed->isMonth);
    EXPECT_EQ(parsed->getDisplayPrice(), "EUR 2.99");
    // Valid JSON that is an array and not an object yields no details.
    EXPECT_FALSE(SkuDetails::FromJson("[1]").has_value());
}

}  // namespace
