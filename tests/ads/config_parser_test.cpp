// The configuration and event texts read as pure functions: units, pools, position rules,
// the error that stops a parse, and texts that are not what they should be.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ads/config/AdConfigParser.h"
#include "ads/play/LoadEvents.h"
#include "platform/Json.h"

namespace {

using game::AdType;
using game::AdUnitParse;
using Outcome = game::AdUnitParse::Outcome;

// `logFragment` is looked for anywhere in the parse's log, so a row need not give the whole line.
struct UnitCase {
    const char* text;
    Outcome outcome;
    const char* logFragment;
};

// A Skip loses one unit, while an Abort ends the whole parse. A type that is a number but no known
// kind, such as 42, is skipped; one that is no whole number, such as "video" or "1.5", aborts.
// Fields after the seventh are ignored.
TEST(AdConfigParser, UnitTexts) {
    const UnitCase cases[] = {
        {"admob|app|key|u1|1|5|12.5", Outcome::Ok, ""},
        {" admob | app | key | u1 | 1 | 5 | 12.5 |extra", Outcome::Ok, ""},
        {"admob|app|key|u1|1|5", Outcome::Skip, "分割长度小于[7]"},
        {"", Outcome::Skip, "广告详情为空: 4"},
        {"admob app key", Outcome::Skip, "广告详情格式不正确: admob app key"},
        {" |app|key|u1|1|5|1", Outcome::Skip, "平台名称不能为空字符"},
        {"admob|app|key|u1|-1|5|1", Outcome::Skip, "指定广告类型不正确： -1"},
        {"admob|app|key|u1|42|5|1", Outcome::Skip, "指定广告类型不正确： 42"},
        {"admob|app|key|u1|video|5|1", Outcome::Abort, "video"},
        {"admob|app|key|u1|1.5|5|1", Outcome::Abort, "1.5"},
    };
    for (const UnitCase& c : cases) {
        // The 4 comes back at the end of one expected log text, which shows that this argument
        // reaches the message.
        const AdUnitParse parsed = game::ParseAdUnitText(c.text, 4);
        EXPECT_EQ(parsed.outcome, c.outcome) << c.text;
        EXPECT_NE(parsed.log.find(c.logFragment), std::string::npos) << c.text << " -> " << parsed.log;
    }
    // Parsed again for its fields: the spaces around each one must be gone, and type 1 must read
    // as Video.
    const AdUnitParse ok = game::ParseAdUnitText(" admob | app | key | u1 | 1 | 5 | 12.5 |extra", 0);
    ASSERT_TRUE(ok.detail);
    EXPECT_EQ(ok.detail->mAdPlat, "admob");
    EXPECT_EQ(ok.detail->mAdAppID, "app");
    EXPECT_EQ(ok.detail->mAdAppKey, "key");
    EXPECT_EQ(ok.detail->mAdUnitID, "u1");
    EXPECT_EQ(ok.detail->mAdUnitType, AdType::Video);
    EXPECT_EQ(ok.detail->mAdUnitLimit, 5);
    EXPECT_FLOAT_EQ(ok.detail->mAdUnitECPM, 12.5f);
}

// Unlike the unit type, a bad limit or eCPM does not reject the unit; it reads as 0. That covers
// numbers too large to hold: 1e99 is beyond a float's range of about 3.4e38, and as a limit it
// gives 0 rather than the largest int.
TEST(AdConfigParser, LimitAndEcpmReadZeroWhenUnreadableOrNotFinite) {
    for (const char* text :
         {"a|b|c|u|1|many|lots", "a|b|c|u|1||nan", "a|b|c|u|1|1e99|inf", "a|b|c|u|1| |1e99"}) {
        const AdUnitParse parsed = game::ParseAdUnitText(text, 0);
        ASSERT_EQ(parsed.outcome, Outcome::Ok) << text;
        EXPECT_EQ(parsed.detail->mAdUnitLimit, 0) << text;
        EXPECT_EQ(parsed.detail->mAdUnitECPM, 0.0f) << text;
    }
}

// Mixes good and faulty entries in one text. Faults of this sort cost only their own entry, so the
// document stays usable and no abort is set.
TEST(AdConfigParser, PoolsRulesAndTheirFaults) {
    const std::string text = R"({"status": 1,
        "coverParam": [{"site": "-6", "rate": 40, "limit": 3}, {"site": "x", "rate": 1}, 7, {"site": 2}],
        "data": [
            {"pool_type": -1, "ad_detail": []},
            {"ad_detail": ["a|b|c|u|1|1|1"]},
            {"pool_type": 1},
            {"pool_type": 99, "ad_detail": []},
            {"pool_type": "1", "retryTimes": 5, "batchSize": "2", "pos_control": " 1,2 ",
             "ad_detail": ["admob|a|k|u1|1|5|5", "bad"]}
        ]})";
    const game::AdConfigDoc doc = game::ParseAdConfigText(text);
    ASSERT_TRUE(doc.usable());
    // Two of the four entries survive: "x" is no number and 7 is no object. A site may be the text
    // "-6" or the number 2.
    ASSERT_EQ(doc.covers.size(), 2u);
    EXPECT_EQ(doc.covers[0].position, -6);
    EXPECT_EQ(doc.covers[0].mPushRate, 40);
    EXPECT_EQ(doc.covers[0].maxPlayTimeOneDay, 3);
    EXPECT_EQ(doc.covers[1].position, 2);
    // The entry for site 2 gives no rate, and a missing rate reads as 0.
    EXPECT_EQ(doc.covers[1].mPushRate, 0);
    // Faulty pools keep their place in the list and carry a `skipLog`, so the indexes here match
    // the order in the text.
    ASSERT_EQ(doc.pools.size(), 5u);
    EXPECT_EQ(doc.pools[0].skipLog, "广告类型下发错误[-1]");
    // This entry has no pool_type; it reads as -1 and so gets the same message as the explicit -1
    // before it.
    EXPECT_EQ(doc.pools[1].skipLog, "广告类型下发错误[-1]");
    EXPECT_EQ(doc.pools[2].skipLog, "广告详情下发为空");
    EXPECT_EQ(doc.pools[3].skipLog, "广告类型下发错误[99]");
    const game::AdPoolConfig& pool = doc.pools[4];
    EXPECT_TRUE(pool.skipLog.empty());
    EXPECT_EQ(pool.poolType, 1);
    EXPECT_EQ(pool.retryTimes, 5);
    // Written as the text "2" in the configuration, yet read as a number.
    EXPECT_EQ(pool.batchSize, 2);
    // The rule is kept as written, spaces included; unlike a unit's fields it is not trimmed here.
    EXPECT_EQ(pool.posControl, " 1,2 ");
    ASSERT_EQ(pool.units.size(), 2u);
    EXPECT_EQ(pool.units[0].outcome, Outcome::Ok);
    // The text "bad" stays in the list as a skipped unit instead of being left out.
    EXPECT_EQ(pool.units[1].outcome, Outcome::Skip);
    EXPECT_FALSE(doc.abortError);
}

