/*
 * Joins the game's layers, which reach each other through hooks, signals and small interfaces,
 * without the layers having to know one another. WireGame runs the separate wiring steps for
 * economy, combat, battle flow and pages, then fills in what is still unset. Most of the installed
 * callbacks look up their manager when they run and do nothing, or give a fallback answer, if it
 * is absent. The adapter classes here answer one layer's questions from another layer's managers.
 */
#include "app/Wiring.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/effects/ImageManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyFactory.h"
#include "battle/flow/BattlePages.h"
#include "battle/flow/BattleScene.h"
#include "battle/flow/FightingManager.h"
#include "battle/towers/TowerFactory.h"
#include "battle/waves/EnemyGenerator.h"
#include "battle/waves/Path.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/Callback.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Log.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/levels/LevelScenes.h"
#include "progression/store/StoreDataManage.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/AchievementReports.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "progression/tasks/DailyTaskManage.h"
#include "services/MissedOrders.h"
#include "services/SDKManager.h"
#include "services/SDKManagerImp.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/BattlePagesUi.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIStart.h"
#include "ui/core/UiHooks.h"
#include "ui/core/UiPageComponents.h"
#include "ui/guide/GuideManager.h"
#include "ui/main/MainPage.h"
#include "ui/settings/OptionPop.h"
#include "ui/store/StorePageComponents.h"
#include "ui/tasks/ActivityPage.h"

namespace app {

using namespace game;

namespace {

// Where kill coins fly: the main page's buy button.
constexpr std::string_view kCoinTarget = "Bottom/BuyBtn";

// Each call resolves its manager when it runs, so the hooks can be installed before any exists.
template <class F>
auto WithFlow(engine::World* w, F f) {
    // The world pointer and f are copied into the closure, so it outlives the wiring function but
    // not the world. If no manager is found, the call does nothing.
    return [w, f] {
        if (FightingManager* flow = FightingManager::Instance(*w)) f(*flow);
    };
}
// The same wrapper for hooks that act on the battle scene.
template <class F>
auto WithScene(engine::World* w, F f) {
    return [w, f] {
        if (BattleScene* scene = BattleScene::Instance(*w)) f(*scene);
    };
}

// The level flow asks its wave generator through an interface; until the combat's generator
// registers itself, this forwards to it.
class GeneratorBridge final : public IEnemyGenerator {
  public:
    // Only the world is kept, not a generator, so the bridge can be built before any generator
    // exists.
    explicit GeneratorBridge(engine::World& world) : world_(world) {}
    void GenerateEnemy(LEVEL_TYPE levelType, int level) override {
        if (EnemyGenerator* generator = EnemyGenerator::Instance(world_))
            generator->GenerateEnemy(levelType, level);
    }
    void RemoveAll() override {
        // Asks only for a generator that already exists, since without one there is nothing to
        // remove.
        if (EnemyGenerator* generator = EnemyGenerator::Existing()) generator->RemoveAll();
    }
    void DoSkillHurt(float bossDamage) override {
        if (EnemyGenerator* generator = EnemyGenerator::Instance(world_)) generator->DoSkillHurt(bossDamage);
    }

  private:
    engine::World& world_;
};

// Owns the bridge on the world's behalf: BattleScene is handed a bare pointer, so the object has
// to be held somewhere that lasts.
struct BridgeSlot {
    std::unique_ptr<GeneratorBridge> bridge;
};

// The level progression's questions: bosses from the combat's enemy factory and paths, and the
// battle loading page once the pages are wired.
class LevelScenes final : public ILevelScenes {
  public:
    // withPages is false when only the combat is wired and true once WireGame has wired the pages
    // too.
    LevelScenes(engine::World& world, bool withPages) : world_(world), withPages_(withPages) {}

    std::optional<EnemyType> BossType(int index) override {
        const EnemyFactory* factory = EnemyFactory::Instance();
        // A missing factory is treated like an index without a boss: both give None, which becomes
        // an empty result.
        const EnemyType type = factory ? factory->GetBossEType(index) : EnemyType::None;
        if (type == EnemyType::None) return std::nullopt;
        return type;
    }
    std::optional<int> BossPath(EnemyType boss) override {
        const EnemyFactory* factory = EnemyFactory::Instance();
        const PathType type = factory ? factory->GetEnemyPathType(boss) : PathType::Surficial;
        // Tries ids upwards from 0 and stops at the first one without a path, so path ids must be
        // consecutive; a gap would hide the paths after it. The lowest matching id wins: if paths
        // 1 and 2 both have the boss's type and path 0 does not, the answer is 1.
        for (int id = 0;; ++id) {
            const Path* path = combat_hooks::GetPath(world_, id);
            if (!path) return std::nullopt;
            if (path->pathType == type) return id;
        }
    }
    bool ShowBattleLoading() override {
        // False tells the caller that this wiring has no loading page to show.
        if (!withPages_) return false;
        if (UIManager* ui = UIManager::Instance(world_)) ui->ShowPage<LoadingPageBattle>();
        return true;
    }

