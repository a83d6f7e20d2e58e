/*
 * Shows the full defeat page with three suggestions for getting stronger. Show reports the loss
 * and advances the failure lesson; after that, every way out goes through Close, which records the
 * failure on the player and asks for the next level. The choice buttons call Close first and then
 * open their own page, so the level restart is requested before that page appears. The lesson
 * state lives in DataManager and is moved partly by defeats and partly by the double damage
 * button.
 */
#include "ui/prompts/GameFailedPop.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"
#include "ui/prompts/GameSuccessPop.h"

namespace game {

// Defeats move the lesson out of its two waiting states: idle becomes DoubleAttack and MergeIdle
// becomes Merge. Other states stay as they are, so repeated defeats do not skip a step. The step
// from DoubleAttack to MergeIdle belongs to DoubleDamageClick. At level 10 nothing happens; level
// 11 is the first that counts.
void AdvanceFailureLesson() {
    const PlayerDataManage* player = PlayerDataManage::Instance();
    DataManager* data = DataManager::Instance();
    if (player == nullptr || data == nullptr || player->Level() <= 10) return;
    if (data->gameFailedTeach == GameFailedTeach::idle)
        data->SetGameFailedTeach(GameFailedTeach::DoubleAttack);
    else if (data->gameFailedTeach == GameFailedTeach::MergeIdle)
        data->SetGameFailedTeach(GameFailedTeach::Merge);
}

void GameFailedPop::DOInit() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    if (choiceBtn[0]) choiceBtn[0]->onClick.AddListener([this] { DoubleDamageClick(); });
    if (choiceBtn[1]) choiceBtn[1]->onClick.AddListener([this] { UpgradeTowerClick(); });
    if (choiceBtn[2]) choiceBtn[2]->onClick.AddListener([this] { UpgradeTechnologyClick(); });
}

void GameFailedPop::Show() {
    BaseUIForm::Show();
    const PlayerDataManage* player = PlayerDataManage::Instance(world());
    const int level = player ? player->Level() : 0;
    // Reported here with the level that was lost, before Close calls Failed on the player.
    LevelResults::Report(world(), level, false);
    AdvanceFailureLesson();
    if (title) title->SetTransText("Game_Failed");
    if (titleDes) titleDes->SetTransText("Game_Failed_Pop_Des");
    static constexpr const char* kNames[] = {"DoubleDamage", "UpgradeTower", "UpgradeTechnology"};
    static constexpr const char* kDescs[] = {"DoubleDamage_Fail_Dec", "UpgradeTower_Fail_Dec",
                                             "UpgradeTechnology_Fail_Dec"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (btnTxt[i]) btnTxt[i]->SetTransText("GoTo");
        if (nameTxt[i]) nameTxt[i]->SetTransText(kNames[i]);
        if (decTxt[i]) decTxt[i]->SetTransText(kDescs[i]);
    }
    // The comparison is strict: at level 50 the text naming the required level is shown, and from
    // 51 condition3 takes its place.
    const bool technology = level > kTechnologyLevel;
    if (condition3) condition3->SetActive(technology);
    if (condition3Text) {
        condition3Text->gameObject().SetActive(!technology);
        if (!technology) condition3Text->SetFormat("UnTechnology", std::to_string(kTechnologyLevel));
    }
}

void GameFailedPop::Close() {
    // A second Close on a hidden page must do nothing, or one defeat would call Failed and
    // startGame twice.
    if (!gameObject().activeSelf()) return;
    BaseUIForm::Close();
    engine::World& w = world();
    if (DataManager* data = DataManager::Instance(w)) data->canJump = true;
    if (PlayerDataManage* player = PlayerDataManage::Instance(w)) player->Failed();
    if (UiHooks& h = UiHooks::Of(w); h.startGame) h.startGame();
}

void GameFailedPop::DoubleDamageClick() {
    Close();
    // Taking the suggestion completes the DoubleAttack step. The next defeat above level 10 then
    // finds MergeIdle and moves on to Merge.
    if (DataManager* data = DataManager::Instance(world());
        data && data->gameFailedTeach == GameFailedTeach::DoubleAttack)
        data->SetGameFailedTeach(GameFailedTeach::MergeIdle);
    // The main page's hook is preferred; without it the page is opened by name, provided its
    // resource exists.
    if (MainPageHooks& h = MainPageHooks::Of(world()); h.showTimeItemPop) {
        h.showTimeItemPop(TimeItemType::Damage);
    } else if (world().resources().Exists(std::string(UIPageURL) + "TimeItemPop")) {
        if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("TimeItemPop");
    }
}

void GameFailedPop::UpgradeTowerClick() {
    Close();
    OpenTurretPage(0);
}

void GameFailedPop::UpgradeTechnologyClick() {
    Close();
    OpenTurretPage(1);
}

// Tab 0 is used for towers and 1 for technology. The resource is checked before the main page is
// hidden, so a missing TurretPage leaves the main page on screen. The tab index is stored before
// the page opens, so it is already in place when the page is shown.
void GameFailedPop::OpenTurretPage(int tab) {
    UIManager* manager = UIManager::Instance(world());
    if (manager == nullptr) return;
    if (!world().resources().Exists(std::string(UIPageURL) + "TurretPage")) return;
    manager->jumpToPageIndex = tab;
    if (BaseUIForm* main = manager->mainPage()) main->Hide();
    manager->ShowPageByName("TurretPage");
}

void GameFailedPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("title", title);
    reader.ComponentRef<UIText>("titleDes", titleDes);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
    reader.ObjectRef("condition3", condition3);
    reader.ComponentRef<UIText>("condition3Text", condition3Text);
    // The suffix matches the array index, so choiceBtn1 is the button that DOInit binds to
    // UpgradeTowerClick.
    static constexpr const char* kSuffix[] = {"0", "1", "2"};
    for (std::size_t i = 0; i < 3; ++i) {
        reader.ComponentRef<UIText>(std::string("nameTxt") + kSuffix[i], nameTxt[i]);
        reader.ComponentRef<UIText>(std::string("decTxt") + kSuffix[i], decTxt[i]);
        reader.ComponentRef<UIText>(std::string("btnTxt") + kSuffix[i], btnTxt[i]);
        reader.ComponentRef<engine::Button>(std::string("choiceBtn") + kSuffix[i], choiceBtn[i]);
    }
}

}  // namespace game
