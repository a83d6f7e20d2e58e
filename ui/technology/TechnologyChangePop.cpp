/*
 * Lets the player pick a technology core for one slot, or empty that slot. SetSlot names the slot,
 * and Refresh then redraws everything from TechnologyDataManage: the detail view, the buttons, and
 * one list entry per record and level that has free cores. Select stores a choice and refreshes,
 * while EquipClick and TakeOffClick act on the slot and close the form. List entries are pooled in
 * `items` and reused, so their contents are valid only for the latest Refresh.
 */
#include "ui/technology/TechnologyChangePop.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/technology/TechnologyWidgets.h"

namespace game {

// The choice belonged to the previous slot, so it is dropped. Nothing is redrawn here; the next
// Refresh shows the new slot.
void TechnologyChangePop::SetSlot(int slot) {
    slotId = slot;
    choice = nullptr;
}

void TechnologyChangePop::DOInit() {
    if (titleTxt) titleTxt->SetTransText("Change_Technology");
    if (equipBtnTxt) equipBtnTxt->SetTransText("Equip");
    if (takeOffBtnTxt) takeOffBtnTxt->SetTransText("TakeOff_Tech");
    if (equipBtn) equipBtn->onClick.AddListener([this] { EquipClick(); });
    if (takeOffBtn) takeOffBtn->onClick.AddListener([this] { TakeOffClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

// Returns the pooled entry at `index` or appends a new one. A new entry lands at the end whatever
// the index, so callers have to ask for 0, 1, 2 and so on without gaps, as Refresh does. Null
// means there is no list or the template is unusable.
TechnologyPoolItem* TechnologyChangePop::ItemAt(std::size_t index) {
    if (index < items.size()) return items[index];
    if (listTran == nullptr) return nullptr;
    engine::GameObject* go = world().resources().Instantiate(itemPre, &listTran->transform());
    TechnologyPoolItem* item = go ? go->GetComponent<TechnologyPoolItem>() : nullptr;
    if (item == nullptr) {
        platform::LogError("TechnologyChangePop: the item template " + itemPre +
                           " has no TechnologyPoolItem");
        if (go) world().Destroy(*go);
        return nullptr;
    }
    // Set once when the entry is made; it hands over the entry itself, so it stays right when the
    // entry is reused for another group.
    item->onClick = [this](TechnologyPoolItem& picked) { Select(picked); };
    items.push_back(item);
    return item;
}

void TechnologyChangePop::Refresh() {
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    if (tech == nullptr) return;
    // Opened by name (a look at the page): the first slot.
    if (slotId == 0 && !tech->slotConfigs().empty() && tech->slotConfigs().front())
        slotId = tech->slotConfigs().front()->id;
    const TechnologySlotData* slot = tech->GetSlotData(slotId);
    TechnologyData* placed = tech->GetSlotedTechData(slotId);
    // A choice that was dismantled meanwhile is gone.
    if (choice && std::none_of(tech->technologyDatas().begin(), tech->technologyDatas().end(),
                               [this](const auto& core) { return core.get() == choice; }))
        choice = nullptr;
    // Until something is chosen, the detail view shows the core now in the slot, or gets null if
    // the slot is empty.
    if (detail) detail->Show(choice ? choice : placed);
    if (takeOffBtn) takeOffBtn->gameObject().SetActive(placed != nullptr);
    if (equipBtn) equipBtn->gameObject().SetActive(choice && !choice->IsEquiped());
    std::size_t n = 0;
    // A slot without data or without a slotTypeValue lists nothing, and the entries left from
    // before are hidden below.
    if (slot && slot->slotTypeValue) {
        for (const auto& record : tech->techAttrs()) {
            if (record->Classify() != slot->slotTypeValue) continue;
            const auto found = tech->infoDic().find(record->id);
            if (found == tech->infoDic().end()) continue;
            for (const auto& [level, cores] : found->second) {
                // Cores that are already equipped are left out. Of three cores of one record at
                // one level, one of them equipped, the entry holds two; with all three equipped
                // there is no entry.
                std::vector<TechnologyData*> free;
                for (TechnologyData* core : cores)
                    if (!core->IsEquiped()) free.push_back(core);
                if (free.empty()) continue;
                TechnologyPoolItem* item = ItemAt(n);
                if (item == nullptr) break;
                ++n;
                item->gameObject().SetActive(true);
                // Moving each entry to the end in turn makes the order on screen follow this loop.
                item->transform().SetAsLastSibling();
                // Has to be worked out before `free` is moved into the entry on the next line. The
                // whole group is marked if the chosen core is in it.
                const bool chosen = choice && std::find(free.begin(), free.end(), choice) != free.end();
                item->SetGroup(record->id, level, std::move(free));
                item->SetChoice(chosen);
            }
        }
    }
    // Surplus entries from a longer list are hidden, not destroyed, so ItemAt can hand them out
    // again.
    for (std::size_t i = n; i < items.size(); ++i) items[i]->gameObject().SetActive(false);
    shown_ = static_cast<int>(n);
    // The remainder is how many entries the last row holds, so the result runs from 1 to kRowSize:
    // with two entries in the last row it is kRowSize - 2, and after an exact multiple, or no
    // entries, a full row of blanks.
    const int blanks = kRowSize - static_cast<int>(n % kRowSize);
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        if (placeholders[i] == nullptr) continue;
        placeholders[i]->SetActive(static_cast<int>(i) < blanks);
        // Placeholders go behind the entries, which were themselves just moved to the end.
        placeholders[i]->transform().SetAsLastSibling();
    }
    const DataManager* data = DataManager::Instance(world());
    if (teachObj)
        teachObj->SetActive(data && data->technolgyTeach == TeachnolgyTeach::Doing && tech->CheckTeach());
}

void TechnologyChangePop::Select(TechnologyPoolItem& item) {
    if (item.curdatas.empty()) return;
    // The first free core stands for its group. The Refresh that follows moves the mark and shows
    // the equip button.
    choice = item.curdatas.front();
    Refresh();
}

void TechnologyChangePop::EquipClick() {
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    // Same condition as the one that shows the equip button, checked again at the click.
    if (tech == nullptr || choice == nullptr || choice->IsEquiped()) return;
    if (DataManager* data = DataManager::Instance(world());
        data && data->technolgyTeach == TeachnolgyTeach::Doing && tech->CheckTeach()) {
        data->SeTechnolgyTeach(TeachnolgyTeach::Finish);
        if (teachObj) teachObj->SetActive(false);
    }
    // A refused place (a level or class the slot does not take) keeps the pop-up open.
    if (!tech->PlaceInSlot(*choice, slotId)) {
        Refresh();
        return;
    }
    Close();
}

void TechnologyChangePop::TakeOffClick() {
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    if (tech == nullptr) return;
    // The slot is read afresh instead of being remembered from Refresh. If it is empty, the click
    // just closes the form.
    if (TechnologyData* placed = tech->GetSlotedTechData(slotId)) placed->SlotOut();
    Close();
}

void TechnologyChangePop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<TechCoreView>("detail", detail);
    reader.ComponentRef<engine::Button>("equipBtn", equipBtn);
    reader.ComponentRef<UIText>("equipBtnTxt", equipBtnTxt);
    reader.ComponentRef<engine::Button>("takeOffBtn", takeOffBtn);
    reader.ComponentRef<UIText>("takeOffBtnTxt", takeOffBtnTxt);
    itemPre = reader.String("itemPre", itemPre);
    reader.ComponentRef<engine::RectTransform>("listTran", listTran);
    reader.ObjectRefList("placeholders", placeholders);
    reader.ObjectRef("teachObj", teachObj);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game