  private:
    engine::World& world_;
    bool withPages_;
};

// Kept in a world slot, so each world has its own flag and a second WireEconomy on the same world
// returns early instead of connecting its signals twice.
struct EconomyWired {
    bool done = false;
};

class PlayerProgress final : public IPlayerProgress {
  public:
    int CurrentLevel() const override {
        const PlayerDataManage* player = PlayerDataManage::Instance();
        // Until the player's data exists, the level is reported as 1.
        return player ? player->Level() : 1;
    }
};

// Missed orders are paid by the store, as its pages pay a purchase.
class StoreChargeDelivery final : public IChargeDelivery {
  public:
    bool DeliverCharge(int chargeId) override {
        StoreDataManage* store = StoreDataManage::Instance();
        // Without a store the answer is false, so the order is not reported as delivered.
        return store && store->DeliverCharge(chargeId);
    }
};

// A watched rewarded video counts for the daily task and the achievements of its kind.
void CountWatchedVideo(VideoADSType type) {
    if (DailyTaskManage* tasks = DailyTaskManage::Instance()) tasks->SetValue(DailyTaskType::WatchADS, 1);
    AchievementDataManage* achievements = AchievementDataManage::Instance();
    if (achievements == nullptr) return;
    achievements->SetValue(AchievementType::WatchADS, 1, false);
    // The kind is counted on top of the general total: an AutoMerge video reports to both WatchADS
    // and WatchAutoADS, while a kind without a case here reports to WatchADS alone. A new kind
    // with its own achievement needs a case.
    switch (type) {
        case VideoADSType::DoubleAttack:
            achievements->SetValue(AchievementType::WatchAttackADS, 1, false);
            break;
        case VideoADSType::DoubleAward:
            achievements->SetValue(AchievementType::WatchAwardADS, 1, false);
            break;
        case VideoADSType::AutoMerge:
            achievements->SetValue(AchievementType::WatchAutoADS, 1, false);
            break;
        default:
            break;
    }
}

void WireServices(engine::World& world) {
    // Only the address matters: it identifies the owner of the callback bound below. Being static,
    // it stays valid after this function returns.
    static const char kOwner = 0;
    DataManager::RegisterDayRefreshStep(DayRefreshStep::SDK,
                                        Callback::Bind(&kOwner, "SDKManager.DailyRefresh", [] {
                                            if (SDKManager* services = SDKManager::Instance())
                                                services->DailyRefresh();
                                        }));
    CurrencyDataManage::SetRewardedVideo([](int placement, std::function<void(bool)> done) {
        SDKManager* services = SDKManager::Instance();
        // The caller still gets its answer when there is no service, so code waiting on the video
        // is told false instead of waiting forever. An empty callback is allowed on this path.
        if (services == nullptr) {
            if (done) done(false);
            return;
        }
        services->ShowADS(placement, std::move(done));
    });
    UIManager::Signals(world).levelEnded.Connect([](bool isSuccess, int reliveCount) {
        if (SDKManager* services = SDKManager::Instance()) services->SendGameOverLog(isSuccess, reliveCount);
    });
    SDKManager::Signals(world).videoWatched.Connect(CountWatchedVideo);
    IPlayerProgress::Set(world, std::make_unique<PlayerProgress>());
}

}  // namespace

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterFoundationComponents(registry);
    RegisterDataManagerComponents(registry);
    RegisterBattleComponents(registry);
    RegisterCombatComponents(registry);
    RegisterBattleFlowComponents(registry);
    RegisterServicesComponents(registry);
    RegisterUiPageComponents(registry);
    RegisterStartComponents(registry);
    RegisterMainPageComponents(registry);
}

