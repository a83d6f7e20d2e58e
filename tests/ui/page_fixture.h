#pragma once
// A headless world with the game's data, the page manager's components registered, and
// helpers to step it and to click controls through pointer events.

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "foundation/FoundationComponents.h"
#include "platform/KeyValueStore.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/core/UiPageComponents.h"

namespace ui_pages_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A page that counts what the manager asks of it.
class CountingPage : public game::BaseUIForm {
  public:
    int inits = 0;
    int refreshes = 0;
    int shows = 0;
    void DOInit() override { ++inits; }
    void Refresh() override { ++refreshes; }
    void Show() override {
        ++shows;
        BaseUIForm::Show();
    }
};

struct PageWorld : test_support::GameTestWorld {
    explicit PageWorld(platform::KeyValueStore* sharedStore = nullptr, std::string dataDir = MD_DATA_DIR)
        : GameTestWorld(sharedStore, {.dataDir = std::move(dataDir)}) {
        game::RegisterFoundationComponents(world->registry());
        game::RegisterUiPageComponents(world->registry());
    }

    game::UIManager& ui() { return *game::UIManager::Instance(*world); }
    game::UiHooks& hooks() { return game::UiHooks::Of(*world); }

    void Push(engine::PlatformEventKind kind, engine::Vec2 at) {
        engine::PlatformEvent ev;
        ev.kind = kind;
        ev.position = at;
        world->PushEvent(ev);
    }
    // A press and release at the centre of the control's screen rectangle, a frame each.
    void Click(const engine::Component& control) { Tap(control); }

    // A page of our own, registered with the manager as a scene's page would be.
    CountingPage& AddCountingPage(const std::string& name, game::PageType layer, bool isMain) {
        engine::GameObject& go = engine::CreateUiObject(*world, name, nullptr);
        auto& page = go.AddComponent<CountingPage>();
        page.pageType = layer;
        page.isMainPage = isMain;
        go.SetActive(false);
        ui().AddPage(name, page);
        return page;
    }
};

}  // namespace ui_pages_test
