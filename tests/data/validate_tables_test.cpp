// The shipped content as the game reads it: every table loads through ConfigMgr with its
// enumeration names converted, every tower and enemy type has a record and a template, every
// template and battle scene builds without a logged error, and every level's waves walk paths
// that its scene really has, of the enemy's kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/flow/BattleScene.h"
#include "battle/towers/Tower.h"
#include "battle/waves/Path.h"
#include "battle/waves/ScenePaths.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/config/Constant.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "services/SDKManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIStart.h"
#include "ui/core/UiPageComponents.h"
#include "ui/main/MainPage.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// Builds one world on the shipped data and cross-checks tables, templates and scenes against each
// other. The suite set-up loads the tables and works out how each enemy type moves; the tests then
// compare those results with what templates and scenes really contain. Battle scenes are built on
// first request and their findings kept by name, so several tests share one build. Wave checks
// join a spawn row, an enemy kind and a scene's path list, and gather mismatches in a FaultList,
// which turns into test failures only when Report is called. Tests that build objects destroy them
// and step the world again, because the next test uses the same world.
constexpr float kFrame = 1.0f / 60.0f;

// Faults grouped by message, each with the places it occurs, so one broken scene reports
// once instead of once per level.
class FaultList {
  public:
    // Only the last recorded place is compared, which is enough because callers finish one place
    // before moving to the next. If level 3 has two lines with the same bad path, "level 3" is
    // listed once. Interleaved places would be listed again.
    void Add(const std::string& message, const std::string& where) {
        std::vector<std::string>& places = faults_[message];
        if (places.empty() || places.back() != where) places.push_back(where);
    }
    // Raises one non-fatal failure per distinct message, in alphabetical order, and names at most
    // six places. With eight places the text ends in ", ... (8 in all)". The list is not cleared,
    // so a second call would report everything again.
    void Report() const {
        for (const auto& [message, places] : faults_) {
            std::string shown;
            for (std::size_t i = 0; i < places.size() && i < 6; ++i) shown += (i ? ", " : "") + places[i];
            if (places.size() > 6) shown += ", ... (" + std::to_string(places.size()) + " in all)";
            ADD_FAILURE() << message << " [" << shown << "]";
        }
    }
    [[nodiscard]] bool empty() const { return faults_.empty(); }

  private:
    std::map<std::string, std::vector<std::string>> faults_;
};

// What a battle scene offers the wave generator.
struct SceneInfo {
    // Stays false when the scene could not be loaded; the path fields then keep their empty
    // defaults, while errors is still filled.
    bool loaded = false;
    bool hasScenePaths = false;
    // The index is the path number that spawn lines use, so empty entries are kept to hold the
    // later ones in place.
    std::vector<std::optional<PathType>> paths;  // nullopt: the listed object has no Path
    // Runs parallel to paths, with 0 for an entry that has no Path.
    std::vector<int> points;
    // Holds warnings as well as errors, including those from the one frame stepped after loading.
    std::vector<std::string> errors;  // logged while the scene was built

    // An empty entry never equals a kind, so a scene whose list holds nothing but missing paths
    // answers false.
    [[nodiscard]] bool HasKind(PathType kind) const {
        for (const auto& p : paths)
            if (p == kind) return true;
        return false;
    }
};

// How an enemy type is spawned: its path kind and boss flag come from its template when it has
// one (that is what the factory reads), else from its record.
struct EnemyKind {
    bool hasRecord = false;
    // True only when the template file exists, loads and contains a component with an eType field;
    // the file alone is not enough.
    bool hasTemplate = false;
    PathType path = PathType::Surficial;
    bool isBoss = false;
};

// Searches depth first, a node's own components before its children, and returns the first field
// object with an "eType" key, whatever the component is called. The pointer leads into the source
// tree, so the caller must keep the source alive while using it. Null means no such component.
const platform::Json* FindEnemyComponent(const engine::ObjectSource& node) {
    for (const engine::ComponentSource& c : node.components)
        if (c.fields.is_object() && c.fields.contains("eType")) return &c.fields;
    for (const auto& child : node.children)
        if (const platform::Json* found = FindEnemyComponent(*child)) return found;
    return nullptr;
}