void WireEconomy(engine::World& world) {
    // The flag is set before the wiring starts, so a nested call on the same world would also
    // return at once.
    EconomyWired& wired = world.Slot<EconomyWired>();
    if (wired.done) return;
    wired.done = true;
    // Some hooks set below, such as the rewarded video and the day refresh step, take no world
    // argument, so the world being wired should be the current one. A mismatch is logged, and the
    // wiring goes on.
    if (CurrentWorld() != &world)
        platform::LogError("WireEconomy: the world is not current; hooks go to the current one");
    DailyAwardSystem::Wire(world);
    TimeItemManage::Wire(world);
    DailyTaskManage::Wire(world);
    WireServices(world);
    ActivityDataManager::Wire(world);
    BoxDataManager::Wire(world);
    StoreDataManage::Wire(world);
    WireProgressReports(world);
    PlatformMgr::Signals(world).towerBought.Connect(ReportTowerBought);
    UIManager::Signals(world).levelWonShown.Connect(ReportFinishedMission);
    // Only a board that exists is told; no battle is created for it.
    TimeItemManage::Signals(world).doubleDamage.Connect([w = &world](bool on) {
        if (PlatformMgr* board = w->FindObjectOfType<PlatformMgr>(true)) board->DoubleAttack(on);
    });
}

void WireCombat(engine::World& world) {
    // A version without the loading page, for worlds that wire the combat alone. WireGame later
    // replaces it.
    ILevelScenes::Set(world, std::make_unique<LevelScenes>(world, false));

    DataManager::Signals(world).enemyDie.Connect([](const EnemyDeath& death) {
        UIManager* ui = UIManager::Instance();
        // Deaths that bring no coin icons, or happen while there is no UI, show nothing.
        if (!ui || death.coinIcons <= 0) return;
        const BaseUIForm* main = ui->mainPage();
        // Looked up again on each death, because the main page may not exist yet; SetEnemyDieMoney
        // then receives a null target.
        const engine::Transform* target = main ? main->transform().Find(kCoinTarget) : nullptr;
        ui->SetEnemyDieMoney(death.position, death.coinIcons, target);
    });
}

void WireBattleFlow(engine::World& world) {
    engine::World* w = &world;
    UiHooks& ui = UiHooks::Of(world);
    // The hooks without arguments go through the two wrappers; they capture the world pointer by
    // value, as the local variable is gone when they run.
    ui.startGame = WithFlow(w, [](FightingManager& f) { f.StartGame(); });
    ui.markFirstAndNeedLock = WithFlow(w, [](FightingManager& f) { f.MarkFirstAndNeedLock(); });
    ui.clearScene = WithScene(w, [](BattleScene& s) { s.ClearScene(); });
    ui.initScene = WithScene(w, [](BattleScene& s) { s.InitScene(); });
    // Written out by hand because the wrappers make callbacks without parameters, and this one has
    // to pass its flag on.
    ui.doLocked = [w](bool on) {
        if (BattleScene* scene = BattleScene::Instance(*w)) scene->DoLocked(on);
    };
    // The returned pointers are dropped on purpose: the calls are made only for what asking for
    // the instances does.
    ui.prepareManagers = [w] {
        (void)GameAudioManager::Instance(*w);
        (void)ImageManager::Instance(*w);
    };
}

void WireBattlePages(engine::World& world) {
    IBattlePages::Set(world, std::make_unique<BattlePagesUi>(world));
}

void WireGame(engine::World& world) {
    // WireCombat has to run before the end of this function, where the level scenes it sets are
    // replaced by the version with pages. In the opposite order the battle loading page would
    // never be shown.
    WireEconomy(world);
    WireCombat(world);
    WireBattleFlow(world);
    WireBattlePages(world);
    WireStorePages(world);
    InstallGuideHooks(world);
    InstallActivityFlow(world);
    IChargeDelivery::Set(world, std::make_unique<StoreChargeDelivery>());
    // Restored orders come back as missed orders, which the store pays and shows itself.
    OptionPopHooks::Of(world).restorePurchases = [](auto) {
        if (SDKManager* services = SDKManager::Instance()) services->RestorePurchases();
    };
    // A generator that was set earlier is kept. Otherwise the bridge is stored in its slot first,
    // so that the pointer given to BattleScene has an owner.
    if (BattleScene::GetEnemyGenerator(world) == nullptr) {
        BridgeSlot& slot = world.Slot<BridgeSlot>();
        slot.bridge = std::make_unique<GeneratorBridge>(world);
        BattleScene::SetEnemyGenerator(world, slot.bridge.get());
    }
    // The checkpoint entries of the page hooks, where no layer above has set them.
    UiHooks& h = UiHooks::Of(world);
    // Filled in only when empty, so a hook set earlier wins. It gives an empty string while there
    // is no checkpoint manager.
    if (!h.curChapterScene)
        h.curChapterScene = [] {
            const CheckPointDataManager* cp = CheckPointDataManager::Instance();
            return cp ? cp->GetCurChapterStr() : std::string();
        };
    // Takes the place of the version set by WireCombat, now that the pages are wired and the
    // battle loading page can be shown.
    ILevelScenes::Set(world, std::make_unique<LevelScenes>(world, true));
}

}  // namespace app
