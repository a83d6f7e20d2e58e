// Cross-references between the progression tables: every id a reward, price or draw names exists
// with the item type its consumer expects, and the fixed ids the code names are present.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

json LoadBody(const std::string& name) {
  std::ifstream in(std::string(MD_DATA_DIR) + "/Configs/" + name + ".json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) {
    ADD_FAILURE() << name << ".json does not parse";
    return json::object();
  }
  return doc.contains("mDataMap") ? doc["mDataMap"] : doc["mDataList"];
}

std::set<int> Ids(const json& map) {
  std::set<int> ids;
  for (const auto& rec : map) ids.insert(rec["id"].get<int>());
  return ids;
}

// What DataManager.CollectData can pay, by item type (id >> 12).
class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    tech = Ids(LoadBody("CfgTechnologyStatic"));
    towers = Ids(LoadBody("CfgTower"));
    currencies = Ids(LoadBody("CfgCurrency"));
    store = Ids(LoadBody("CfgStore"));
    tools = Ids(LoadBody("CfgToolCard"));
    packs = Ids(LoadBody("CfgNumberOfItem"));
  }

  // True when paying `id` reaches a receiver (packs only through store purchases).
  [[nodiscard]] bool Payable(int id, bool packsAllowed) const {
    switch (id >> 12) {
      case 0: return tech.count(id) > 0;
      case 1: return towers.count(id) > 0;
      case 2: return currencies.count(id) > 0;
      case 4: return id == 0x4000 ? store.count(38) > 0 : store.count(id) > 0;
      case 6: return tools.count(id) > 0;
      case 7: return packsAllowed && packs.count(id) > 0;
      default: return false;
    }
  }

  std::set<int> tech, towers, currencies, store, tools, packs;
};

