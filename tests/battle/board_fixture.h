#pragma once
// A headless world on the shipped data with a battle scene loaded and its board built, and
// pointer helpers that press, drag and release at the screen points of board objects.

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/board/Trash.h"
#include "battle/effects/EffectsManager.h"
#include "battle/flow/BattleScene.h"
#include "battle/towers/Tower.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "foundation/FoundationComponents.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UiPageComponents.h"

namespace board_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct BoardWorld : test_support::GameTestWorld {
    explicit BoardWorld(std::unique_ptr<platform::KeyValueStore> kept = nullptr)
        : GameTestWorld(std::move(kept)) {
        game::RegisterFoundationComponents(world->registry());
        game::RegisterDataManagerComponents(world->registry());
        game::RegisterUiPageComponents(world->registry());
        game::RegisterBattleComponents(world->registry());
        game::RegisterCombatComponents(world->registry());
        game::RegisterBattleFlowComponents(world->registry());
        app::WireBattlePages(*world);
    }

    // Loads the scene and builds its board (as the level flow does), births included.
    void LoadBoard(const std::string& scene = "YongChi_1") {
        world->scenes().LoadScene(scene);
        Step();
        board().InitPlatformMgr();
        Seconds(0.6f);
    }

    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.999f)); }

    game::PlatformMgr& board() { return *game::PlatformMgr::Instance(); }
    game::Platform& P(int index) { return *board().FindPlatform(index); }
    [[nodiscard]] int Stored(int index) const { return store->GetInt("Platform" + std::to_string(index), 0); }
    void Store(int index, game::TOWER_TYPE type, int level) {
        store->SetInt("Platform" + std::to_string(index), game::Platform::Pack(type, level));
    }
    float Gold() { return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::Coin); }

    engine::Vec2 Screen(engine::Vec3 p) const {
        const engine::Vec3 s = world->mainCamera()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // A tower is picked at its body, a cell at its top, the trash at its middle.
    engine::Vec2 TowerPoint(int index) {
        return Screen(P(index).transform().position() + engine::Vec3{0, 0.6f, 0});
    }
    engine::Vec2 CellPoint(int index) {
        return Screen(P(index).transform().position() + engine::Vec3{0, 0.2f, 0});
    }
    engine::Vec2 TrashPoint() {
        return Screen(game::Trash::Instance()->transform().position() + engine::Vec3{0, 0.8f, 0});
    }

    // Press on the tower of `from`, move over `to` for a few frames, release there.
    void Drag(int from, engine::Vec2 to) {
        PushPointer(engine::PlatformEventKind::PointerDown, TowerPoint(from));
        PushPointer(engine::PlatformEventKind::PointerMove, to);
        Step(2);
        PushPointer(engine::PlatformEventKind::PointerUp, to);
    }
    void DragTo(int from, int to) { Drag(from, CellPoint(to)); }
};

}  // namespace board_test
