/*
 * Presents one tower and hands control back to the caller when the player confirms. Init stores
 * the callback, fills the widgets and activates the object; the button leads to Confirm, which
 * hides it and runs the callback.
 */
#include "ui/rewards/NewTowerShow.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progression/items/DataManager.h"
#include "ui/store/StoreUi.h"

namespace game {

void NewTowerShow::Awake() {
    if (confirmBtn) confirmBtn->onClick.AddListener([this] { Confirm(); });
}

void NewTowerShow::Init(int id, std::function<void()> confirmed) {
    towerId = id;
    confirmed_ = std::move(confirmed);
    const DataManager* items = DataManager::Instance(world());
    const ItemData* record = items ? items->GetCfgItemData(id) : nullptr;
    // An id with no record gives an empty name, so the name of the tower shown before doesn't
    // linger.
    store_ui::SetText(nameTxt, record ? store_ui::Tr(world(), record->name) : std::string());
    store_ui::SetText(titleTxt, store_ui::Tr(world(), "New_Tower_Title"));
    if (items) store_ui::SetSprite(icon, items->GetItemSpName(id));
    gameObject().SetActive(true);
}

void NewTowerShow::Confirm() {
    gameObject().SetActive(false);
    // The callback leaves the member before it runs, so it can call Init again and store a new
    // callback without this call wiping it.
    std::function<void()> done = std::move(confirmed_);
    confirmed_ = {};
    if (done) done();
}

void NewTowerShow::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("icon", icon);
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Text>("titleTxt", titleTxt);
    reader.ComponentRef<engine::Button>("confirmBtn", confirmBtn);
}

}  // namespace game
