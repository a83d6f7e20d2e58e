#pragma once
// A headless world on the shipped data with the first chapter's scene loaded, its board built
// and the main page shown, with hooks that count what the pages ask of the level flow, and
// helpers that tap controls through pointer events.

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleComponents.h"
#include "battle/BattleScene.h"
#include "battle/CombatComponents.h"
#include "battle/Platform.h"
#include "battle/PlatformMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/CheckPointDataManager.h"
#include "progression/CurrencyAttr.h"
#include "progression/CurrencyDataManage.h"
#include "progression/DataManager.h"
#include "services/EconomyWiring.h"
#include "ui/MainPage.h"
#include "ui/MainPageHooks.h"
#include "ui/UIManager.h"
#include "ui/UiHooks.h"
#include "ui/UiPageComponents.h"

namespace mainpage_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct GameWorld {
    // `level`: the stored current and passed level the managers start from.
    explicit GameWorld(int level = 1, int passed = -1)
        : store(platform::MakeMemoryStore()), clock({2024, 5, 1, 12, 0, 0}) {
        store->SetInt("CHECKPOINT_CUR_KEY", level);
        store->SetInt("CHECKPOINT_PASS_KEY", passed < 0 ? level : passed);
        store->SetInt("Teach_Step_Key", 9);  // the tutorial is over
        store->SetInt("Teachnology_Teach", 1);
        engine::WorldConfig cfg;
        cfg.dataDir = MD_DATA_DIR;
        cfg.store = store.get();
        cfg.clock = &clock;
        world = std::make_unique<engine::World>(cfg);
        scope = std::make_unique<game::WorldScope>(*world);
        engine::ComponentRegistry& r = world->registry();
        game::RegisterFoundationComponents(r);
        game::RegisterDataManagerComponents(r);
        game::RegisterBattleComponents(r);
        game::RegisterCombatComponents(r);
        game::RegisterBattleFlowComponents(r);
        game::RegisterEconomyComponents(r);
        game::RegisterUiPageComponents(r);
        game::RegisterMainPageComponents(r);
        game::WireEconomy(*world);
        game::UiHooks& h = hooks();
        h.startGame = [this] { ++starts; };
        game::MainPageHooks& m = game::MainPageHooks::Of(*world);
        m.showBoxPage = [this](game::BoxType type, std::function<void()> closed) {
            boxes.push_back(type);
            closeBox = std::move(closed);
        };
        m.showTimeItemPop = [this](game::TimeItemType type) { boostPops.push_back(type); };
        world->scenes().LoadScene("YongChi_1");
        game::PlatformMgr::Instance()->InitPlatformMgr();
        main = ui().ShowPage<game::MainPage>();
        Step();
    }
    ~GameWorld() {
        world.reset();
        scope.reset();
    }

    game::UIManager& ui() { return *game::UIManager::Instance(*world); }
    game::UiHooks& hooks() { return game::UiHooks::Of(*world); }
    game::CheckPointDataManager& checkpoints() { return *game::CheckPointDataManager::Instance(); }
    game::PlatformMgr& board() { return *game::PlatformMgr::Instance(); }
    float Gold() { return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::Coin); }
    void SetGold(float gold) {
        game::CurrencyAttr* attr = game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin);
        attr->SetCount(gold);
        attr->Save();
        attr->Refresh();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    void Tap(const engine::Component& control) {
        const auto* rt = control.gameObject().GetComponent<engine::RectTransform>();
        const engine::Rect r = rt ? rt->GetWorldRect() : engine::Rect{};
        for (auto kind : {engine::PlatformEventKind::PointerDown, engine::PlatformEventKind::PointerUp}) {
            engine::PlatformEvent ev;
            ev.kind = kind;
            ev.position = {r.x + r.w / 2, r.y + r.h / 2};
            world->PushEvent(ev);
            Step();
        }
    }
    [[nodiscard]] int FilledBench() {
        int n = 0;
        for (const game::Platform* p : board().platformsIlde) n += p->State() == game::PlatformState::Filled;
        return n;
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::FixedClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::WorldScope> scope;
    game::MainPage* main = nullptr;
    int starts = 0;
    std::vector<game::BoxType> boxes;
    std::function<void()> closeBox;
    std::vector<game::TimeItemType> boostPops;
};

}  // namespace mainpage_test
