// Damaged stored values: read with a safe value, written back corrected, logged once.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/SaveRecords.h"
#include "foundation/save/StoredValues.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

struct SaveWorld : foundation_test::GameTestWorld {
    SaveWorld() : GameTestWorld({.now = foundation_test::kNoon, .frame = foundation_test::kFrame}) {}
};

int CountLines(const platform::LogCapture& log, const std::string& fragment) {
    const auto lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

TEST(SaveRepair, DamagedRecordsReadSafelyAreWrittenBackAndLoggedOnce) {
    struct Case {
        const char* name;
        std::string stored;
        std::string corrected;
    };
    // Text that is not a JSON object, or a count of the wrong type, gives the default 0. A
    // negative count is raised to 0, and 1e39, too big for a float (about 3.4e38), comes down to
    // 1e38. The last record is valid JSON with a count of 1, but its padding alone is
    // kMaxRecordBytes long, so the whole text is over the limit and the count is lost.
    const Case cases[] = {
        {"not JSON", "{\"count\":", R"({"count":0.0})"},
        {"not an object", "[1,2]", R"({"count":0.0})"},
        {"wrong type", R"({"count":"lots"})", R"({"count":0.0})"},
        {"negative gold", R"({"count":-50})", R"({"count":0.0})"},
        {"beyond a float", R"({"count":1e39})", R"({"count":1e+38})"},
        {"too large", std::string(R"({"count":1,"pad":")") + std::string(kMaxRecordBytes, 'x') + "\"}",
         R"({"count":0.0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since all of them use the same key and count its log lines.
        SaveWorld t;
        t.storage->SetString("CURRENCY_DATA_KEY8192", c.stored);
        platform::LogCapture log;
        // The stored key is the name with the id put after it, here CURRENCY_DATA_KEY8192. This
        // read repairs the store, so the second one finds a sound record.
        const auto first = PlayerSaveTool::LoadData<CurrencySaveData>("CURRENCY_DATA_KEY", 8192);
        EXPECT_EQ(t.storage->GetString("CURRENCY_DATA_KEY8192"), c.corrected);
        EXPECT_EQ(CountLines(log, "CURRENCY_DATA_KEY8192"), 2) << "the fault and the write-back";
        const auto second = PlayerSaveTool::LoadData<CurrencySaveData>("CURRENCY_DATA_KEY", 8192);
        EXPECT_EQ(first, second);
        EXPECT_EQ(CountLines(log, "CURRENCY_DATA_KEY8192"), 2) << "read again: nothing more to say";
        EXPECT_GE(first.count, 0);
        EXPECT_LE(first.count, kMaxCurrencyCount * 1.0001);
    }
}

// Each field is corrected by itself: star 99999999 is lowered to its limit while debrisNum 3
// beside it stays. A state out of range becomes a named one, 9 giving Recieved and -1 giving Lock.
TEST(SaveRepair, FieldsAreKeptInTheirRanges) {
    SaveWorld t;
    t.storage->SetString("ACHIEVEMENT_DATA_KEY3", R"({"curnum":-7,"list":2,"state":9})");
    t.storage->SetString("DAILY_TASK_DATA_KEY1", R"({"state":-1,"curNum":2147483647})");
    t.storage->SetString("TOWER_DATA_KEY4096",
                         R"({"star":99999999,"debrisNum":3,"isNew":true,"isAttack":true})");
    const auto achievement = PlayerSaveTool::LoadData<AchievementSaveData>("ACHIEVEMENT_DATA_KEY", 3);
    EXPECT_EQ(achievement, (AchievementSaveData{0, 2, AchieveState::Recieved}));
    const auto task = PlayerSaveTool::LoadData<DailyTaskSaveData>("DAILY_TASK_DATA_KEY", 1);
    EXPECT_EQ(task.state, DailyTaskState::Lock);
    EXPECT_EQ(task.curNum, static_cast<int>(kMaxStoredCount));
    const auto tower = PlayerSaveTool::LoadData<TowerSaveData>("TOWER_DATA_KEY", 4096);
    EXPECT_EQ(tower.star, static_cast<int>(kMaxStoredLevel));
    EXPECT_EQ(tower.debrisNum, 3);
    // Sound records are left exactly as they are.
    const std::string sound = R"({"star":2,"debrisNum":5,"isNew":false,"isAttack":true})";
    t.storage->SetString("TOWER_DATA_KEY4097", sound);
    (void)PlayerSaveTool::LoadData<TowerSaveData>("TOWER_DATA_KEY", 4097);
    // Compares the full text, so even a rewrite with other spacing or member order would fail.
    EXPECT_EQ(t.storage->GetString("TOWER_DATA_KEY4097"), sound);
}

// Pieces are separated by #. One that does not parse is left out and the rest close up, while a
// bad field is corrected inside its piece: three pieces become two, and level -3 becomes 0.
TEST(SaveRepair, ListsAreWrittenBackWithoutTheirDamagedPieces) {
    SaveWorld t;
    t.storage->SetString(
        "Technology_DATA_KEY",
        R"({"technology":1,"level":2,"equipPosID":0}#garbage#{"technology":2,"level":-3,"equipPosID":1})");
    const auto list = PlayerSaveTool::LoadListData<TechnologySaveData>("Technology_DATA_KEY");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].level, 0);
    EXPECT_EQ(t.storage->GetString("Technology_DATA_KEY"),
              R"({"technology":1,"level":2,"equipPosID":0}#{"technology":2,"level":0,"equipPosID":1})");
}

