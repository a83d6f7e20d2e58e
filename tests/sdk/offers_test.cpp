// The server's gift offers and the promotion list: read strictly, none on any fault, and the
// offers reach the game through the device side.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sdk/KorvoSDK.h"
#include "sdk/push/GameShowData.h"
#include "sdk/user/DynamicCharge.h"
#include "tests/sdk/sdk_device_fixture.h"

namespace {

using namespace game;

// Checks the parsers for gift offers and for the promotion list, and the way an offer travels from
// the device to the game. The sample offer is used twice: parsed directly, then embedded in a
// device scenario and requested through the facade, whose answer is awaited by running simulated
// time. An offer is rejected whole on a fault, while the promotion list tolerates some foreign
// entries.
constexpr const char* kOffer =
    R"({"data": {"countdown": "2024-05-02 12:00:00", "current_time": "2024-05-01 12:00:00",
    "icon": "gift", "kac_pic": [{"skuId": "md_daily_1", "img_url": "a.png", "gift_content": "1_8193_50;1_8192_100"}]}})";

TEST(DynamicCharge, AnOfferIsReadWholeOrNotAtAll) {
    const std::optional<DynamicCharge> offer = ParseDynamicCharge(kOffer);
    ASSERT_TRUE(offer.has_value());
    // The end time is the countdown value taken as an absolute date, not a span added to
    // current_time.
    EXPECT_EQ(offer->endTime, (platform::DateTime{2024, 5, 2, 12, 0, 0}));
    EXPECT_EQ(offer->icon, "gift");
    ASSERT_EQ(offer->skus.size(), 1u);
    // gift_content is split at semicolons and the parts are read as type_id_count, so "1_8192_100"
    // becomes {8192, 100, 1}.
    EXPECT_EQ(offer->skus[0].items, (std::vector<GRewardItem>{{8193, 50, 1, GRewardType::添加物品},
                                                              {8192, 100, 1, GRewardType::添加物品}}));
    // An empty kac_pic list is a fault as well, and so is a single reward lacking its count, as in
    // "1_8193".
    const char* broken[] = {
        "",
        "[]",
        R"({"data": 1})",
        R"({"data": {"countdown": "tomorrow", "current_time": "2024-05-01 12:00:00", "kac_pic": [{}]}})",
        R"({"data": {"countdown": "2024-05-02 12:00:00", "current_time": "2024-05-01 12:00:00", "kac_pic": []}})",
        R"({"data": {"countdown": "2024-05-02 12:00:00", "current_time": "2024-05-01 12:00:00",
            "kac_pic": [{"gift_content": "1_8193"}]}})",
    };
    for (const char* text : broken) {
        // Declared inside the loop so that a message left by an earlier text can't satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ParseDynamicCharge(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(DynamicCharge, TheDeviceHandsItsOffersToTheGame) {
    // kOffer is itself a JSON object, so it is spliced in without quotes as the value of
    // dynamicCharge.
    sdk_test::SdkDeviceWorld game(std::string(R"({"dynamicCharge": )") + kOffer + "}");
    int answers = 0;
    std::optional<DynamicCharge> got;
    KorvoSDK::getDynamicChargeConfig([&](const std::optional<DynamicCharge>& offer) {
        ++answers;
        got = offer;
    });
    game.Run(1);
    // Counting the calls catches a repeated answer, which the stored offer alone would hide.
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->skus[0].skuId, "md_daily_1");
}

TEST(GameShowData, ThePromotionListSkipsNonObjectsAndFailsWithoutIds) {
    const auto games = ParseGameShowData(
        R"([{"id": 3, "title": "T", "download_link": "u", "url_scheme": "p", "screen": "1"}, 7, {"id": "4"}])");
    ASSERT_TRUE(games.has_value());
    // The bare 7 is skipped, leaving two games. The second has its id as the string "4", which is
    // read as the number 4.
    ASSERT_EQ(games->size(), 2u);
    EXPECT_EQ((*games)[0].downloadUrl, "u");
    EXPECT_EQ((*games)[0].packageName, "p");
    EXPECT_TRUE((*games)[0].isHorizontal);
    EXPECT_EQ((*games)[1].id, 4);
    EXPECT_FALSE((*games)[1].isHorizontal);
    // An object without a whole-number id is not skipped like the 7 above: it fails the whole
    // list.
    for (const char* text : {"", "{}", "[{\"title\": \"no id\"}]", "[{\"id\": 1.5}]"})
        EXPECT_FALSE(ParseGameShowData(text).has_value()) << text;
}

}  // namespace
