#pragma once
// A headless world on the shipped data for the level flow, with a recording wave generator
// and a counter of the results handed to the page manager.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/flow/BattleScene.h"
#include "battle/flow/FightingManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/FoundationComponents.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/BattlePagesUi.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/core/UiPageComponents.h"

namespace flow_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct RecordingGenerator final : game::IEnemyGenerator {
    std::vector<std::pair<game::LEVEL_TYPE, int>> generated;
    int removeAll = 0;
    std::vector<float> skillHurts;

    void GenerateEnemy(game::LEVEL_TYPE levelType, int level) override {
        generated.emplace_back(levelType, level);
    }
    void RemoveAll() override { ++removeAll; }
    void DoSkillHurt(float bossDamage) override { skillHurts.push_back(bossDamage); }
};

// The pages, with the level pop-ups left out unless a test asks for them: by default a level
// starts at once, or `levelPop` receives the pop-up's question.
struct FlowPages final : game::BattlePagesUi {
    using BattlePagesUi::BattlePagesUi;
    bool showPopUps = false;
    std::function<void(bool boss, std::function<void()> start)> levelPop;
    void ShowLevelPop(bool boss, std::function<void()> start) override {
        if (showPopUps)
            BattlePagesUi::ShowLevelPop(boss, std::move(start));
        else if (levelPop)
            levelPop(boss, std::move(start));
        else if (start)
            start();
    }
};

struct FlowWorld : test_support::GameTestWorld {
    explicit FlowWorld(std::unique_ptr<platform::KeyValueStore> kept = nullptr)
        : GameTestWorld(std::move(kept)) {
        game::RegisterFoundationComponents(world->registry());
        game::RegisterDataManagerComponents(world->registry());
        game::RegisterUiPageComponents(world->registry());
        game::RegisterBattleComponents(world->registry());
        game::RegisterBattleFlowComponents(world->registry());
        game::BattleScene::SetEnemyGenerator(*world, &generator);
        listening = game::UIManager::Signals(*world).levelEnded.Connect(
            [this](bool success, int) { results.push_back(success); });
        auto owned = std::make_unique<FlowPages>(*world);
        pages = owned.get();
        game::IBattlePages::Set(*world, std::move(owned));
    }
    // Before the members below go: the hooks point at them.
    ~FlowWorld() { Close(); }

    // Loads a chapter scene and sets it up as the loading sequences do.
    void LoadChapter(const std::string& scene = "YongChi_1") {
        world->scenes().LoadScene(scene);
        Step();
        battle().InitScene();
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void Push(engine::PlatformEventKind kind) {
        engine::PlatformEvent e;
        e.kind = kind;
        world->PushEvent(e);
        Step();
    }

    game::FightingManager& flow() { return *game::FightingManager::Instance(); }
    game::BattleScene& battle() { return *game::BattleScene::Instance(); }
    game::DataManager& data() { return *game::DataManager::Instance(); }

    RecordingGenerator generator;
    FlowPages* pages = nullptr;  // owned by the world
    std::vector<bool> results;   // SetGameOver calls, in order
    engine::ScopedConnection listening;
};

}  // namespace flow_test