TEST(SaveRepair, AnObjectOfManyMembersKeepsItsOrderAndTheLastOfARepeat) {
    // 300,000 members: each one's lookup used to scan all the others.
    std::string text = "{";
    for (int i = 0; i < 300000; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Each member above ends in a comma, so this last one closes the object properly and makes
    // 300,001 in all.
    text += R"("count":5})";
    std::string error;
    const auto json = platform::ParseJson(text, &error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(json->size(), 300001u);
    EXPECT_EQ((*json)["count"], 5);
    EXPECT_EQ(json->begin().key(), "m0") << "members keep their order";
    // The last value of a lands in the first one's place, so 3 stands before b.
    const auto dup = platform::ParseJson(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(dup);
    EXPECT_EQ(platform::DumpJson(*dup), R"({"a":3,"b":2})") << "a repeated member keeps its last value";
}

TEST(StoredValues, IntsFlagsAndDatesAreClampedWrittenBackAndLoggedOnce) {
    SaveWorld t;
    platform::KeyValueStore& store = *t.storage;
    store.SetInt("CHECKPOINT_CUR_KEY", std::numeric_limits<int>::max() - 3);
    store.SetInt("isFailed", 5);
    store.SetString("OVERWORLDPERSON_PERCENT", "high");
    store.SetString("OVERWORLDPERSON_NEXTCHECKTIME", "yesterday");
    platform::LogCapture log;
    // The first pass writes the corrected values back; the next two read those and have nothing to
    // log.
    for (int read = 0; read < 3; ++read) {
        // After the key come the default, the lowest and the highest value allowed.
        EXPECT_EQ(ReadStoredInt(store, "CHECKPOINT_CUR_KEY", 1, 1, 10'000'000), 10'000'000);
        EXPECT_FALSE(ReadStoredFlag(store, "isFailed", false));
        EXPECT_EQ(ReadStoredInt(store, "OVERWORLDPERSON_PERCENT", 25, 25, 95), 25);
        EXPECT_EQ(ReadStoredDateTime(store, "OVERWORLDPERSON_NEXTCHECKTIME", platform::DateTime::MaxValue()),
                  platform::DateTime::MaxValue());
    }
    EXPECT_EQ(store.GetInt("CHECKPOINT_CUR_KEY"), 10'000'000);
    // The -1 fallback shows that the 0 was really stored.
    EXPECT_EQ(store.GetInt("isFailed", -1), 0);
    EXPECT_EQ(store.GetInt("OVERWORLDPERSON_PERCENT"), 25);
    EXPECT_EQ(store.GetString("OVERWORLDPERSON_NEXTCHECKTIME"), platform::DateTime::MaxValue().ToString());
    EXPECT_EQ(log.Lines().size(), 4u) << "one line per damaged key, however often it is read";
    // 7 is outside 1 to 5 and still comes back: the range applies to stored values, not to the
    // default, and nothing is written.
    EXPECT_EQ(ReadStoredInt(store, "absent", 7, 1, 5), 7) << "an absent key gives its default as it is";
    EXPECT_FALSE(store.HasKey("absent"));
}

}  // namespace
