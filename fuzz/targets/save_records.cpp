// Stored records, alone and as "#"-joined lists, for every record type.

#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/SaveRecords.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class... T>
void ReadAs(std::string_view text) {
    // The fold reads the whole text once as each type in T, left to right.
    bool clean = false;
    ((void)game::RecordFromText<T>(text, "fuzz", &clean), ...);
    for (std::string_view piece : game::PlayerSaveTool::SplitList(text)) {
        // A list piece that reads as a technology record is also written back, so the writer meets
        // values taken from arbitrary text.
        if (auto record = game::RecordFromText<game::TechnologySaveData>(piece, "fuzz", &clean))
            (void)game::RecordToText(*record);
    }
}

}  // namespace

MD_FUZZ_TARGET(save_records) {
    using namespace game;
    ReadAs<CurrencySaveData, TowerSaveData, TechnologySaveData, StoreSaveData, SkillSaveData,
           ToolCardSaveData, TimeItemSaveData, AchievementSaveData, ActivityDataSaveData, DailyTaskSaveData,
           DailyAwardSaveData>(md_fuzz::AsText(data, size));
}
