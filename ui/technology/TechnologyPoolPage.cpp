/*
 * Lists the owned cores as groups of one record and level, and leads from a group to dismantling
 * or upgrading. The tags set levelFilter and classFilter, and Refresh walks the grouped data,
 * applies both filters and fills list items that are reused from one refresh to the next. A click
 * passes the group's record and level to TechnologyPoolInfoPop, which looks the cores up again by
 * that key. From there the key goes on to TechnologyReducePop, or the group's first core to
 * TechnologyPoolUpgradePop.
 */
#include "ui/technology/TechnologyPoolPage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/core/UIDoTweenAnim.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/technology/TechnologyInfoPop.h"
#include "ui/technology/TechnologyReducePop.h"
#include "ui/technology/TechnologyWidgets.h"

namespace game {

void TechnologyPoolPage::DOInit() {
    if (titleTxt) titleTxt->SetTransText("TechnologyPool");
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    const std::string levelWord = LanguageManager::Translate(world(), "Level");
    for (std::size_t i = 0; i < levelTags.size(); ++i) {
        TechnologyTag* tag = levelTags[i];
        if (tag == nullptr) continue;
        if (tag->title) tag->title->SetText(levelWord + std::to_string(i + 1));
        // The index is captured by value, since the callback runs long after the loop has ended.
        // Tag 0 sets level 1, because 0 is kept for no filter.
        tag->choice = [this, i] {
            levelFilter = static_cast<int>(i) + 1;
            Pick(levelTags, i);
        };
        tag->cancel = [this] {
            levelFilter = 0;
            Refresh();
        };
    }
    // Ordered by class bit, so that name i belongs to the filter 1 << i: Defend is at 2 and gives
    // 4. SlotPictureIndex uses another order, with Assist at 2 and Defend at 3, so the two must
    // not be mixed.
    static constexpr const char* kClassNames[] = {"Elite", "Attack", "Defend", "Assist"};
    for (std::size_t i = 0; i < classTags.size(); ++i) {
        TechnologyTag* tag = classTags[i];
        if (tag == nullptr) continue;
        if (tag->title && i < 4) tag->title->SetText(LanguageManager::Translate(world(), kClassNames[i]));
        tag->choice = [this, i] {
            classFilter = 1 << i;
            Pick(classTags, i);
        };
        tag->cancel = [this] {
            classFilter = 0;
            Refresh();
        };
    }
}

// Makes a row behave like radio buttons by switching off the tags other than index. It relies on
// SetChoice(false) not calling cancel, which would zero the filter the picked tag has just set.
void TechnologyPoolPage::Pick(std::vector<TechnologyTag*>& row, std::size_t index) {
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] && i != index) row[i]->SetChoice(false);
    Refresh();
}

// Filters and tag marks are cleared together, before the base Show, so the page opens unfiltered
// and no tag claims otherwise.
void TechnologyPoolPage::Show() {
    levelFilter = 0;
    classFilter = 0;
    for (TechnologyTag* tag : levelTags)
        if (tag) tag->SetChoice(false);
    for (TechnologyTag* tag : classTags)
        if (tag) tag->SetChoice(false);
    BaseUIForm::Show();
}

// Returns an existing item or makes one more at the end. The index may be at most items.size(), as
// a new item lands there: with 3 items, index 3 creates the fourth. On failure nothing is stored,
// so items holds no null entries.
TechnologyPoolItem* TechnologyPoolPage::ItemAt(std::size_t index) {
    if (index < items.size()) return items[index];
    if (listTran == nullptr) return nullptr;
    engine::GameObject* go = world().resources().Instantiate(itemPre, &listTran->transform());
    TechnologyPoolItem* item = go ? go->GetComponent<TechnologyPoolItem>() : nullptr;
    if (item == nullptr) {
        platform::LogError("TechnologyPoolPage: the item template " + itemPre + " has no TechnologyPoolItem");
        if (go) world().Destroy(*go);
        return nullptr;
    }
    item->onClick = [this](TechnologyPoolItem& picked) { ItemClick(picked); };
    items.push_back(item);
    return item;
}

