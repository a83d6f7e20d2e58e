// The level bar's wave preview: kinds and counts of a level's enemies, bosses flagged, read
// from the wave tables without a single write to the store.
#include "progression/levels/WavePreview.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/FoundationComponents.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/config/Constant.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/support/GameTestWorld.h"

namespace {

using namespace game;

// The in-memory store that counts every write and save it is asked for.
class CountingStore final : public platform::KeyValueStore {
  public:
    // Reads are forwarded uncounted, so a preview may look up whatever it needs and only changes
    // move the counter.
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int d) const override { return inner_->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return inner_->GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return inner_->GetString(key, d);
    }
    // The comma counts the call before forwarding it. Setting an equal value, deleting an absent
    // key or saving with nothing changed counts as well, so the tests catch the request itself and
    // not just its effect.
    void SetInt(std::string_view key, int v) override { ++writes, inner_->SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { ++writes, inner_->SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { ++writes, inner_->SetString(key, v); }
    void DeleteKey(std::string_view key) override { ++writes, inner_->DeleteKey(key); }
    void Save() override { ++writes, inner_->Save(); }
    // Passed on without counting, as neither call brings a new value.
    void CommitFrame() override { inner_->CommitFrame(); }
    void Flush() override { inner_->Flush(); }

    int writes = 0;

  private:
    std::unique_ptr<platform::KeyValueStore> inner_ = platform::MakeMemoryStore();
};

// A game world over a counting store. Members are initialised in the order they are declared, and
// that order matters: store is bound while owned still holds the object, and then game takes
// ownership. The move leaves owned null but does not move the store itself, so the reference stays
// good while game keeps it. Writes made by the setup steps happen before a test takes its starting
// count.
struct PreviewWorld {
    PreviewWorld() : owned(std::make_unique<CountingStore>()), store(*owned), game(std::move(owned)) {
        // The component types are registered before Instance() is asked for the manager and before
        // the first frame is stepped.
        RegisterFoundationComponents(game.world->registry());
        RegisterDataManagerComponents(game.world->registry());
        checkpoints = CheckPointDataManager::Instance();
        game.world->Step(test_support::kFrame);
    }
    std::unique_ptr<CountingStore> owned;
    CountingStore& store;
    test_support::GameTestWorld game;
    CheckPointDataManager* checkpoints = nullptr;
};

// Kind -> count summed straight off a table row.
std::map<EnemyType, int> Summed(const GameLevelData& level) {
    // Adds up a row separately from WavePreview, to have something to compare it with. Waves past
    // the shorter list and waves without a kind are skipped, and a new kind starts at 0: kinds {X,
    // none, X} with counts {3, 9, 4} give X = 7. A kind whose counts total 0 would still get an
    // entry here but no group in the preview, so the compared levels must not hold one.
    std::map<EnemyType, int> counts;
    for (std::size_t i = 0; i < level.eTypeValue.size() && i < level.num.size(); ++i)
        if (level.eTypeValue[i]) counts[*level.eTypeValue[i]] += level.num[i];
    return counts;
}

bool HasBoss(const GameLevelData& level) {
    // A wave without a kind, or with a kind the enemy table does not know, counts as no boss.
    for (const std::optional<EnemyType>& t : level.eTypeValue)
        if (const EnemyData* e = t ? ConfigMgr::Instance()->FindEnemy(*t) : nullptr; e && e->isBoss)
            return true;
    return false;
}

TEST(WavePreview, TableLevelsSumTheirKindsFlagTheBossAndWriteNothing) {
    PreviewWorld w;
    const ConfigMgr* cfg = ConfigMgr::Instance();
    int bossLevel = 0;
    // Stops at the first level with a boss; 0 means none was found and fails the assertion below.
    for (int level = 1; level <= Constant::MAX_LEVEL && !bossLevel; ++level)
        if (const GameLevelData* row = cfg->FindGameLevel(level); row && HasBoss(*row)) bossLevel = level;
    ASSERT_GT(bossLevel, 0) << "the shipped tables hold a boss level";

    // Taken after the world is set up, so only writes made by the previews can change it.
    const int before = w.store.writes;
    for (int level : {1, 2, bossLevel}) {
        SCOPED_TRACE(level);
        const GameLevelData* row = cfg->FindGameLevel(level);
        ASSERT_NE(row, nullptr);
        const std::optional<WavePreview> preview = WavePreview::Of(*w.checkpoints, LEVEL_TYPE::Normal, level);
        ASSERT_TRUE(preview);
        std::map<EnemyType, int> shown;
        for (const WaveGroup& g : preview->groups) {
            // Checked before the assignment, since a second group of the same kind would overwrite
            // the first and go unnoticed in the map.
            EXPECT_EQ(shown.count(g.type), 0U) << "one group per kind";
            shown[g.type] = g.count;
            EXPECT_EQ(g.boss, cfg->FindEnemy(g.type)->isBoss);
        }
        EXPECT_EQ(shown, Summed(*row));
        if (level == bossLevel) {
            EXPECT_NE(preview->Text(*w.game.world).find("BOSS "), std::string::npos)
                << preview->Text(*w.game.world);
        }
    }
    EXPECT_EQ(w.store.writes, before);
}

TEST(WavePreview, AnEndlessBatchIsShownOnlyOnceDrawnAndPeekingNeverDrawsOrWrites) {
    PreviewWorld w;
    // A block is ten levels, so this one runs from MAX_LEVEL + 11 to MAX_LEVEL + 20, and level +
    // 10 below already belongs to the next.
    const int level = Constant::MAX_LEVEL + 11;  // first level of an endless block
    int before = w.store.writes;
    EXPECT_FALSE(WavePreview::Of(*w.checkpoints, LEVEL_TYPE::Normal, level));
    EXPECT_FALSE(w.checkpoints->PeekEnemyLevelData(LEVEL_TYPE::Normal, level));
    EXPECT_EQ(w.store.writes, before);
    // Still -1 after both looks: peeking has not recorded a batch.
    EXPECT_EQ(w.checkpoints->recordeBatchLevel(), -1);

    // The level's start draws and stores the batch; from then on the preview shows it.
    const std::optional<GameLevelData> drawn = w.checkpoints->GetEnemyLevelData(LEVEL_TYPE::Normal, level);
    ASSERT_TRUE(drawn);
    // Also shows that the counter does notice a draw, which gives the unchanged counts around it
    // their meaning.
    EXPECT_GT(w.store.writes, before);
    before = w.store.writes;
    // Two levels of the block must show the same drawn row, not a new one each.
    for (int next : {level, level + 1}) {
        const std::optional<GameLevelData> peeked =
            w.checkpoints->PeekEnemyLevelData(LEVEL_TYPE::Normal, next);
        ASSERT_TRUE(peeked) << next;
        EXPECT_EQ(peeked->levelID, drawn->levelID);
        EXPECT_EQ(peeked->num, drawn->num);
    }
    // The next block draws again at its start: unknown until then.
    EXPECT_FALSE(w.checkpoints->PeekEnemyLevelData(LEVEL_TYPE::Normal, level + 10));
    EXPECT_EQ(w.store.writes, before);
}

TEST(WavePreview, BadRowsLeaveOutUnknownKindsAndEmptyWaves) {
    GameLevelData row;
    row.eTypeValue = {EnemyType::Normal1, std::nullopt, EnemyType::Normal1, EnemyType::Normal2,
                      EnemyType::Normal3};
    // Paired by position: Normal1 gets 3 and 4, the wave without a kind drops its 9, Normal2 has
    // 0, and Normal3 has no count. What remains is a single Normal1 group of 3 + 4 = 7.
    row.num = {3, 9, 4, 0};  // one count short: the fifth wave has none
    const WavePreview preview = WavePreview::FromLevel(row, nullptr);
    ASSERT_EQ(preview.groups.size(), 1U);
    EXPECT_EQ(preview.groups[0].type, EnemyType::Normal1);
    EXPECT_EQ(preview.groups[0].count, 7);
    PreviewWorld w;
    EXPECT_EQ(WavePreview{}.Text(*w.game.world), "Incoming: nothing");
}

TEST(WavePreview, KindsAreShownByTheirNamesInTheChosenLanguage) {
    PreviewWorld w;
    engine::World& world = *w.game.world;
    WavePreview preview;
    // Filled in by hand to test the wording apart from the summing; the text keeps the order of
    // the groups.
    preview.groups = {{EnemyType::Normal1, 12, false}, {EnemyType::Normal5, 1, true}};
    LanguageManager::SetLanguage(LanguageType::English);
    EXPECT_EQ(preview.Text(world), "Incoming: Grunt x12, BOSS Troll Chief x1");
    LanguageManager::SetLanguage(LanguageType::Chinese);
    EXPECT_EQ(EnemyDisplayName(world, EnemyType::Normal5), "巨魔首领");
    // The language is set through a static call and outlives this test's world, so it is put back
    // for the tests that follow. The checks above are EXPECTs, which carry on after a failure and
    // still reach this line.
    LanguageManager::SetLanguage(LanguageType::English);
}

}  // namespace
