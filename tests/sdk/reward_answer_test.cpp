// The strict parsers of the SDK's device answers, and the funnel events as they reach the
// device side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/KorvoSDK.h"
#include "sdk/analytics/Analystics.h"
#include "sdk/user/RewardAnswer.h"
#include "tests/sdk/sdk_device_fixture.h"

namespace {

using namespace game;
using Kind = RewardAnswer::Kind;

// Checks how strictly answers from the device are parsed, and that game events are written to the
// device's journal as often as they should be. The reward cases run through one table that
// compares the kind, the number of items and whether faults were noted. SDKMessage is the looser
// reader: it falls back to defaults where the reward parser reports a failure. The event test
// counts journal lines before and after sending.
TEST(RewardAnswer, ParsesStrictlyAndNamesWhatWentWrong) {
    struct Case {
        const char* text;
        Kind kind;
        std::size_t items;
    };
    // A missing status counts as refused, and an empty list is a valid answer with no rewards. One
    // bad entry discards the good ones, so "1_8193_5" next to "1_2" yields no items. A count of
    // 99999999999 doesn't fit a 32-bit integer, and a leading plus sign is refused too.
    const Case cases[] = {
        {"", Kind::Empty, 0},
        {"nope", Kind::NotObject, 0},
        {"[]", Kind::NotObject, 0},
        {R"({"status":"0","data":["1_8193_5"]})", Kind::Refused, 0},
        {R"({"data":["1_8193_5"]})", Kind::Refused, 0},
        {R"({"status":"1"})", Kind::NoList, 0},
        {R"({"status":"1","data":"1_8193_5"})", Kind::NoList, 0},
        {R"({"status":"1","data":[]})", Kind::Rewards, 0},
        {R"({"status":1,"data":["1_8192_100","3_0_1"]})", Kind::Rewards, 2},
        {R"({"status":"1","data":["1_x_5"]})", Kind::Malformed, 0},
        {R"({"status":"1","data":["1_8193_5","1_2"]})", Kind::Malformed, 0},
        {R"({"status":"1","data":["1_2_3_4"]})", Kind::Malformed, 0},
        {R"({"status":"1","data":["1_8193_99999999999"]})", Kind::Malformed, 0},
        {R"({"status":"1","data":[5]})", Kind::Malformed, 0},
        {R"({"status":"1","data":["+1_8193_5"]})", Kind::Malformed, 0},
    };
    for (const Case& c : cases) {
        const RewardAnswer answer = ParseRewardAnswer(c.text);
        EXPECT_EQ(answer.kind, c.kind) << c.text;
        EXPECT_EQ(answer.items.size(), c.items) << c.text;
        // Faults are expected exactly when the kind is Malformed; a refusal or a missing list
        // leaves them empty.
        EXPECT_EQ(answer.faults.empty(), c.kind != Kind::Malformed) << c.text;
    }
    const RewardAnswer two = ParseRewardAnswer(R"({"status":"1","data":["1_8192_100","3_0_1"]})");
    EXPECT_EQ(two.items[0], (GRewardItem{8192, 100, 1, GRewardType::添加物品}));
    EXPECT_EQ(two.items[1], (GRewardItem{0, 1, 3, GRewardType::解锁后面关卡}));
}

TEST(SDKMessage, StatusDataAndTheRestAsText) {
    const SDKMessage m = SDKMessage::Parse(R"({"status":"2","data":"d","n":5,"o":{"a":1}})");
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.data, "d");
    EXPECT_EQ(m.tryGet("n"), "5");
    EXPECT_EQ(m.tryGet("o"), R"({"a":1})");
    EXPECT_EQ(m.tryGet("missing", "x"), "x");
    // A status that isn't a number reads as 0, and a message that isn't an object has no values.
    EXPECT_EQ(SDKMessage::Parse(R"({"status":"abc"})").status, 0);
    EXPECT_TRUE(SDKMessage::Parse("[1]").values.empty());
}

TEST(GameEvents, OnceOnlyEventsAndTheLevelFunnelReachTheDevice) {
    sdk_test::SdkDeviceWorld game;
    auto social = [&] {
        std::size_t n = 0;
        // The comparison adds 1 for a line that contains the quoted word and 0 otherwise.
        for (const std::string& line : game.device().journalLines())
            n += line.find("\"social\"") != std::string::npos;
        return n;
    };
    GameEvents::sendEnterMainPage();
    // Saved before the second send, so the two counts show that the first call did send and the
    // repeat did not.
    const std::size_t afterFirst = social();
    GameEvents::sendEnterMainPage();
    EXPECT_EQ(afterFirst, 1u);
    EXPECT_EQ(social(), 1u) << "once per installation";
    // The stored mark outlives the call, which is what lets the event stay limited to one per
    // installation.
    EXPECT_EQ(game.store().GetInt("tag_FirstLoginScreen"), 1);
    GameEvents::sendGameStart(120);
    EXPECT_EQ(social(), 1u) << "no social event above level 99";
    // 99 is the last level that still sends, so the count goes from 1 to 2, while 120 left it at
    // 1.
    GameEvents::sendGameStart(99);
    EXPECT_EQ(social(), 2u);
}

}  // namespace