// The type "one" in the second pool ends the parse there: pool 2 is never added, and v3 is never
// read.
TEST(AdConfigParser, AMalformedUnitTypeStopsTheWholeParse) {
    const std::string text = R"({"status": 1, "data": [
        {"pool_type": 0, "ad_detail": ["admob|a|k|i1|0|5|5"]},
        {"pool_type": 1, "ad_detail": ["admob|a|k|v1|1|5|5", "admob|a|k|v2|one|5|5", "admob|a|k|v3|1|5|5"]},
        {"pool_type": 2, "ad_detail": ["admob|a|k|b1|2|5|5"]}]})";
    const game::AdConfigDoc doc = game::ParseAdConfigText(text);
    ASSERT_TRUE(doc.abortError);
    ASSERT_EQ(doc.pools.size(), 2u);
    EXPECT_FALSE(doc.pools[0].aborted);
    EXPECT_TRUE(doc.pools[1].aborted);
    // These are v1, which parsed, and v2, the unit that caused the abort.
    EXPECT_EQ(doc.pools[1].units.size(), 2u);
}

// Covers texts that are no JSON, JSON that is no object, and objects whose status is 0, 2 or
// absent.
TEST(AdConfigParser, TextsThatAreNotAConfiguration) {
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"status\": 0, \"data\": []}",
                             "{\"status\": \"2\"}", "{\"data\": []}"}) {
        const game::AdConfigDoc doc = game::ParseAdConfigText(text);
        EXPECT_FALSE(doc.usable()) << text;
        EXPECT_TRUE(doc.pools.empty()) << text;
    }
    // Status may also be the text "1", and a configuration without a data list still counts as
    // usable.
    EXPECT_TRUE(game::ParseAdConfigText("{\"status\": \"1\"}").usable());
}

// Cut, doubled and flipped bytes of a real configuration: the parser answers, never throws.
TEST(AdConfigParser, DamagedTextsNeverThrow) {
    const std::string base =
        R"({"status":1,"coverParam":[{"site":"1","rate":50,"limit":3}],"data":[{"pool_type":1,"batchSize":2,"ad_detail":["admob|a|k|u1|1|5|12.5","fb|a|k|u2|1|3|8"]}]})";
    // The fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string text = base;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can leave the text empty, and the remainder by its size below would then divide
        // by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    // May be any byte value, so the parser also meets control characters and
                    // broken UTF-8.
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    // Removes 1 to 8 bytes; near the end erase stops at the last one, so no bounds
                    // check is needed.
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    // substr makes a copy first, so putting a piece of the text back into itself
                    // is well defined.
                    text.insert(at, text.substr(at, 1 + rng() % 8));
            }
        }
        EXPECT_NO_THROW({
            (void)game::ParseAdConfigText(text);
            (void)game::ParseEventData(text);
        }) << text;
    }
}

TEST(AdEventParser, EventTexts) {
    const game::EventData full = game::ParseEventData(
        R"({"code": 3, "msg": "no fill", "revert": {"channel": "admob", "unit": "u1", "unitType": 1, "pool": "1"}})");
    // A full event: unitType comes as a number and pool as the text "1", and both read as 1.
    EXPECT_EQ(full.code, 3);
    EXPECT_EQ(full.message, "no fill");
    EXPECT_EQ(full.channel, "admob");
    EXPECT_EQ(full.unit, "u1");
    EXPECT_EQ(full.type, 1);
    EXPECT_EQ(full.poolType, 1);

    // Each text is unreadable, no object, or has a member of the wrong type; all give the same
    // defaults.
    for (const char* text : {"", "garbage", "[]", "{\"code\": \"x\"}", "{\"revert\": 5}"}) {
        const game::EventData event = game::ParseEventData(text);
        EXPECT_EQ(event.code, 0) << text;
        // Missing numbers read as -1 because 0 is a real pool and a real unit type; the code alone
        // falls back to 0.
        EXPECT_EQ(event.poolType, -1) << text;
        EXPECT_EQ(event.type, -1) << text;
        EXPECT_TRUE(event.channel.empty()) << text;
    }
    // A message sent as a number is turned into text rather than dropped.
    EXPECT_EQ(game::ParseEventData(R"({"msg": 12})").message, "12");
}

}  // namespace
