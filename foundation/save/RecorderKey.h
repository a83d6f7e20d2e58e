/*
 * Defines the literal texts under which saved values are filed, plus a few store item ids.
 * Everything is a compile-time constant, so there is no state and no order of calls to respect. A
 * key's text, not the name of its constant, is what identifies the saved value: changing the text
 * looks up a different entry and leaves whatever was saved under the old one unread.
 */
#pragma once
// Store keys used by more than one manager. Record keys are followed directly by a decimal id
// where the owner keeps one record per item.

#include <string_view>

namespace game {

// With the id appended and no separator, TOWER_DATA_KEY and id 12 give "TOWER_DATA_KEY12". None of
// these texts ends in a digit, so it is clear where the id starts; a new key should not equal
// another key plus digits.
struct RecorderKey {
    static constexpr std::string_view Platform = "Platform";
    static constexpr std::string_view AD_BOX = "ADBox";
    static constexpr std::string_view NORMAL_BOX = "NormalBox";
    static constexpr std::string_view SUPER_BOX = "SuperBox";
    static constexpr std::string_view CHAPTER_BOX = "ChapterBox";
    static constexpr std::string_view BOSS_BOX = "BossBox";
    // The text is spelled differently from the constant. Saved data is found by the text, so it
    // has to stay as it is.
    static constexpr std::string_view CHALLENGE_BOX = "ChallgeBox";
    static constexpr std::string_view BATCH_INDEX = "recordeBatchIndex";
    static constexpr std::string_view BATCH_LEVEL = "recordeBatchLevel";
    static constexpr std::string_view CURRENCY_DATA_KEY = "CURRENCY_DATA_KEY";
    static constexpr std::string_view TOWER_DATA_KEY = "TOWER_DATA_KEY";
    static constexpr std::string_view Chapter_Tower_Level_Key = "Chapter_Tower_Level_Key";
    static constexpr std::string_view Technology_DATA_KEY = "Technology_DATA_KEY";
    static constexpr std::string_view SKILL_DATA_KEY = "SKILL_DATA_KEY";
    static constexpr std::string_view ACHIEVEMENT_DATA_KEY = "ACHIEVEMENT_DATA_KEY";
    static constexpr std::string_view DAILY_TASK_DATA_KEY = "DAILY_TASK_DATA_KEY";
    static constexpr std::string_view DAILY_AWARD_KEY = "DAILY_AWARD_KEY";
    static constexpr std::string_view STORE_DATA_KEY = "STORE_DATA_KEY";
    static constexpr std::string_view BUY_COUNT = "BUY_COUNT";
    static constexpr std::string_view BUY_TIME = "BUY_TIME";
    // Saved as "DOUBLE_ITEM_KEY", so look for that text, not the constant's name, in stored data.
    static constexpr std::string_view TIME_ITEM_KEY = "DOUBLE_ITEM_KEY";
    static constexpr std::string_view CHECKPOINT_CUR_KEY = "CHECKPOINT_CUR_KEY";
    static constexpr std::string_view CHECKPOINT_PASS_KEY = "CHECKPOINT_PASS_KEY";
    static constexpr std::string_view CHECKPOINT_MAX_KEY = "CHECKPOINT_MAX_KEY";
    static constexpr std::string_view TOOL_CARD_KEY = "TOOL_CARD_KEY";
    static constexpr std::string_view ACTIVITY_KEY = "ACTIVITY_KEY";
};

// Nothing in the types keeps these texts apart from those in RecorderKey. None is shared now;
// check a new one against both structs.
struct DataRecoderKey {
    static constexpr std::string_view Version = "Version";
    static constexpr std::string_view Teachnology_Teach = "Teachnology_Teach";
    static constexpr std::string_view Game_Failed_Teach = "Game_Failed_Teach";
    static constexpr std::string_view Is_Boss_Teach = "Is_Boss_Teach";
    static constexpr std::string_view Teach_Step_Key = "Teach_Step_Key";
    static constexpr std::string_view PLayerSKillType = "PLayerSKillType";
    static constexpr std::string_view OfflineTime_Key = "OfflineTime_Key";
    static constexpr std::string_view SOUND_KEY = "SOUND_KEY";
    static constexpr std::string_view BGMUSIC_KEY = "BGMUSIC_KEY";
    static constexpr std::string_view MUSIC_VOLUM_KEY = "MUSIC_VOLUM_KEY";
    static constexpr std::string_view SOUND_VOLUM_KEY = "SOUND_VOLUM_KEY";

    // Store item ids with a role of their own.
    static constexpr int INCREDIBLE_PACK_ID = 37;
    // These numbers have to agree with the ids of the store items themselves, so they cannot be
    // renumbered here alone.
    static constexpr int VIP_STORE_ID = 38;
    static constexpr int MONTHLY_CARD_STORE_ID = 39;
    static constexpr int INCREDIBLE_VALUE_1_ID = 42;
    static constexpr int INCREDIBLE_VALUE_2_ID = 43;
    static constexpr int INCREDIBLE_VALUE_3_ID = 44;
    static constexpr int STORE_ADS_GEM_ID = 54;
};

}  // namespace game