// Warnings count as faults too, so a template or scene that merely warns fails its test. The tag
// may stand anywhere in the line.
std::vector<std::string> ErrorLines(const platform::LogCapture& log) {
    std::vector<std::string> errors;
    for (const std::string& line : log.Lines())
        if (line.find("[ERROR]") != std::string::npos || line.find("[WARNING]") != std::string::npos)
            errors.push_back(line);
    return errors;
}

// One world on the shipped data for the whole suite: the tables are large and read-only.
class ShippedContent : public ::testing::Test {
  protected:
    // The order matters: the world comes first, then its component registry, then the tables, and
    // last the enemy kinds, which need both the world and the tables.
    static void SetUpTestSuite() {
        game_ = std::make_unique<test_support::GameTestWorld>();
        world_ = game_->world.get();
        // Every game component a scene or template may name, as the executable registers them.
        app::RegisterGameComponents(world_->registry());
        {
            // The capture lives only in this block, so loadLog_ holds the table-loading messages
            // and nothing from the template reads that follow. Keep this the first use of
            // ConfigMgr in the set-up, or those messages could be missed.
            platform::LogCapture log;
            config_ = ConfigMgr::Instance();
            loadLog_ = log.Lines();
        }
        enemies_ = ReadEnemyKinds();
    }
    // The raw pointers are cleared before game_ is reset, because game_ owns the world that world_
    // points to.
    static void TearDownTestSuite() {
        scenes_.clear();
        enemies_.clear();
        loadLog_.clear();
        config_ = nullptr;
        world_ = nullptr;
        game_.reset();
    }

    static ConfigMgr& Cfg() { return *config_; }
    static engine::World& World() { return *world_; }

    // The scene built in the world once (each load replaces the last) and its path list read.
    static const SceneInfo& Scene(const std::string& name) {
        // A hit returns the stored findings without loading anything, so the scene now in the
        // world may be a different one. Callers should rely on the SceneInfo alone. The reference
        // stays valid while further scenes are added, since a std::map does not move its elements.
        if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
        SceneInfo info;
        platform::LogCapture log;
        // A failed load is stored as well, so the same missing scene is not tried again for each
        // level that names it.
        if (engine::Scene* scene = world_->scenes().LoadScene(name)) {
            info.loaded = true;
            for (engine::GameObject* root : scene->GetRootObjects()) {
                ScenePaths* sp = root->GetComponentInChildren<ScenePaths>(true);
                // Roots are searched in order and the first ScenePaths found is the one used; the
                // break below ends the search there.
                if (sp == nullptr) continue;
                info.hasScenePaths = true;
                for (Path* p : sp->scenePaths) {
                    // Both lists grow together, even for a null entry. A list of path, null, path
                    // gives three entries with 0 points in the middle, so a spawn line asking for
                    // path 2 still finds the third one.
                    info.paths.push_back(p ? std::optional<PathType>(p->pathType) : std::nullopt);
                    info.points.push_back(p ? p->PointCount() : 0);
                }
                break;
            }
        }
        // One frame runs while the capture is still open, so messages that appear only on the
        // first step are counted against this scene.
        world_->Step(kFrame);
        info.errors = ErrorLines(log);
        return scenes_.emplace(name, std::move(info)).first->second;
    }

    // Throws std::out_of_range for EnemyType::None, which gets no entry; each other enumerated
    // type has one, even without a record or template.
    static const EnemyKind& Enemy(EnemyType type) { return enemies_.at(type); }