// Items are filled from the front and the surplus is hidden, not destroyed. With 7 items and 4
// matching groups, items 0 to 3 are filled, 4 to 6 are hidden and shown_ is 4.
void TechnologyPoolPage::Refresh() {
    const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    std::size_t n = 0;
    if (tech) {
        for (const auto& [record, levels] : tech->infoDic()) {
            for (const auto& [level, cores] : levels) {
                if (cores.empty()) continue;
                if (levelFilter != 0 && level != levelFilter) continue;
                // The first core speaks for the group, as its cores share one record; this needs
                // the empty check above. A group without a class passes only when no class filter
                // is set.
                const auto classify = cores.front()->Classify();
                if (classFilter != 0 && (!classify || ToInt(*classify) != classFilter)) continue;
                TechnologyPoolItem* item = ItemAt(n);
                if (item == nullptr) break;
                // Counted only once the item exists, so n is both the next free index and the
                // number shown.
                ++n;
                item->gameObject().SetActive(true);
                item->SetGroup(record, level, cores);
                // A reused item may still carry the mark of the group it showed before.
                item->SetChoice(false);
            }
        }
    }
    for (std::size_t i = n; i < items.size(); ++i) items[i]->gameObject().SetActive(false);
    shown_ = static_cast<int>(n);
}

void TechnologyPoolPage::ItemClick(TechnologyPoolItem& item) {
    ui_hooks::PlayUiSound(world(), "Click_1");
    // Record and level are copied out because a later Refresh may give this item to another group.
    const int record = item.recordId;
    const int level = item.level;
    if (UIManager* manager = UIManager::Instance(world()))
        manager->ShowPage<TechnologyPoolInfoPop>(
            [record, level](TechnologyPoolInfoPop& pop) { pop.SetGroup(record, level); });
}

void TechnologyPoolPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRefList<TechnologyTag>("levelTags", levelTags);
    reader.ComponentRefList<TechnologyTag>("classTags", classTags);
    itemPre = reader.String("itemPre", itemPre);
    reader.ComponentRef<engine::RectTransform>("listTran", listTran);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

// ----- group pop-up -----

void TechnologyPoolInfoPop::SetGroup(int record, int groupLevel) {
    recordId = record;
    level = groupLevel;
}

void TechnologyPoolInfoPop::DOInit() {
    if (reduceBtnTxt) reduceBtnTxt->SetTransText("Reduce_Core");
    if (upgradeBtnTxt) upgradeBtnTxt->SetTransText("STAR_UP");
    if (reduceBtn) reduceBtn->onClick.AddListener([this] { ReduceClick(); });
    if (upgradeBtn) upgradeBtn->onClick.AddListener([this] { UpgradeClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

void TechnologyPoolInfoPop::Refresh() {
    // Both still 0 means SetGroup was not called, as when the page is opened by name;
    // FirstCoreGroup then fills in the two fields.
    if (recordId == 0 && level == 0) FirstCoreGroup(recordId, level);
    const std::vector<TechnologyData*> group = CoreGroup(recordId, level);
    // A group that has become empty, for instance after its last core was dismantled, is shown as
    // nullptr.
    if (view) view->Show(group.empty() ? nullptr : group.front());
}

// Leaves the hiding to the tween component where the object has one, and closes directly
// otherwise.
void TechnologyPoolInfoPop::CloseAnimated() {
    if (auto* anim = gameObject().GetComponent<UIDoTweenAnim>())
        anim->HideDoTweenAnim();
    else
        Close();
}

// The key is copied before closing, so the next pop-up is set up without reading this one.
void TechnologyPoolInfoPop::ReduceClick() {
    const int record = recordId;
    const int groupLevel = level;
    CloseAnimated();
    if (UIManager* manager = UIManager::Instance(world()))
        manager->ShowPage<TechnologyReducePop>(
            [record, groupLevel](TechnologyReducePop& pop) { pop.SetGroup(record, groupLevel, 1); });
}

// The group is looked up before closing. If it is empty the pop-up still closes, but no upgrade
// pop-up follows. The core is passed on as a pointer, which TechnologyPoolUpgradePop checks
// against the owned cores before using it.
void TechnologyPoolInfoPop::UpgradeClick() {
    const std::vector<TechnologyData*> group = CoreGroup(recordId, level);
    TechnologyData* first = group.empty() ? nullptr : group.front();
    CloseAnimated();
    if (first == nullptr) return;
    if (UIManager* manager = UIManager::Instance(world()))
        manager->ShowPage<TechnologyPoolUpgradePop>(
            [first](TechnologyPoolUpgradePop& pop) { pop.SetCore(first); });
}

void TechnologyPoolInfoPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<TechCoreView>("view", view);
    reader.ComponentRef<engine::Button>("reduceBtn", reduceBtn);
    reader.ComponentRef<UIText>("reduceBtnTxt", reduceBtnTxt);
    reader.ComponentRef<engine::Button>("upgradeBtn", upgradeBtn);
    reader.ComponentRef<UIText>("upgradeBtnTxt", upgradeBtnTxt);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game
