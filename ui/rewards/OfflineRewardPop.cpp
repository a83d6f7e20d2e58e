/*
 * Holds two pop-ups that share the same base form but no state. The offline one takes its amount
 * from the battle manager on Show, and adds twice that amount if the player watches a video to the
 * end. The rating one records that it was answered when it closes. In both, the buttons end in
 * Close, which does nothing on a form that is already inactive.
 */
#include "ui/rewards/OfflineRewardPop.h"

#include "battle/flow/FightingManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Conversion.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "sdk/KorvoSDK.h"
#include "services/SDKManager.h"
#include "ui/core/UIManager.h"
#include "ui/store/StoreUi.h"

namespace game {

void OfflineRewardPop::DOInit() {
    if (adsBtn) adsBtn->onClick.AddListener([this] { ADSClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

void OfflineRewardPop::Show() {
    const FightingManager* flow = FightingManager::ExistingInstance(world());
    // Without a battle manager the amount already in goldNum is shown again, so a value given
    // earlier through SetGoldNum survives.
    SetGoldNum(flow ? flow->offlineGlodNum : goldNum);
    BaseUIForm::Show();
}

void OfflineRewardPop::SetGoldNum(int num) {
    goldNum = num;
    engine::World& w = world();
    store_ui::SetText(btnTxt, store_ui::Tr(w, "ThreeTimes_Reward"));
    store_ui::SetText(titleTxt, store_ui::Tr(w, "Offline_Title"));
    store_ui::SetText(tipTxt, store_ui::Tr(w, "You_Get_Offline_Gold"));
    store_ui::SetText(closeTxt, store_ui::Tr(w, "Get"));
    store_ui::SetText(numTxt, "X" + Conversion::StringUnit(static_cast<float>(num)));
}

void OfflineRewardPop::ADSClick() {
    // isClick marks a video in progress, so a second press can't start another and pay twice. It
    // is set after the service check; otherwise a missing service would leave the button dead.
    if (isClick) return;
    SDKManager* services = SDKManager::Instance(world());
    if (services == nullptr) return;
    isClick = true;
    services->ShowADS(kPlacement, [this, id = gameObject().id(), w = &world()](bool watched) {
        // The answer can come after the form is destroyed. The lookup uses the captured id and
        // world, because reading a member through this would already be invalid then.
        if (w->Find(id) == nullptr) return;
        isClick = false;
        if (!watched) {
            if (UIManager* manager = UIManager::Instance()) manager->ShowMessage("WATCH_FAILED");
            return;
        }
        // Paid before Close, which sets goldNum to 0. With 150 shown, 300 is added here.
        if (DataManager* items = DataManager::Instance())
            items->CollectData(static_cast<int>(CurrencyType::Coin), 2 * goldNum);
        Close();
    });
}

void OfflineRewardPop::Close() {
    if (!gameObject().activeSelf()) return;
    // Cleared first: the main page shown next would offer the same gold again.
    if (auto* flow = world().FindObjectOfType<FightingManager>(true)) flow->offlineGlodNum = 0;
    goldNum = 0;
    BaseUIForm::Close();
}

void OfflineRewardPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Text>("titleTxt", titleTxt);
    reader.ComponentRef<engine::Text>("tipTxt", tipTxt);
    reader.ComponentRef<engine::Text>("numTxt", numTxt);
    reader.ComponentRef<engine::Text>("btnTxt", btnTxt);
    reader.ComponentRef<engine::Text>("closeTxt", closeTxt);
    reader.ComponentRef<engine::Button>("adsBtn", adsBtn);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

void ScorePop::DOInit() {
    if (rateBtn)
        rateBtn->onClick.AddListener([this] {
            KorvoSDK::jumpToGP();
            Close();
        });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

void ScorePop::Close() {
    if (!gameObject().activeSelf()) return;
    // The value 2 ends the request: the box page opens this form when the key holds 1. Both
    // buttons reach this line, so declining counts as an answer too.
    world().store().SetInt(kTeachScoreKey, 2);
    BaseUIForm::Close();
}

void ScorePop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Button>("rateBtn", rateBtn);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game
