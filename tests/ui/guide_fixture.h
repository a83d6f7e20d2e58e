#pragma once
// A headless world on the shipped data at level 1 with the tutorial on: the first chapter's
// scene and board, the main page, the guide's hooks and helpers that tap and drag through
// pointer events.

#include <memory>
#include <vector>

#include "app/Wiring.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/guide/GuideManager.h"
#include "ui/main/MainPage.h"

namespace guide_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct TutorialWorld : test_support::GameTestWorld {
    explicit TutorialWorld(platform::KeyValueStore* shared, bool skipTutorial = false)
        : GameTestWorld(shared) {
        Start(skipTutorial);
    }
    TutorialWorld() : GameTestWorld(platform::MakeMemoryStore()) { Start(); }
    ~TutorialWorld() { Close(); }

    // `skipTutorial`: the start-up's setting that switches the tutorial off.
    void Start(bool skipTutorial = false) {
        app::RegisterGameComponents(world->registry());
        app::WireEconomy(*world);
        if (skipTutorial) game::DataManager::Instance(*world)->isNotTeach = true;
        game::InstallGuideHooks(*world);
        game::UiHooks::Of(*world).startGame = [this] { ++starts; };
        world->scenes().LoadScene("YongChi_1");
        game::PlatformMgr::Instance()->InitPlatformMgr();
        main = game::UIManager::Instance(*world)->ShowPage<game::MainPage>();
        Step(3);
    }

    game::GuideManager& guide() { return *game::GuideManager::Existing(); }
    game::DataManager& data() { return *game::DataManager::Instance(); }
    game::PlatformMgr& board() { return *game::PlatformMgr::Instance(); }
    [[nodiscard]] int StoredGuideStep() { return storage->GetInt("teachStep", -1); }
    [[nodiscard]] int StoredMainStep() { return storage->GetInt("Teach_Step_Key", -1); }

    void TapAt(engine::Vec2 at) {
        PushPointer(engine::PlatformEventKind::PointerDown, at);
        PushPointer(engine::PlatformEventKind::PointerUp, at);
        Step();
    }
    static engine::Vec2 Centre(const engine::Component& c) {
        const auto* rt = c.gameObject().GetComponent<engine::RectTransform>();
        return rt ? rt->GetWorldRect().Center() : engine::Vec2{};
    }
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        PushPointer(engine::PlatformEventKind::PointerDown, from);
        PushPointer(engine::PlatformEventKind::PointerMove, (from + to) * 0.5f);
        PushPointer(engine::PlatformEventKind::PointerMove, to);
        PushPointer(engine::PlatformEventKind::PointerMove, to);
        PushPointer(engine::PlatformEventKind::PointerUp, to);
        Step(40);  // the merge carry
    }
    // What a press at `p` reaches first: the object of the top-most interface graphic.
    engine::GameObject* UiAt(engine::Vec2 p) { return engine::RaycastUi(*world, p); }

    game::MainPage* main = nullptr;
    int starts = 0;
};

}  // namespace guide_test