    // Reads the record first and lets the template override it field by field. A type with neither
    // keeps the defaults: Surficial and not a boss.
    static std::map<EnemyType, EnemyKind> ReadEnemyKinds() {
        std::map<EnemyType, EnemyKind> kinds;
        for (const auto& e : EnumEntries<EnemyType>()) {
            if (e.value == EnemyType::None) continue;
            EnemyKind& k = kinds[e.value];
            if (const EnemyData* rec = config_->FindEnemy(e.value)) {
                k.hasRecord = true;
                k.isBoss = rec->isBoss;
                // An unknown path name falls back to Surficial here without a message;
                // EveryEnumerationNameConverts is the test that reports it.
                k.path = EnumFromName<PathType>(rec->pathType).value_or(PathType::Surficial);
            }
            const std::string path = "Enemy/Enemy_" + std::string(e.name);
            // A missing template is no failure at this point: the record's values stand, and the
            // enemy template test reports the missing file.
            if (!fs::is_regular_file(fs::path(MD_DATA_DIR) / (path + ".json"))) continue;
            auto source = world_->resources().LoadTemplate(path);
            const platform::Json* fields = source ? FindEnemyComponent(*source) : nullptr;
            if (fields == nullptr) continue;
            k.hasTemplate = true;
            // The value_or keeps the record's kind when the template's name does not convert, and
            // a template without pathType leaves it untouched as well.
            if (auto it = fields->find("pathType"); it != fields->end() && it->is_string())
                k.path = EnumFromName<PathType>(it->get<std::string>()).value_or(k.path);
            if (auto it = fields->find("isBoss"); it != fields->end() && it->is_boolean())
                k.isBoss = it->get<bool>();
        }
        return kinds;
    }

    // Every spawn line of `waves` names a known enemy on an existing path of its kind in `scene`.
    static void CheckLines(const GameLevelData& waves, const std::string& sceneName, const std::string& where,
                           FaultList& faults) {
        const SceneInfo& scene = Scene(sceneName);
        // Without a loaded scene and its path list there is nothing to compare the lines with, so
        // one fault is recorded and the rows are left alone.
        if (!scene.loaded) {
            faults.Add("scene " + sceneName + " does not load", where);
            return;
        }
        if (!scene.hasScenePaths) {
            faults.Add("scene " + sceneName + " has no ScenePaths", where);
            return;
        }
        const std::size_t lines = waves.delay.size();
        if (lines == 0) faults.Add("no spawn lines", where);
        // Must come before the loop, which indexes path, eType and eTypeValue by the same i
        // without bounds checks. For num and interval only the length is checked.
        if (waves.num.size() != lines || waves.interval.size() != lines || waves.path.size() != lines ||
            waves.eType.size() != lines || waves.eTypeValue.size() != lines) {
            faults.Add("the five wave lists differ in length", where);
            return;
        }
        for (std::size_t i = 0; i < lines; ++i) {
            // An unconverted name has no enemy kind to look up, so its path is not checked either.
            if (!waves.eTypeValue[i]) {
                faults.Add("\"" + waves.eType[i] + "\" is no EnemyType", where);
                continue;
            }
            const EnemyKind& enemy = Enemy(*waves.eTypeValue[i]);
            // The line is still checked further without a record, using the kind from the template
            // or the default.
            if (!enemy.hasRecord) faults.Add(waves.eType[i] + " has no CfgEnemy record", where);
            const int p = waves.path[i];
            // Path numbers count from zero: with 3 paths, 0 to 2 pass while 3 and -1 are reported.
            // Negative numbers must be caught here, because the cast to size_t below would turn -1
            // into a huge index.
            if (p < 0 || p >= static_cast<int>(scene.paths.size())) {
                faults.Add("path " + std::to_string(p) + " is not in " + sceneName + " (" +
                               std::to_string(scene.paths.size()) + " paths)",
                           where);
                continue;
            }
            const std::optional<PathType> kind = scene.paths[static_cast<std::size_t>(p)];
            // An entry without a Path is passed over here;
            // BattleScenesBuildAndTheirPathsCanBeWalked reports it once for the scene.
            if (kind && *kind != enemy.path)
                faults.Add(waves.eType[i] + " (" + std::string(EnumName(enemy.path)) + ") walks " +
                               std::string(EnumName(*kind)) + " path " + std::to_string(p) + " of " +
                               sceneName,
                           where);
        }
    }

