#pragma once
// The records of the configuration tables, field for field as the files hold them. Text
// fields that name an enumeration member keep the text; the `…Value` members beside them
// hold the converted member, filled at load (nullopt when the text names no member).

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/Enums.h"

namespace game {

// Base of every record that is an item: `id >> 12` is its ItemType.
struct ItemData {
    int id = 0;
    std::string name;  // translation key
    std::string desc;  // translation key
    std::string icon;  // image name

    [[nodiscard]] ItemType itemType() const { return static_cast<ItemType>(id >> 12); }
};

struct CurrencyData : ItemData {};

struct NumberOfItemData : ItemData {
    int awardId = 0;
};

struct SkillData : ItemData {
    std::vector<float> hurtBossArr;
    std::vector<int> upPoint;
    int limitedLevel = 0;
    int energyPowerArr = 0;
};

struct StoreData : ItemData {
    std::vector<std::string> icons;
    std::string priceType;  // CurrencyType name
    int priceNum = 0;
    int canBuyCount = 0;
    std::vector<std::string> awardID;     // decimal item ids
    std::vector<std::string> awardCount;  // decimal counts, parallel to awardID
    int chargeID = 0;
    std::string disCount;
    int fillAdsId = 0;

    std::optional<CurrencyType> priceTypeValue;
};

struct TechnologyStaticData : ItemData {
    std::string type;      // Technology name
    std::string classify;  // TechnologyType name
    int level = 0;
    int specialValue = 0;
    float value = 0;
    int upPriceNum = 0;
    int maxlevel = 0;

    std::optional<Technology> typeValue;
    std::optional<TechnologyType> classifyValue;
};

struct TimeItemData : ItemData {
    int addOnceTime = 0;
};

struct ToolCardData : ItemData {
    int upCardNum = 0;
    int upPriceNum = 0;
    int maxLevel = 0;
};

struct TowerData : ItemData {
    std::string tType;  // TOWER_TYPE name
    int damage = 0;
    int lastDamage = 0;
    float attackInterval = 0;
    float range = 0;
    int bulletRange = 0;
    float increasePercent = 0;
    float criticalProb = 0;
    float criticalPercent = 0;
    int maxStar = 0;
    std::vector<int> extraUnlockLevel;
    std::vector<int> extraAttr;  // TOWER_EXTRA values
    std::vector<float> extraValue;
    std::vector<int> upPriceNumArr;
    std::vector<int> starUpDerisNumArr;
    std::vector<float> attackDamgeArr;
    std::vector<float> holdAttack;
    std::vector<float> fightPowerArr;
    std::vector<float> attackSpeedArr;
    std::vector<float> attackDistance;
    std::vector<int> hurtType;  // TOWER_HURT_TYPE values

    std::optional<TOWER_TYPE> tTypeValue;
};

struct ConstantData {
    std::string id;
    int intValue = 0;
    float floatValue = 0;
    std::string strValue;
};

struct LanguageData {
    std::string Key;
    std::string Chinese;
    std::string English;
    std::string TrChinese;
};

struct CheckPointData {
    int chapter = 0;  // from 1
    std::string sceneStr;
    int startLevel = 0;  // first level of the chapter, included
    int endLevel = 0;    // last level of the chapter, included
};

// The five lists run in parallel, one entry per spawn line.
struct GameLevelData {
    int levelID = 0;
    std::vector<float> delay;
    std::vector<int> num;
    std::vector<float> interval;
    std::vector<int> path;
    std::vector<std::string> eType;  // EnemyType names

    std::vector<std::optional<EnemyType>> eTypeValue;
};

// Special and card levels are read with the level table's own records.
using GameSpecialLevelData = GameLevelData;
using GameCardLevelData = GameLevelData;

struct GameLevelBatchData : GameLevelData {
    int batch = 0;
};

struct EnemyData {
    std::string eType;  // EnemyType name; the record's key
    std::string pathType;
    std::string desc;
    float hp = 0;  // base hit points
    float speed = 0;
    float freezeDefense = 0;
    bool isBoss = false;

    std::optional<EnemyType> eTypeValue;
};

struct BoxData {
    int id = 0;
    std::vector<int> boxTag;
    std::vector<int> weight;
    int itemID = 0;
    int quality = 0;
    std::vector<int> levelLimited;
};

// Technology boxes are read with the box table's own records.
using BoxTechData = BoxData;

struct BoxCardData {
    std::string boxType;  // BoxType name
    std::vector<float> rate;
    std::vector<std::string> minMax;
    int cardNumber = 0;
    int minClassify = 0;
    int maxClassify = 0;
    std::vector<int> techMinMax;

    std::optional<BoxType> boxTypeValue;
};

struct TechnologySlotData {
    int id = 0;
    std::string slotType;  // TechnologyType name
    int limitedLevel = 0;

    std::optional<TechnologyType> slotTypeValue;
};

struct ActivityData {
    int id = 0;
    std::string name;
    std::string desc;
    int activityCount = 0;
    std::string activityType;  // ActivityType name
    int limitedLevel = 0;

    std::optional<ActivityType> activityTypeValue;
};

struct DailyTaskData {
    int id = 0;
    std::string desc;
    std::string taskType;  // DailyTaskType name
    int targetNum = 0;
    int rewardID = 0;
    int rewardCount = 0;

    std::optional<DailyTaskType> taskTypeValue;
};

struct DailyAwardData {
    int id = 0;
    std::string icon;
    std::string desc;
    std::string awardImg;
    int awardID = 0;
    int awardCount = 0;
};

struct AchievementData {
    int id = 0;
    std::string name;
    std::string desc;
    std::string icon;
    std::string achievementType;  // AchievementType name
    std::vector<int> targetNum;
    std::vector<int> rewardID;
    std::vector<int> rewardNum;

    std::optional<AchievementType> achievementTypeValue;
};

}  // namespace game
