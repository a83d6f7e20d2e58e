#pragma once
// The main-page world with the store and reward pages wired as the game wires them, and
// shortcuts to the pages, balances and the message pop-up.

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "mainpage_fixture.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/store/StoreDataManage.h"
#include "sdk/KorvoSDK.h"
#include "ui/core/MessagePop.h"
#include "ui/rewards/OpenBoxPage.h"
#include "ui/rewards/ShowRewardPop.h"
#include "ui/store/StoreItem.h"
#include "ui/store/StorePage.h"
#include "ui/store/StorePageComponents.h"

namespace store_ui_test {

struct StoreGame : mainpage_test::GameWorld {
    explicit StoreGame(int level = 1) : GameWorld(level) {
        game::MainPageHooks& m = game::MainPageHooks::Of(*world);
        m.showBoxPage = {};
        m.showTimeItemPop = {};
        game::WireStorePages(*world);
        Step();
    }

    float Count(game::CurrencyType type) { return game::CurrencyDataManage::Instance()->GetCount(type); }
    void SetCount(game::CurrencyType type, float count) {
        game::CurrencyAttr* attr = game::CurrencyDataManage::Instance()->GetData(type);
        attr->SetCount(count);
        attr->Save();
    }
    game::StoreDataManage& store() { return *game::StoreDataManage::Instance(); }
    template <class T>
    T& Page() {
        return *ui().GetPage<T>();
    }
    template <class T>
    bool Shown() {
        return ui().PageExist<T>() && ui().GetPage<T>()->IsVisible();
    }
    // The store page, opened from the main page's shop button.
    game::StorePage& OpenStore() {
        Tap(*main->storeBtn);
        Step(2);
        return Page<game::StorePage>();
    }
    // Steps through the clock: the wall clock moves and a tick picks it up.
    void Pass(int seconds) {
        clock.Advance(seconds);
        StepSeconds(1.2f);
    }
    // The message pop-up's text when it is shown, else "".
    std::string Message() {
        if (!ui().PageExist<game::MessagePop>()) return "";
        game::MessagePop& pop = Page<game::MessagePop>();
        return pop.IsVisible() && pop.messageTxt ? pop.messageTxt->text() : "";
    }
    std::string Tr(const std::string& key) { return game::ui_hooks::Translate(*world, key); }
    static std::string Label(const game::StoreItem& item) {
        return item.buyBtnTxt ? item.buyBtnTxt->text() : "";
    }
};

}  // namespace store_ui_test