    // Owns the world; world_ is a plain pointer into it and must not outlive it.
    inline static std::unique_ptr<test_support::GameTestWorld> game_;
    inline static engine::World* world_ = nullptr;
    inline static ConfigMgr* config_ = nullptr;
    inline static std::vector<std::string> loadLog_;  // logged while the tables loaded
    inline static std::map<EnemyType, EnemyKind> enemies_;
    inline static std::map<std::string, SceneInfo> scenes_;  // built so far, by name
};

TEST_F(ShippedContent, EveryTableLoadsWithoutErrorAndIsFilled) {
    // Fatal on purpose, since Cfg() dereferences the pointer in the very next check.
    ASSERT_NE(config_, nullptr);
    EXPECT_TRUE(Cfg().HasLoaded());
    for (const std::string& line : loadLog_)
        EXPECT_EQ(line.find("Load json error"), std::string::npos) << line;
    EXPECT_TRUE(Cfg().failedTables().empty());
    const ConfigMgr& c = Cfg();
    const std::pair<const char*, std::size_t> sizes[] = {
        {"CfgConstant", c.constants.mDataMap.size()},
        {"CfgLanguage", c.languages.mDataList.size()},
        {"CfgCheckPoint", c.checkPoints.mDataList.size()},
        {"CfgGameLevel", c.gameLevels.mDataList.size()},
        {"CfgGameLevelBatch", c.levelBatches.mDataList.size()},
        {"CfgGameSpecialLevel", c.specialLevels.mDataList.size()},
        {"CfgGameCardLevel", c.cardLevels.mDataList.size()},
        {"CfgBox", c.boxes.mDataMap.size()},
        {"CfgBoxTech", c.boxTeches.mDataMap.size()},
        {"CfgBoxCard", c.boxCards.mDataList.size()},
        {"CfgSkill", c.skills.mDataMap.size()},
        {"CfgTower", c.towers.mDataMap.size()},
        {"CfgTimeItem", c.timeItems.mDataMap.size()},
        {"CfgNumberOfItem", c.numberOfItems.mDataMap.size()},
        {"CfgToolCard", c.toolCards.mDataMap.size()},
        {"CfgCurrency", c.currencies.mDataMap.size()},
        {"CfgTechnologyStatic", c.technologies.mDataMap.size()},
        {"CfgStore", c.storeItems.mDataMap.size()},
        {"CfgEnemy", c.enemies.mDataList.size()},
        {"CfgTechnologySlot", c.techSlots.mDataMap.size()},
        {"CfgActivity", c.activities.mDataMap.size()},
        {"CfgDailyTask", c.dailyTasks.mDataMap.size()},
        {"CfgDailyAward", c.dailyAwards.mDataMap.size()},
        {"CfgAchievement", c.achievements.mDataMap.size()},
    };
    // A non-fatal check, so one run names each empty table instead of stopping at the first.
    for (const auto& [table, size] : sizes) EXPECT_GT(size, 0u) << table << " is empty";
}

