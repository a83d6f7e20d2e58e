/*
 * Lists the activities, starts the chosen one and handles the end of its special level.
 * ActivityPage builds one ActivityPageChild per entry of ActivityDataManager; the child shows
 * whether the entry can start and, on a click, asks TryStart, closes the page and goes to the
 * level. After the level, FinishSpecialLevel, reached through the main page's showRewardPop hook,
 * picks the ending by the current level type. The children keep pointers to the manager's entries,
 * so those entries must outlive them.
 */
#include "ui/tasks/ActivityPage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigRecords.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/ActivityDataManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"
#include "ui/prompts/CardLevelFailPop.h"

namespace game {

namespace {

// An entry with no config or no type value counts as Activity_PVP, which Playable refuses, so
// incomplete data can't be started.
ActivityType TypeOf(const ActivityAttr& attr) {
    return attr.cfg && attr.cfg->activityTypeValue ? *attr.cfg->activityTypeValue
                                                   : ActivityType::Activity_PVP;
}

bool InSpecialLevel() {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance();
    return cp && cp->GetNowLevelTpye() != LEVEL_TYPE::Normal;
}

void ShowFor(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

// The hooks live in a slot of the world, so WireStorePages fills the same object that
// FinishSpecialLevel reads.
ActivityFlowHooks& ActivityFlowHooks::Of(engine::World& world) {
    return world.Slot<ActivityFlowHooks>();
}

void FinishSpecialLevel(engine::World& world) {
    CheckPointDataManager* cp = CheckPointDataManager::Instance(world);
    UIManager* manager = UIManager::Instance(world);
    // A missing manager gives Normal, so the Coin case can use cp without a check.
    const LEVEL_TYPE mode = cp ? cp->GetNowLevelTpye() : LEVEL_TYPE::Normal;
    switch (mode) {
        case LEVEL_TYPE::Coin: {
            const int diamonds = ActivityDataManager::CoinLevelDiamonds(cp->CurLevel, cp->levelSuccess);
            // A filled hook takes over both the payment and the return to the normal level. The
            // function must stop after it, or the diamonds would also be collected below.
            if (ActivityFlowHooks& h = ActivityFlowHooks::Of(world); h.showCoinReward) {
                h.showCoinReward(diamonds);
                return;
            }
            if (DataManager* data = DataManager::Instance(world))
                data->CollectData(static_cast<int>(CurrencyType::Diamond), diamonds);
            if (manager) manager->GoToLevel(LEVEL_TYPE::Normal);
            return;
        }
        case LEVEL_TYPE::CHALLENGE:
            if (manager)
                manager->ShowPage<CardLevelFailPop>([](CardLevelFailPop& pop) {
                    if (ActivityDataManager* activities = ActivityDataManager::Instance())
                        pop.mActivityAttr =
                            activities->GetActivityAttrById(CardLevelFailPop::kChallengeActivity);
                });
            return;
        case LEVEL_TYPE::PVP:
            // Never entered from the list; should a save hold it, the player goes home.
            if (manager) manager->GoToLevel(LEVEL_TYPE::Normal);
            return;
        case LEVEL_TYPE::Normal:
            break;
    }
    // The special level types have returned above; Normal, which is also the mode without level
    // data, gets here.
    if (UiHooks& h = UiHooks::Of(world); h.startGame) h.startGame();
    if (manager)
        if (BaseUIForm* main = manager->mainPage()) main->Refresh();
}

void InstallActivityFlow(engine::World& world) {
    MainPageHooks& h = MainPageHooks::Of(world);
    // A hook that is already filled is kept, so a second call has no effect.
    if (h.showRewardPop) return;
    h.showRewardPop = [w = &world] { FinishSpecialLevel(*w); };
}

// Call this once per child: each call adds another listener, and a second one would make a single
// tap run StartClick twice.
void ActivityPageChild::Init(ActivityAttr& attr) {
    mActivityAttr = &attr;
    if (startBtn) startBtn->onClick.AddListener([this] { StartClick(); });
    Refresh();
}

bool ActivityPageChild::Playable() const {
    return mActivityAttr && TypeOf(*mActivityAttr) != ActivityType::Activity_PVP;
}

void ActivityPageChild::Refresh() {
    // OnEnable can get here before Init has set the entry; nothing is drawn then, and Init calls
    // Refresh itself.
    if (mActivityAttr == nullptr || mActivityAttr->cfg == nullptr) return;
    const ActivityAttr& attr = *mActivityAttr;
    if (titleText) titleText->SetTransText(attr.cfg->name);
    if (decText) decText->SetTransText(attr.cfg->desc);
    // The count is held at zero or above, so a remainder of -1 is shown as 0.
    if (countText)
        countText->SetFormat("Activity_Remaining_Times", std::to_string(std::max(0, attr.RemainingPlays())));
    const ActivityDataManager* activities = ActivityDataManager::Instance(world());
    const bool canStart = Playable() && activities && activities->CanStart(attr) && !InSpecialLevel();
    ShowFor(startBtn, canStart);
    ShowFor(lockText, !canStart);
    ShowFor(countText, Playable());
    if (lockText) {
        // The order counts: an unplayable type is named first, even during a special level, and
        // the limitedLevel text is used only when neither applies.
        if (!Playable())
            lockText->SetTransText("Activity_Unavailable");
        else if (InSpecialLevel())
            lockText->SetTransText("NowIsInActivity");
        else
            lockText->SetFormat("limited", std::to_string(attr.limitedLevel()));
    }
    if (iconsTransform) {
        const std::string_view type = EnumName(TypeOf(attr));
        // An icon object must be named exactly like the enum value; if none matches, all icons are
        // hidden.
        for (engine::Transform* icon : iconsTransform->children())
            icon->gameObject().SetActive(icon->gameObject().name() == type);
    }
}

void ActivityPageChild::StartClick() {
    ActivityDataManager* activities = ActivityDataManager::Instance(world());
    if (mActivityAttr == nullptr || activities == nullptr || !Playable()) return;
    UIManager* manager = UIManager::Instance(world());
    // An empty result means the start was accepted. Other results are shown as a message, and the
    // page stays open.
    const std::string refused = activities->TryStart(*mActivityAttr);
    if (!refused.empty()) {
        if (manager) manager->ShowMessage(refused);
        return;
    }
    const LEVEL_TYPE level = ActivityDataManager::GetLevelTypeByActivityType(TypeOf(*mActivityAttr));
    if (auto* page = gameObject().GetComponentInParent<BaseUIForm>()) page->Close();
    if (manager) manager->GoToLevel(level);
}

void ActivityPageChild::OnEnable() {
    Refresh();
}

void ActivityPageChild::OnDisable() {
    // Hides every icon; Refresh, called from OnEnable, picks the matching one again.
    if (iconsTransform)
        for (engine::Transform* icon : iconsTransform->children()) icon->gameObject().SetActive(false);
}

void ActivityPageChild::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Button>("startBtn", startBtn);
    reader.ComponentRef<UIText>("titleText", titleText);
    reader.ComponentRef<UIText>("decText", decText);
    reader.ComponentRef<UIText>("countText", countText);
    reader.ComponentRef<UIText>("lockText", lockText);
    reader.TransformRef("iconsTransform", iconsTransform);
}

void ActivityPage::DOInit() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

void ActivityPage::Refresh() {
    // The old children are destroyed and the list is cleared before the manager is checked, so a
    // missing manager leaves an empty list and no pointers to destroyed objects.
    for (ActivityPageChild* child : children) world().Destroy(child->gameObject());
    children.clear();
    const ActivityDataManager* activities = ActivityDataManager::Instance(world());
    if (activities == nullptr) return;
    for (const auto& attr : activities->activityAttrs) {
        engine::GameObject* go = world().resources().Instantiate(activityPageChild, childRect);
        ActivityPageChild* child = go ? go->GetComponent<ActivityPageChild>() : nullptr;
        if (child == nullptr) {
            platform::LogError("ActivityPage: the template " + activityPageChild +
                               " has no ActivityPageChild");
            // This object never enters the children list, so a later Refresh couldn't remove it;
            // it has to be destroyed here.
            if (go) world().Destroy(*go);
            continue;
        }
        go->SetActive(true);
        child->Init(*attr);
        children.push_back(child);
    }
}

void ActivityPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    activityPageChild = reader.String("activityPageChild", activityPageChild);
    reader.TransformRef("childRect", childRect);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game