TEST_F(Items, FixedIdsOfTheItemSchemeExist) {
  EXPECT_EQ(currencies, (std::set<int>{8192, 8193, 8194, 8195, 8196, 8197, 8198}));
  EXPECT_EQ(Ids(LoadBody("CfgSkill")), (std::set<int>{12288, 12289, 12290}));
  EXPECT_EQ(tools, (std::set<int>{24576, 24577}));
  EXPECT_EQ(Ids(LoadBody("CfgTimeItem")), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(packs, (std::set<int>{0x7000, 0x7001, 0x7002, 0x7003}));
  for (const auto& p : LoadBody("CfgNumberOfItem")) EXPECT_EQ(p["awardId"].get<int>(), p["id"].get<int>() - 0x7000);
  for (int id : {1, 2, 37, 38, 39, 42, 43, 44, 45, 46, 47, 48, 49, 50, 53, 54}) EXPECT_TRUE(store.count(id)) << id;
  EXPECT_TRUE(tech.count(16)) << "the core of a first start";
  EXPECT_TRUE(tech.count(4)) << "the record the technology lesson checks";
  for (int id : tech) EXPECT_LT(id, 0x1000);
}

TEST_F(Items, TowerCardsFollowTheClassAndQualityScheme) {
  std::set<int> expected;
  for (int cls = 0; cls < 4; ++cls)
    for (int q = 0; q < 4; ++q) expected.insert(0x1000 + cls * 0x100 + q);
  EXPECT_EQ(towers, expected);
  const json cards = LoadBody("CfgTower");
  EXPECT_EQ(cards.begin().key(), "4096") << "the first card in file order is the one unlocked at the start";
  std::set<std::string> types;
  for (const auto& c : cards) {
    SCOPED_TRACE(c["tType"].get<std::string>());
    types.insert(c["tType"].get<std::string>());
    const size_t stars = c["maxStar"].get<size_t>() + 1;  // indexed by star 0..maxStar
    for (const char* list : {"upPriceNumArr", "starUpDerisNumArr", "attackDamgeArr", "holdAttack",
                             "fightPowerArr", "attackSpeedArr", "attackDistance"})
      EXPECT_EQ(c[list].size(), stars) << list;
    const size_t extras = c["extraUnlockLevel"].size();
    EXPECT_EQ(c["extraAttr"].size(), extras);
    EXPECT_EQ(c["extraValue"].size(), extras);
    for (size_t i = 0; i < extras; ++i) {
      const int unlock = c["extraUnlockLevel"][i].get<int>();
      EXPECT_TRUE(unlock >= 1 && unlock <= c["maxStar"].get<int>());
      const int attr = c["extraAttr"][i].get<int>();
      EXPECT_TRUE(attr >= 0 && attr <= 4) << "TOWER_EXTRA value";
    }
    for (const auto& h : c["hurtType"]) EXPECT_TRUE(h.get<int>() >= 1 && h.get<int>() <= 6);
    EXPECT_GT(c["damage"].get<int>(), 0);
    EXPECT_GT(c["attackInterval"].get<double>(), 0.0);
    EXPECT_GT(c["increasePercent"].get<double>(), 0.0);
  }
  EXPECT_EQ(types.size(), 16u) << "one card per TOWER_TYPE";
  EXPECT_TRUE(types.count("HuoQiangShou") && types.count("SiLingFaShi") && types.count("TongKuNvWang"));
}

TEST_F(Items, EveryRewardAndAwardNamesAPayableItem) {
  for (const auto& s : LoadBody("CfgStore")) {
    SCOPED_TRACE("store " + s["id"].dump());
    ASSERT_EQ(s["awardID"].size(), s["awardCount"].size());
    ASSERT_FALSE(s["awardID"].empty());
    for (size_t i = 0; i < s["awardID"].size(); ++i) {
      const std::string id = s["awardID"][i], count = s["awardCount"][i];
      ASSERT_TRUE(std::regex_match(id, std::regex("[0-9]+"))) << id;
      ASSERT_TRUE(std::regex_match(count, std::regex("[0-9]+"))) << count;
      EXPECT_TRUE(Payable(std::stoi(id), true)) << id;
    }
    const std::string price = s["priceType"];
    static const std::set<std::string> kPrices{"ADS", "Money", "Coin", "Diamond", "PartCoin", "TechDebirs",
                                               "ADSBox", "ClassicBox", "SuperBox"};
    EXPECT_TRUE(kPrices.count(price)) << price;
    if (price == "Money") {
      EXPECT_NE(s["chargeID"].get<int>(), 0) << "a money entry always carries a charge id";
    }
    if (price == "ADS") {
      const int placement = s["priceNum"].get<int>();
      EXPECT_TRUE(placement <= -1 && placement >= -9) << "a rewarded-video placement";
    }
  }
  for (const auto& t : LoadBody("CfgDailyTask")) EXPECT_TRUE(Payable(t["rewardID"].get<int>(), false)) << t["id"];
  for (const auto& a : LoadBody("CfgDailyAward")) {
    const int id = a["awardID"].get<int>();
    EXPECT_TRUE(id == 8197 || id == 8198 || Payable(id, false)) << a["id"];
  }
  for (const auto& a : LoadBody("CfgAchievement")) {
    SCOPED_TRACE("achievement " + a["id"].dump());
    ASSERT_FALSE(a["targetNum"].empty());
    ASSERT_EQ(a["rewardID"].size(), a["targetNum"].size());
    ASSERT_EQ(a["rewardNum"].size(), a["targetNum"].size());
    for (const auto& r : a["rewardID"]) EXPECT_TRUE(Payable(r.get<int>(), false)) << r;
  }
}

TEST_F(Items, BoxesDrawExistingCardsAndCoresAndAlwaysReachTheirCount) {
  const json boxes = LoadBody("CfgBox");
  std::set<int> boxCards;
  std::map<int, int> firstLevelOfQuality;
  for (const auto& b : boxes) {
    const int item = b["itemID"].get<int>();
    EXPECT_TRUE(towers.count(item)) << item;
    EXPECT_EQ(b["quality"].get<int>(), item & 0xFF);
    ASSERT_FALSE(b["levelLimited"].empty());
    boxCards.insert(item);
    firstLevelOfQuality[item & 0xFF] = b["levelLimited"][0].get<int>();
  }
  EXPECT_EQ(boxCards, towers) << "every card can drop";
  EXPECT_EQ(firstLevelOfQuality[0], 0) << "quality 0 must drop from the first box";
  for (const auto& b : LoadBody("CfgBoxTech")) EXPECT_TRUE(tech.count(b["itemID"].get<int>())) << b["itemID"];

  const char* kinds[] = {"ADS", "Normal", "Super", "Chapter", "Boss", "CardLevel"};
  const json draws = LoadBody("CfgBoxCard");
  ASSERT_EQ(draws.size(), 6u);
  for (size_t k = 0; k < draws.size(); ++k) {
    const json& d = draws[k];
    SCOPED_TRACE(kinds[k]);
    EXPECT_EQ(d["boxType"], kinds[k]);
    ASSERT_EQ(d["rate"].size(), 4u);
    ASSERT_EQ(d["minMax"].size(), 4u);
    ASSERT_EQ(d["techMinMax"].size(), 2u);
    EXPECT_LE(d["techMinMax"][0].get<int>(), d["techMinMax"][1].get<int>());
    EXPECT_LE(d["minClassify"].get<int>(), d["maxClassify"].get<int>());
    EXPECT_GT(d["rate"][0].get<double>(), 0.0);
    std::vector<int> maxPerKey;
    for (const auto& mm : d["minMax"]) {
      std::smatch m;
      const std::string text = mm;
      ASSERT_TRUE(std::regex_match(text, m, std::regex("([0-9]+)_([0-9]+)"))) << text;
      const int lo = std::stoi(m[1]), hi = std::stoi(m[2]);
      EXPECT_GE(lo, 1) << "a group never adds nothing";
      EXPECT_LT(lo, hi) << text;
      maxPerKey.push_back(hi);
    }
    // The group draw retries with more groups until it holds the card count; with only quality 0
    // reachable (the first levels), four classes of capped quality-0 keys must be enough.
    const int need = d["cardNumber"].get<int>() - (k == 2 ? 2 : 0) + 1;  // Super -2, VIP +1
    EXPECT_LE(need, 4 * maxPerKey[0]);
  }
}

TEST_F(Items, TechnologyKindsHaveContiguousLevelsAndSlotsCannotZeroHp) {
  std::map<std::string, std::map<int, json>> byKind;
  for (const auto& r : LoadBody("CfgTechnologyStatic")) byKind[r["type"]][r["level"].get<int>()] = r;
  EXPECT_EQ(byKind.size(), 14u) << "every Technology kind";
  std::map<std::string, int> slotsOf;
  for (const auto& s : LoadBody("CfgTechnologySlot")) ++slotsOf[s["slotType"]];
  EXPECT_EQ(slotsOf.size(), 4u) << "slots of every TechnologyType";
  for (const auto& [kind, levels] : byKind) {
    SCOPED_TRACE(kind);
    const int maxlevel = levels.begin()->second["maxlevel"].get<int>();
    ASSERT_EQ(static_cast<int>(levels.size()), maxlevel);
    const std::string cls = levels.begin()->second["classify"];
    for (int l = 1; l <= maxlevel; ++l) {
      ASSERT_TRUE(levels.count(l)) << "level " << l;
      EXPECT_EQ(levels.at(l)["classify"], cls) << "one class per kind";
      if (l < maxlevel) {
        EXPECT_GT(levels.at(l)["upPriceNum"].get<int>(), 0);
      }
    }
    if (kind == "MonsterHpReduce" || kind == "BossHpReduce" || kind == "SkillChargeReduce") {
      const double top = levels.at(maxlevel)["value"].get<double>();
      EXPECT_LT(top * slotsOf[cls], 1.0) << "every slot of its class filled with top cores";
    }
  }
}

TEST_F(Items, DailyTasksSignInAchievementsAndActivitiesAreComplete) {
  std::map<std::string, int> taskKinds;
  for (const auto& t : LoadBody("CfgDailyTask")) {
    ++taskKinds[t["taskType"]];
    EXPECT_GT(t["targetNum"].get<int>(), 0);
  }
  EXPECT_EQ(taskKinds["WatchADS"], 1);
  EXPECT_EQ(taskKinds["FinishAll"], 1);
  int drawable = 0;
  for (const char* k : {"KillEnemy", "BuyTower", "MergeTower", "KillBoss", "FinishMission"}) drawable += taskKinds[k];
  EXPECT_GE(drawable, 3) << "three tasks are drawn each day";
  EXPECT_EQ(taskKinds.size(), 7u);

  EXPECT_EQ(Ids(LoadBody("CfgDailyAward")), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

  std::set<std::string> achievementKinds;
  for (const auto& a : LoadBody("CfgAchievement")) achievementKinds.insert(a["achievementType"]);
  EXPECT_EQ(achievementKinds,
            (std::set<std::string>{"KillEnemy", "BuyTower", "HasLevelTower", "TowerLevelUp", "FinishMission",
                                   "FinishFirstChapter", "MergeTower", "KillBoss", "WatchADS", "WatchAwardADS",
                                   "WatchAttackADS", "WatchAutoADS"}));

  std::map<int, std::string> activities;
  for (const auto& a : LoadBody("CfgActivity")) activities[a["id"].get<int>()] = a["activityType"];
  EXPECT_EQ(activities,
            (std::map<int, std::string>{{1, "Activity_Coin"}, {2, "Activity_Card2"}, {3, "Activity_PVP"}}));
}

TEST(TablesTexts, KeysAreUniqueAndCoverTheTablesAndPages) {
  std::set<std::string> keys;
  for (const auto& row : LoadBody("CfgLanguage")) {
    const std::string key = row["Key"];
    EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key << " (the first row would win)";
    for (const char* column : {"Chinese", "English", "TrChinese"}) {
      const std::string text = row[column];
      EXPECT_FALSE(text.empty()) << key << " " << column;
      // Pages format a single argument: any other placeholder breaks the label.
      std::string rest = std::regex_replace(text, std::regex("\\{0\\}"), "");
      EXPECT_EQ(rest.find('{'), std::string::npos) << key << " " << column << ": " << text;
    }
  }
  for (const char* table : {"CfgTower", "CfgCurrency", "CfgSkill", "CfgToolCard", "CfgTimeItem", "CfgNumberOfItem",
                            "CfgTechnologyStatic", "CfgStore", "CfgDailyTask", "CfgDailyAward", "CfgAchievement",
                            "CfgActivity", "CfgEnemy"}) {
    for (const auto& rec : LoadBody(table)) {
      for (const char* field : {"name", "desc"}) {
        if (rec.contains(field)) {
          EXPECT_TRUE(keys.count(rec[field])) << table << " " << rec[field];
        }
      }
    }
  }
  const char* pageKeys[] = {
      "MESSAGE_POP_TITLE", "Confirm", "Cancel", "Destory_The_Tower", "Tower", "SHOP", "SKILL", "Technology",
      "AutoMerge", "Map", "Option", "MapOver", "DoBoss", "ActivityNotOpen", "WATCH_FAILED", "Auto_Merger",
      "Watch_Five_Get_Award", "Minute", "CLICK_AWAY", "Start_Level", "Coin_Level", "Card_Level", "BossComing",
      "Game_Failed", "Game_Failed_Pop_Des", "GoTo", "DoubleDamage", "UpgradeTower", "UpgradeTechnology",
      "DoubleDamage_Fail_Dec", "UpgradeTower_Fail_Dec", "UpgradeTechnology_Fail_Dec", "UnTechnology",
      "GameFailed", "Activity_Remaining_Times", "UnSKILL", "ToolCard", "TOWER_CLASSIFY_Hunter",
      "TOWER_CLASSIFY_Mage", "TOWER_CLASSIFY_Warrior", "TOWER_CLASSIFY_Warlcok", "New", "Get_More_Tower_Card",
      "Fight_Power", "Tower_Attribute", "Tower_Attribute_Damage", "Tower_Attribute_HoldDamage",
      "Tower_Attribute_AttackSpeed", "Tower_Attribute_AttackDistance", "Equiped", "Equip", "MAX_LEVEL",
      "STAR_UP", "Mat_Is_Lack", "Star_Unlock", "TOWER_EXTRA_Damage", "TOWER_EXTRA_Crit", "TOWER_EXTRA_Range",
      "TOWER_EXTRA_CriticalDamage", "TOWER_EXTRA_BulletRange", "Skill", "limited", "EQIUPED", "EQIUP",
      "Upgrade_Skill_Info_Title", "Basic_Turret_Level", "UPGRADE", "Got", "Number_Count", "WATCH_ADS",
      "BuyTimesToday", "Purchased_key", "First_Buy", "Store_Debris_Title", "Technology_Unlock",
      "Purchase_Failed", "TechnologyPool", "LV_LIMITED", "Change_Technology", "TakeOff_Tech",
      "Technology_Info_Title", "Star_Level", "Change_Core", "Level", "Elite", "Attack", "Defend", "Assist",
      "Technology_Reduce_Title", "Reduce_Core", "Reduce_Core_Tip", "MAX", "DailyTask_Title",
      "Achievement_Title", "DailyAwardPop_Title", "Sign_Up", "DAILY", "Reward", "NowIsInActivity",
      "In_Activity", "In_Level", "Redeem_Code", "SETTING", "Language", "ActiveCode", "IsOtherUI_Set",
      "INPUT_YOUR_REEDOM_CODE", "UID", "REEDOM_FAILED", "REEDOM_SUCCESS", "Congratulations",
      "Main_ADS_With_Card", "Get_Soon", "ThreeTimes_Reward", "Offline_Title", "You_Get_Offline_Gold"};
  for (const char* key : pageKeys) EXPECT_TRUE(keys.count(key)) << key;
}

}  // namespace
