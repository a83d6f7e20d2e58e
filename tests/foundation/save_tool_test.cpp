/*
 * Pins the text that PlayerSaveTool puts in the store and what it gives back when that text is
 * missing or damaged. The tests work in two directions: save through the tool and compare the raw
 * text in t.storage, or plant raw text there and load it through the tool. The tool's calls are
 * static and are handed no store, so a SaveWorld has to be alive first; the last test leaves it
 * out to show what happens then. Where a log line matters, the LogCapture is made before the call
 * that should write it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/SaveRecords.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

struct SaveWorld : foundation_test::GameTestWorld {
    SaveWorld() : GameTestWorld({.now = foundation_test::kNoon, .frame = foundation_test::kFrame}) {}
};

TEST(PlayerSaveTool, RecordIsStoredAsFlatJsonInDeclarationOrderUnderKeyAndId) {
    SaveWorld t;
    PlayerSaveTool::SaveData("TOWER_DATA_KEY", 4097,
                             TowerSaveData{.star = 1, .debrisNum = 0, .isNew = false, .isAttack = true});
    // The id is appended to the key with no separator. The literal text is compared because a
    // round trip alone would still pass if a field were renamed or moved, while stored saves would
    // no longer match.
    EXPECT_EQ(t.storage->GetString("TOWER_DATA_KEY4097"),
              R"({"star":1,"debrisNum":0,"isNew":false,"isAttack":true})");

    const auto back = PlayerSaveTool::LoadData<TowerSaveData>("TOWER_DATA_KEY", 4097);
    EXPECT_EQ(back, (TowerSaveData{1, 0, false, true}));
}

TEST(PlayerSaveTool, EveryFieldKindRoundTrips) {
    SaveWorld t;
    const StoreSaveData store{.buyCount = 3, .lastBuyTime = "2024-03-01 11:59:58", .isChoice = true};
    PlayerSaveTool::SaveUniqueData("STORE_ONE", store);
    EXPECT_EQ(PlayerSaveTool::LoadUniqueData<StoreSaveData>("STORE_ONE"), store);

    // Enums are stored as their int values; floats keep their short text.
    PlayerSaveTool::SaveData("ACHIEVEMENT_DATA_KEY", 7, AchievementSaveData{5, 2, AchieveState::Recieved});
    EXPECT_EQ(t.storage->GetString("ACHIEVEMENT_DATA_KEY7"), R"({"curnum":5,"list":2,"state":2})");
    EXPECT_EQ(PlayerSaveTool::LoadData<AchievementSaveData>("ACHIEVEMENT_DATA_KEY", 7).state,
              AchieveState::Recieved);

    PlayerSaveTool::SaveData("CURRENCY_DATA_KEY", 8192, CurrencySaveData{0.1f});
    // Widened to double, 0.1f would print as 0.10000000149011612. The short text still parses back
    // to the same float, so the exact comparison below holds.
    EXPECT_EQ(t.storage->GetString("CURRENCY_DATA_KEY8192"), R"({"count":0.1})");
    EXPECT_EQ(PlayerSaveTool::LoadData<CurrencySaveData>("CURRENCY_DATA_KEY", 8192).count, 0.1f);
}

TEST(PlayerSaveTool, NeverWrittenKeyReadsAsDefaultAndWritesNothing) {
    SaveWorld t;
    EXPECT_EQ(PlayerSaveTool::LoadData<TowerSaveData>("TOWER_DATA_KEY", 4098), TowerSaveData{});
    // Loading must not create the key as a side effect, so this check has to come after the load.
    EXPECT_FALSE(t.storage->HasKey("TOWER_DATA_KEY4098"));
}

TEST(PlayerSaveTool, DamagedStoredTextGivesDefaultsAndNamesTheKey) {
    SaveWorld t;
    // Three kinds of damage: text that does not parse, valid JSON that is not an object, and an
    // object with one field of the wrong type. The first two lose the whole record, the third a
    // single field.
    t.storage->SetString("SKILL_DATA_KEY12288", "{not json");
    t.storage->SetString("SKILL_DATA_KEY12289", "[1,2]");
    // A field of the wrong type keeps its default; the other fields still read.
    t.storage->SetString("SKILL_DATA_KEY12290", R"({"level":"high","releaseNum":4})");
    platform::LogCapture log;

    EXPECT_EQ(PlayerSaveTool::LoadData<SkillSaveData>("SKILL_DATA_KEY", 12288), SkillSaveData{});
    EXPECT_TRUE(log.Contains("SKILL_DATA_KEY12288"));
    EXPECT_EQ(PlayerSaveTool::LoadData<SkillSaveData>("SKILL_DATA_KEY", 12289), SkillSaveData{});
    EXPECT_TRUE(log.Contains("SKILL_DATA_KEY12289"));
    EXPECT_EQ(PlayerSaveTool::LoadData<SkillSaveData>("SKILL_DATA_KEY", 12290), (SkillSaveData{0, 4}));
    EXPECT_TRUE(log.Contains("'level'"));
}

TEST(PlayerSaveTool, SavingNoRecordRewritesWhatIsStored) {
    SaveWorld t;
    PlayerSaveTool::SaveData("SKILL_DATA_KEY", 1, SkillSaveData{3, 9});
    // SaveStringData takes the finished key, here the one SaveData built from the key and id 1.
    // With a null record the stored values survive; for a key with nothing stored, a default
    // record is written instead, as the next key shows.
    PlayerSaveTool::SaveStringData<SkillSaveData>("SKILL_DATA_KEY1", nullptr);
    EXPECT_EQ(PlayerSaveTool::LoadData<SkillSaveData>("SKILL_DATA_KEY", 1), (SkillSaveData{3, 9}));
    PlayerSaveTool::SaveStringData<SkillSaveData>("SKILL_DATA_KEY2", nullptr);
    EXPECT_EQ(t.storage->GetString("SKILL_DATA_KEY2"), R"({"level":0,"releaseNum":0})");
}

TEST(PlayerSaveTool, ListsAreJoinedByHashWithNothingAfterTheLast) {
    SaveWorld t;
    using T = TechnologySaveData;
    const std::vector<T> three{
        {Technology::Damage, 1, 0}, {Technology::TowerRange, 2, 3}, {Technology::ShootSpeed, 3, -1}};
    PlayerSaveTool::SaveListData("Technology_DATA_KEY", three);
    const std::string text = t.storage->GetString("Technology_DATA_KEY");
    // Three records need two separators; a third would mean one trailing the last record.
    EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 2);
    EXPECT_NE(text.back(), '#');
    EXPECT_EQ(PlayerSaveTool::LoadListData<T>("Technology_DATA_KEY"), three);

    PlayerSaveTool::SaveListData("ONE", std::vector<T>{three[1]});
    // A single record has no separator, so its text equals that of a plain record. TowerRange is
    // stored as its int value 2.
    EXPECT_EQ(t.storage->GetString("ONE"), R"({"technology":2,"level":2,"equipPosID":3})");

    PlayerSaveTool::SaveListData("NONE", std::vector<T>{});
    // Saving an empty list still writes the key, so HasKey tells it apart from a list never saved,
    // although both load as empty.
    EXPECT_TRUE(t.storage->HasKey("NONE"));
    EXPECT_EQ(t.storage->GetString("NONE"), "");
    EXPECT_TRUE(PlayerSaveTool::LoadListData<T>("NONE").empty());
    EXPECT_TRUE(PlayerSaveTool::LoadListData<T>("ABSENT").empty());
}

TEST(PlayerSaveTool, DamagedListPieceIsSkippedAndTheRestKeptInOrder) {
    SaveWorld t;
    // Of the four pieces, the second does not parse and the third is valid JSON but no object. The
    // first and fourth remain, with 3 read as Damage and 5 as ShootSpeed.
    t.storage->SetString(
        "Technology_DATA_KEY",
        R"({"technology":3,"level":1,"equipPosID":0}#{"technology":oops}#7#{"technology":5,"level":2,"equipPosID":1})");
    platform::LogCapture log;
    const auto list = PlayerSaveTool::LoadListData<TechnologySaveData>("Technology_DATA_KEY");
    // Stops the test on a wrong size, as the indexing below would run past the end.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].technology, Technology::Damage);
    EXPECT_EQ(list[1].technology, Technology::ShootSpeed);
    EXPECT_TRUE(log.Contains("Technology_DATA_KEY"));
}

TEST(PlayerSaveTool, HashInsideATextFieldDoesNotSplitTheList) {
    SaveWorld t;
    // The first text holds the separator twice, so cutting the stored text at every '#' would tear
    // that record apart.
    const std::vector<StoreSaveData> list{{1, "#1 #2", false}, {2, "", true}};
    PlayerSaveTool::SaveListData("STORE_LIST", list);
    EXPECT_EQ(PlayerSaveTool::LoadListData<StoreSaveData>("STORE_LIST"), list);
}

TEST(PlayerSaveTool, FirstRunFlagIsPerKey) {
    SaveWorld t;
    EXPECT_TRUE(PlayerSaveTool::LoadInitFirst("CURRENCY_DATA_KEY"));
    PlayerSaveTool::SaveInitFirst("CURRENCY_DATA_KEY");
    EXPECT_FALSE(PlayerSaveTool::LoadInitFirst("CURRENCY_DATA_KEY"));
    // The flag is the int 1 under the key with "First" appended, apart from the records saved
    // under the same key.
    EXPECT_EQ(t.storage->GetInt("CURRENCY_DATA_KEYFirst"), 1);
    EXPECT_TRUE(PlayerSaveTool::LoadInitFirst("TOWER_DATA_KEY"));
}

TEST(PlayerSaveTool, OutsideAnyWorldNothingHappensButALogLine) {
    platform::LogCapture log;
    PlayerSaveTool::SaveData("TOWER_DATA_KEY", 1, TowerSaveData{});
    EXPECT_EQ(PlayerSaveTool::LoadData<TowerSaveData>("TOWER_DATA_KEY", 1), TowerSaveData{});
    // False here, although an unsaved key inside a world gives true: without a store the caller is
    // not told that this is a first run.
    EXPECT_FALSE(PlayerSaveTool::LoadInitFirst("X"));
    EXPECT_TRUE(log.Contains("outside any world"));
}

}  // namespace
