/*
 * Checks the helpers that turn game data into stored text and back, along with file reads and a
 * parent-to-child copy. Most of it is round trips and damaged input. The helpers differ in how
 * they treat bad pieces: a box grid is refused as a whole, while pairs and lists drop the bad
 * pieces, keep the rest and log. Tests that touch the key-value store build a SaveWorld first, and
 * the helpers reach its store without being passed it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/save/BoxCounters.h"
#include "foundation/save/DataChange.h"
#include "foundation/save/FileUtils.h"
#include "foundation/save/SaveRecords.h"
#include "foundation/save/TypeUtil.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

struct SaveWorld : foundation_test::GameTestWorld {
    SaveWorld() : GameTestWorld({.now = foundation_test::kNoon, .frame = foundation_test::kFrame}) {}
};

// Values go up by 3 from -2, so no two cells are equal and a swap of rows and columns would show:
// cell [1][0] has i = 4 and holds 10, while cell [0][1] holds 1.
BoxCounterGrid Counting() {
    BoxCounterGrid grid{};
    for (int i = 0; i < 16; ++i)
        grid[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)] = i * 3 - 2;
    return grid;
}

TEST(BoxCounters, GridIsSixteenIntsRowByRow) {
    const BoxCounterGrid grid = Counting();
    const std::string text = BoxCounterText(grid);
    EXPECT_EQ(text, "-2|1|4|7|10|13|16|19|22|25|28|31|34|37|40|43");
    const BoxCounterResult back = ParseBoxCounterText("NormalBox", text);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.data, grid);

    const BoxCounterResult empty = ParseBoxCounterText("NormalBox", "");
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.data, BoxCounterGrid{});
}

TEST(BoxCounters, AnythingButSixteenIntsIsTheKeysDataError) {
    const std::string fifteen = "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0";
    // In order: one number short, one too many, a letter, a closing bar that leaves a blank last
    // piece, a fraction, a leading space, and a number beyond a 32-bit int.
    const char* bad[] = {"0|0|0|0|0|0|0|0|0|0|0|0|0|0|0",
                         "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0",
                         "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|x",
                         "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|",
                         "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1.5",
                         "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0| 1",
                         "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|99999999999"};
    for (const char* text : bad) {
        const BoxCounterResult r = ParseBoxCounterText("NormalBox", text);
        EXPECT_EQ(r.error, "NormalBox DATA Error") << text;
        EXPECT_EQ(r.data, BoxCounterGrid{}) << text;
    }
    EXPECT_EQ(ParseBoxCounterText("ADBox", fifteen).error, "ADBox DATA Error");
}

TEST(BoxCounters, KeysOfTheBoxKinds) {
    const std::pair<BoxType, std::string_view> keys[] = {
        {BoxType::ADS, "ADBox"},          {BoxType::Normal, "NormalBox"}, {BoxType::Super, "SuperBox"},
        {BoxType::Chapter, "ChapterBox"}, {BoxType::Boss, "BossBox"},     {BoxType::CardLevel, "ChallgeBox"}};
    // Compares the key text itself, so the spelling ChallgeBox matters: under another spelling,
    // counters already saved would not be found.
    for (const auto& [type, key] : keys) EXPECT_EQ(BoxRecorderKey(type).key, key);
    const BoxKeyResult none = BoxRecorderKey(static_cast<BoxType>(7));
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.error, "7 RecorderKey Not Found! ");
}

TEST(BoxCounters, StoredThroughTheWorldsStore) {
    SaveWorld t;
    // Nothing is saved under this key yet, and that counts as ok, not as a data error.
    EXPECT_TRUE(LoadBoxCounters("SuperBox").ok());
    SaveBoxCounters("SuperBox", Counting());
    EXPECT_EQ(LoadBoxCounters("SuperBox").data, Counting());
    t.storage->SetString("SuperBox", "1|2|3");
    EXPECT_EQ(LoadBoxCounters("SuperBox").error, "SuperBox DATA Error");
}

TEST(DataChange, IdCountPairs) {
    EXPECT_EQ(DataChange::DataIntToString(8192, 100), "8192_100");
    const std::vector<int> ids{8192, 4097};
    const std::vector<int> counts{100, -1};
    const std::vector<std::string> texts = DataChange::DataArrIntToString(ids, counts);
    EXPECT_EQ(texts, (std::vector<std::string>{"8192_100", "4097_-1"}));

    std::vector<int> backIds, backCounts;
    EXPECT_TRUE(DataChange::DataStringToInt(texts, backIds, backCounts));
    EXPECT_EQ(backIds, ids);
    EXPECT_EQ(backCounts, counts);

    platform::LogCapture log;
    const std::vector<std::string> damaged{"1_2", "nope", "3_x", "4_5"};
    // The result is false, yet the good pairs are kept. 3_x goes as a whole, without leaving its 3
    // behind, so both lists keep the same length and match by position; what they held before is
    // replaced.
    EXPECT_FALSE(DataChange::DataStringToInt(damaged, backIds, backCounts));
    EXPECT_EQ(backIds, (std::vector<int>{1, 4}));
    EXPECT_EQ(backCounts, (std::vector<int>{2, 5}));
    EXPECT_TRUE(log.Contains("nope"));
}

TEST(DataChange, SplitListsSkipPiecesThatDoNotParse) {
    // The space before 3 is accepted here, unlike in a box counter text.
    EXPECT_EQ(DataChange::StringToIntArray("1,-2, 3", ','), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(DataChange::StringToFloatList("0.5_2", '_'), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_TRUE(DataChange::StringToIntList("", ',').empty());
    EXPECT_EQ(DataChange::CovertData<bool>("true|False", '|'), (std::vector<bool>{true, false}));
    EXPECT_EQ(DataChange::CovertListData<std::string>("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));

    platform::LogCapture log;
    // 4.5 is dropped, not cut to 4. The result closes up, so 3 moves from the third place to the
    // second.
    EXPECT_EQ(DataChange::StringToIntArray("1,x,3,4.5", ','), (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("\"x\""));
}

TEST(DataChange, RecordsUnderTheDatasPrefix) {
    SaveWorld t;
    SkillSaveData kept{2, 3};
    // Fills the record passed in only when there is something to read, so the caller's own values
    // serve as defaults.
    DataChange::ParseJson("Skill", kept);
    EXPECT_EQ(kept, (SkillSaveData{2, 3}));  // absent: unchanged
    t.storage->SetString("DATAS_Skill", "");
    DataChange::ParseJson("Skill", kept);
    EXPECT_EQ(kept, (SkillSaveData{2, 3}));  // empty: unchanged

    DataChange::SaveToJson("Skill", SkillSaveData{5, 6});
    EXPECT_TRUE(t.storage->HasKey("DATAS_Skill"));
    DataChange::ParseJson("Skill", kept);
    EXPECT_EQ(kept, (SkillSaveData{5, 6}));

    // The line break in the first record has to survive being written as JSON and read back.
    const std::vector<StoreSaveData> list{{1, "a\nb", true}, {2, "", false}};
    DataChange::SaveToJson("Stores", list);
    EXPECT_EQ(DataChange::ParseJson<StoreSaveData>("Stores"), list);
    EXPECT_TRUE(DataChange::ParseJson<StoreSaveData>("Missing").empty());
    EXPECT_EQ(DataChange::Clone(list[0]), list[0]);
}

TEST(FileUtils, TextDigestAndCopy) {
    const std::filesystem::path dir = std::filesystem::path(MD_BINARY_DIR) / "test_tmp" / "file_utils";
    // Clears what an earlier run left, so that missing.txt is really absent and copy.txt is made
    // by this run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "abc.txt").string();
    // The temporary stream closes at the end of the statement, so the three bytes are in the file
    // before they are read; binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary) << "abc";

    EXPECT_EQ(FileUtils::ReadText(file), "abc");
    EXPECT_EQ(FileUtils::GetMD5(file), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(FileUtils::ReadText((dir / "missing.txt").string()), "");
    EXPECT_EQ(FileUtils::GetMD5((dir / "missing.txt").string()), "");

    const std::string copy = (dir / "copy.txt").string();
    EXPECT_TRUE(FileUtils::Copy(file, copy));
    EXPECT_EQ(FileUtils::ReadText(copy), "abc");
    platform::LogCapture log;
    EXPECT_FALSE(FileUtils::Copy((dir / "missing.txt").string(), copy));
    EXPECT_TRUE(log.Contains("missing.txt"));
    // A folder cannot be read as text: logged, empty.
    EXPECT_EQ(FileUtils::ReadText(dir.string()), "");
}

// Its own field has a default that the parent cannot supply, so 9 after the copy shows that only
// the parent part was written.
struct GameBoxCard : BoxCardData {
    int extra = 9;
};

TEST(TypeUtil, CopyFromParentFillsTheParentPartOnly) {
    BoxCardData config;
    config.boxType = "Super";
    config.rate = {0.5f, 0.3f, 0.2f, 0};
    config.cardNumber = 12;
    const GameBoxCard card = TypeUtil::CopyFromParent<BoxCardData, GameBoxCard>(config);
    EXPECT_EQ(card.boxType, "Super");
    EXPECT_EQ(card.rate, config.rate);
    EXPECT_EQ(card.cardNumber, 12);
    EXPECT_EQ(card.extra, 9);
}

}  // namespace