TEST_F(ShippedContent, EveryEnumerationNameConverts) {
    FaultList faults;
    // The key is passed as the place and the wrong text goes into the message, so two towers with
    // the same misspelt tType give one failure that lists both keys.
    const auto need = [&](bool converted, const std::string& table, const std::string& key,
                          const std::string& text) {
        if (!converted) faults.Add(table + ": \"" + text + "\" names no member", key);
    };
    const ConfigMgr& c = Cfg();
    for (const auto& [key, r] : c.towers.mDataMap)
        need(r.tTypeValue.has_value(), "CfgTower.tType", key, r.tType);
    for (const auto& [key, r] : c.storeItems.mDataMap)
        need(r.priceTypeValue.has_value(), "CfgStore.priceType", key, r.priceType);
    for (const auto& [key, r] : c.technologies.mDataMap) {
        need(r.typeValue.has_value(), "CfgTechnologyStatic.type", key, r.type);
        need(r.classifyValue.has_value(), "CfgTechnologyStatic.classify", key, r.classify);
    }
    for (const auto& [key, r] : c.techSlots.mDataMap)
        need(r.slotTypeValue.has_value(), "CfgTechnologySlot.slotType", key, r.slotType);
    for (const auto& [key, r] : c.activities.mDataMap)
        need(r.activityTypeValue.has_value(), "CfgActivity.activityType", key, r.activityType);
    for (const auto& [key, r] : c.dailyTasks.mDataMap)
        need(r.taskTypeValue.has_value(), "CfgDailyTask.taskType", key, r.taskType);
    for (const auto& [key, r] : c.achievements.mDataMap)
        need(r.achievementTypeValue.has_value(), "CfgAchievement.achievementType", key, r.achievementType);
    // These rows are reported under the name itself, so neighbouring rows with the same wrong name
    // collapse into one place.
    for (const BoxCardData& r : c.boxCards.mDataList)
        need(r.boxTypeValue.has_value(), "CfgBoxCard.boxType", r.boxType, r.boxType);
    for (const EnemyData& r : c.enemies.mDataList) {
        need(r.eTypeValue.has_value(), "CfgEnemy.eType", r.eType, r.eType);
        // The path kind is converted on the spot, with the same call ReadEnemyKinds uses, so a
        // name passing here cannot hit the fallback there.
        need(EnumFromName<PathType>(r.pathType).has_value(), "CfgEnemy.pathType", r.eType, r.pathType);
    }
    const std::pair<const char*, const std::vector<GameLevelData>*> levelTables[] = {
        {"CfgGameLevel", &c.gameLevels.mDataList},
        {"CfgGameSpecialLevel", &c.specialLevels.mDataList},
        {"CfgGameCardLevel", &c.cardLevels.mDataList},
    };
    // A converted list shorter than the list of names counts as a failed conversion; the size test
    // also keeps the index in range.
    for (const auto& [table, rows] : levelTables)
        for (const GameLevelData& r : *rows)
            for (std::size_t i = 0; i < r.eType.size(); ++i)
                need(i < r.eTypeValue.size() && r.eTypeValue[i].has_value(), std::string(table) + ".eType",
                     "level " + std::to_string(r.levelID), r.eType[i]);
    // Batch rows are a different row type, so their vector cannot join the pointer table above and
    // gets its own loop.
    for (const GameLevelBatchData& r : c.levelBatches.mDataList)
        for (std::size_t i = 0; i < r.eType.size(); ++i)
            need(i < r.eTypeValue.size() && r.eTypeValue[i].has_value(), "CfgGameLevelBatch.eType",
                 "row " + std::to_string(r.levelID), r.eType[i]);
    faults.Report();
}

// A type without a record cannot be bought or drawn; one without a template cannot be placed.
TEST_F(ShippedContent, EveryTowerTypeHasARecordAndATemplateThatBuilds) {
    for (const auto& e : EnumEntries<TOWER_TYPE>()) {
        if (e.value == TOWER_TYPE::None) continue;
        const std::string name(e.name);
        SCOPED_TRACE(name);
        EXPECT_NE(Cfg().FindTower(e.value), nullptr) << "CfgTower has no card of type " << name;
        const std::string path = "Tower/" + name;
        if (!fs::is_regular_file(fs::path(MD_DATA_DIR) / (path + ".json"))) {
            ADD_FAILURE() << "data/" << path << ".json is missing";
            continue;
        }
        // A fresh capture for each type keeps one template's messages from being blamed on the
        // next.
        platform::LogCapture log;
        engine::GameObject* tower = World().resources().Instantiate(path);
        // A fatal check leaves the whole test, so the types after this one go unchecked until it
        // passes.
        ASSERT_NE(tower, nullptr);
        Tower* component = tower->GetComponent<Tower>();
        ASSERT_NE(component, nullptr) << "the template has no Tower component";
        // Catches a template copied from another tower whose type field was not changed.
        EXPECT_EQ(component->tType, e.value) << "the template says " << EnumName(component->tType);
        // The object is destroyed and a frame stepped before the log is read, so messages from
        // removal count too.
        World().Destroy(*tower);
        World().Step(kFrame);
        for (const std::string& line : ErrorLines(log)) ADD_FAILURE() << line;
    }
}

