/*
 * Registers the component types of the store and reward pages under their names and connects the
 * world's hooks to those pages. Through the hooks, the store, the main page and the activity flow
 * can open pages without calling them directly. Each handler looks up UIManager when it is called,
 * so wiring may happen before a manager exists. WireStorePages fills only empty hooks, so handlers
 * set earlier stay and a second call replaces nothing.
 */
#include "ui/store/StorePageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/store/StoreDataManage.h"
#include "progression/store/StoreHooks.h"
#include "progression/tasks/ActivityDataManager.h"
#include "ui/cards/CardItem.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"
#include "ui/rewards/AwardCardItem.h"
#include "ui/rewards/NewTowerShow.h"
#include "ui/rewards/OfflineRewardPop.h"
#include "ui/rewards/OpenBoxPage.h"
#include "ui/rewards/ShowRewardPop.h"
#include "ui/rewards/TimeItemPop.h"
#include "ui/store/StoreItem.h"
#include "ui/store/StoreOfferPops.h"
#include "ui/store/StorePage.h"
#include "ui/tasks/ActivityPage.h"

namespace game {

namespace {

// Looks for a resource at UIPageURL plus the page name, so that showPage can drop a request for a
// page that has none.
bool HasPage(engine::World& world, std::string_view name) {
    return world.resources().Exists(std::string(UIPageURL) + std::string(name));
}

}  // namespace

void RegisterStorePageComponents(engine::ComponentRegistry& registry) {
    registry.Register<StoreItem>("StoreItem");
    registry.Register<StoreDebrisItem>("StoreDebrisItem");
    registry.Register<StoreTechItem>("StoreTechItem");
    registry.Register<StorePage>("StorePage");
    registry.Register<FreeDiamondsPop>("FreeDiamondsPop");
    registry.Register<FreeGoldsPop>("FreeGoldsPop");
    registry.Register<SuperGemPop>("SuperGemPop");
    registry.Register<SuperGoldPop>("SuperGoldPop");
    registry.Register<GiftBagPage>("GiftBagPage");
    registry.Register<AwardCardItem>("AwardCardItem");
    registry.Register<NewTowerShow>("NewTowerShow");
    registry.Register<OpenBoxPage>("OpenBoxPage");
    registry.Register<ShowRewardPop>("ShowRewardPop");
    registry.Register<OfflineRewardPop>("OfflineRewardPop");
    registry.Register<ScorePop>("ScorePop");
    registry.Register<TimeItemPop>("TimeItemPop");
    registry.Register<CardItem>("CardItem");
}

// The reward is entered in the store before the pop-up is shown; 30 diamonds become the value
// "30_0" under "icon_dim".
void ShowCoinReward(engine::World& world, int diamonds) {
    if (StoreDataManage* store = StoreDataManage::Instance(world))
        store->AddRawardKeyValue("icon_dim", std::to_string(diamonds) + "_0");
    if (UIManager* manager = UIManager::Instance(world))
        manager->ShowPage<ShowRewardPop>([](ShowRewardPop& pop) { pop.isSpecial = true; });
}

void WireStorePages(engine::World& world) {
    // The handlers keep this pointer, so they must not be called after the world is gone.
    engine::World* w = &world;
    StoreHooks& store = StoreHooks::Of(world);
    if (!store.busy)
        store.busy = [w](bool on) {
            UIManager* manager = UIManager::Instance(*w);
            if (manager == nullptr) return;
            if (on)
                manager->ShowRefresh();
            else
                manager->HideRefresh();
        };
    if (!store.showMessage)
        store.showMessage = [w](std::string_view key) {
            if (UIManager* manager = UIManager::Instance(*w)) manager->ShowMessage(key);
        };
    if (!store.showPage)
        store.showPage = [w](std::string_view page) {
            if (!HasPage(*w, page)) return;
            if (UIManager* manager = UIManager::Instance(*w)) manager->ShowPageByName(page);
        };
    if (!store.showRewardPop)
        store.showRewardPop = [w] {
            if (UIManager* manager = UIManager::Instance(*w)) manager->ShowPage<ShowRewardPop>();
        };

    MainPageHooks& main = MainPageHooks::Of(world);
    if (!main.showBoxPage)
        main.showBoxPage = [w](BoxType type, std::function<void()> closed) {
            UIManager* manager = UIManager::Instance(*w);
            if (manager == nullptr) {
                // Without a manager no page opens that could report its closing, so the callback
                // runs at once and the caller isn't left waiting.
                if (closed) closed();
                return;
            }
            // The callback is captured by reference and moved into the page, so this setup
            // function must run before the handler returns, and only once.
            manager->ShowPage<OpenBoxPage>([type, &closed](OpenBoxPage& page) {
                page.SetBox(type);
                page.SetAction(std::move(closed));
            });
        };
    if (!main.showTimeItemPop)
        main.showTimeItemPop = [w](TimeItemType type) {
            if (UIManager* manager = UIManager::Instance(*w))
                manager->ShowPage<TimeItemPop>([type](TimeItemPop& pop) { pop.SetType(type); });
        };
    // With this hook filled, FinishSpecialLevel hands the coin level's diamonds to the pop-up in
    // place of collecting them at once.
    if (ActivityFlowHooks& activity = ActivityFlowHooks::Of(world); !activity.showCoinReward)
        activity.showCoinReward = [w](int diamonds) { ShowCoinReward(*w, diamonds); };
}

}  // namespace game