// The factory pools one template per type; the waves and the boss rotation need all of them.
TEST_F(ShippedContent, EveryEnemyTypeHasARecordAndATemplateThatBuilds) {
    for (const auto& e : EnumEntries<EnemyType>()) {
        if (e.value == EnemyType::None) continue;
        const std::string name(e.name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(Enemy(e.value).hasRecord) << "CfgEnemy has no record of " << name;
        const std::string path = "Enemy/Enemy_" + name;
        if (!fs::is_regular_file(fs::path(MD_DATA_DIR) / (path + ".json"))) {
            ADD_FAILURE() << "data/" << path << ".json is missing: the enemy factory cannot build " << name;
            continue;
        }
        EXPECT_TRUE(Enemy(e.value).hasTemplate)
            << "data/" << path << ".json has no component naming its eType";
        auto source = World().resources().LoadTemplate(path);
        ASSERT_NE(source, nullptr) << "data/" << path << ".json does not parse";
        if (const platform::Json* fields = FindEnemyComponent(*source)) {
            // Reading a key from a const object needs the key to exist; FindEnemyComponent returns
            // only objects that contain it.
            const platform::Json& eType = (*fields)["eType"];
            EXPECT_TRUE(eType.is_string() && eType.get<std::string>() == name)
                << "the template names " << platform::DumpJson(eType);
        }
        platform::LogCapture log;
        // Builds from the source already loaded, so the fields checked above and the object come
        // from the same data.
        engine::GameObject* enemy = World().resources().Instantiate(source);
        ASSERT_NE(enemy, nullptr);
        World().Destroy(*enemy);
        World().Step(kFrame);
        for (const std::string& line : ErrorLines(log)) ADD_FAILURE() << line;
    }
}

// Manager, page, pool child and projectile templates build with every component known and
// every reference resolved (towers and enemies are built above, with their own checks).
TEST_F(ShippedContent, EveryOtherTemplateBuildsWithoutErrors) {
    int built = 0;
    for (const auto& entry : fs::recursive_directory_iterator(MD_DATA_DIR)) {
        // The generic form uses forward slashes on each platform, which the folder prefixes below
        // depend on.
        const std::string rel = fs::relative(entry.path(), MD_DATA_DIR).generic_string();
        if (entry.path().extension() != ".json") continue;
        bool skip = false;
        // The trailing slash limits each match to that folder; "Art/" would not skip a folder
        // named "Artwork".
        for (const char* folder : {"Configs/", "Art/", "Scenes/", "Tower/", "Enemy/"})
            skip = skip || rel.starts_with(folder);
        if (skip) continue;
        // Removes the five characters of ".json", so "A/B.json" becomes "A/B", the form
        // Instantiate is given.
        const std::string path = rel.substr(0, rel.size() - 5);
        SCOPED_TRACE(rel);
        platform::LogCapture log;
        engine::GameObject* object = World().resources().Instantiate(path);
        EXPECT_NE(object, nullptr) << "does not build";
        // One frame runs with the object alive and another after its destruction, so faults from
        // both stages land in this capture.
        World().Step(kFrame);
        if (object) World().Destroy(*object);
        World().Step(kFrame);
        for (const std::string& line : ErrorLines(log)) ADD_FAILURE() << line;
        ++built;
    }
    // Guards against a pass in which nothing was tested, as when every file found was skipped.
    EXPECT_GT(built, 0);
}

// Every scene a level can be played in builds cleanly and lists paths that can be walked.
TEST_F(ShippedContent, BattleScenesBuildAndTheirPathsCanBeWalked) {
    std::vector<std::string> names(Constant::SCENE_NAME.begin(), Constant::SCENE_NAME.end());
    for (std::string_view s :
         {Constant::SPECIALSCENE_COIN, Constant::SPECIALSCENE_CHALLENGE, Constant::SPECIALSCENE_PVP})
        names.emplace_back(s);
    for (const CheckPointData& c : Cfg().checkPoints.mDataList) names.push_back(c.sceneStr);
    // The set drops duplicates, since chapters may name a scene already on the constant lists, and
    // fixes an alphabetical order.
    for (const std::string& name : std::set<std::string>(names.begin(), names.end())) {
        SCOPED_TRACE(name);
        const SceneInfo& scene = Scene(name);
        ASSERT_TRUE(scene.loaded) << "data/Scenes/" << name << ".json does not load";
        for (const std::string& line : scene.errors) ADD_FAILURE() << line;
        ASSERT_TRUE(scene.hasScenePaths) << "no ScenePaths object";
        EXPECT_FALSE(scene.paths.empty());
        for (std::size_t i = 0; i < scene.paths.size(); ++i) {
            EXPECT_TRUE(scene.paths[i].has_value()) << "path " << i << " is no Path object";
            // Two points make the shortest walkable stretch. A missing Path was stored with 0
            // points, so it fails this check as well as the one above.
            EXPECT_GE(scene.points[i], 2) << "path " << i << " has too few points to walk";
        }
    }
}

// Levels the checkpoint flow plays, looked up the way it looks them up.
TEST_F(ShippedContent, EveryConfiguredLevelWalksPathsOfItsScene) {
    CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    ASSERT_NE(checkpoints, nullptr);
    struct Mode {
        LEVEL_TYPE type;
        const char* name;
        int last;
    };
    // The last level is inclusive. The lower bounds keep the checks running on short tables: with
    // 3 special rows, coin levels 1 to 5 are still looked up, and with 8 rows, 1 to 8. An empty
    // card table still has level 1 checked, which then shows up as a fault.
    const Mode modes[] = {
        {LEVEL_TYPE::Normal, "level", Constant::MAX_LEVEL},
        {LEVEL_TYPE::Coin, "coin level", std::max(5, static_cast<int>(Cfg().specialLevels.mDataList.size()))},
        {LEVEL_TYPE::CHALLENGE, "challenge level",
         std::max(1, static_cast<int>(Cfg().cardLevels.mDataList.size()))},
    };
    FaultList faults;
    for (const Mode& mode : modes) {
        for (int level = 1; level <= mode.last; ++level) {
            const std::string where = std::string(mode.name) + " " + std::to_string(level);
            // The chapter supplies the scene name, so without one the level's waves cannot be
            // checked.
            const std::optional<CheckPointData> chapter = checkpoints->GetChapter(mode.type, level);
            if (!chapter) {
                faults.Add(std::string("no chapter covers the ") + mode.name, where);
                continue;
            }
            const std::optional<GameLevelData> waves = checkpoints->GetEnemyLevelData(mode.type, level);
            if (!waves) {
                faults.Add(std::string("no waves for the ") + mode.name, where);
                continue;
            }
            CheckLines(*waves, chapter->sceneStr, where, faults);
        }
    }
    faults.Report();
}

// Endless levels (and the versus mode) draw batch rows in any of their scenes, and every fifth
// one sends a boss down the first path of its kind.
TEST_F(ShippedContent, EndlessBatchesAndBossesFitEveryEndlessScene) {
    std::vector<std::string> scenes(Constant::SCENE_NAME.begin(), Constant::SCENE_NAME.end());
    scenes.emplace_back(Constant::SPECIALSCENE_PVP);
    FaultList faults;
    // Each row is checked in each scene, but a scene is built only on its first request; later
    // rounds read the stored findings.
    for (const GameLevelBatchData& row : Cfg().levelBatches.mDataList)
        for (const std::string& scene : scenes)
            CheckLines(row, scene, "batch row " + std::to_string(row.levelID), faults);
    int bosses = 0;
    for (const auto& [type, kind] : enemies_) {
        if (!kind.isBoss) continue;
        ++bosses;
        // Scenes without a path list are passed over, because their absence is reported by the
        // scene test and would only repeat here for each boss.
        for (const std::string& scene : scenes)
            if (Scene(scene).hasScenePaths && !Scene(scene).HasKind(kind.path))
                faults.Add("no " + std::string(EnumName(kind.path)) + " path for the boss " +
                               std::string(EnumName(type)),
                           scene);
    }
    // With no boss in the data the loop above would pass without checking anything.
    EXPECT_GT(bosses, 0) << "the endless boss levels need a boss";
    faults.Report();
}

}  // namespace
