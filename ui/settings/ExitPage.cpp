/*
 * Binds the two answers of the leave-or-stay pop-up: one asks the SDK manager to exit the game and
 * does nothing without a manager, the other closes the pop-up. Load must fill the buttons before
 * DOInit, because a null button gets no listener.
 */
#include "ui/settings/ExitPage.h"

#include "engine/core/ComponentReader.h"
#include "engine/ui/Selectable.h"
#include "services/SDKManager.h"

namespace game {

void ExitPage::DOInit() {
    if (sureBtn) sureBtn->onClick.AddListener([this] { OnSure(); });
    if (cancelBtn) cancelBtn->onClick.AddListener([this] { OnCancel(); });
}

void ExitPage::OnSure() {
    if (SDKManager* sdk = SDKManager::Instance(world())) sdk->ExitGame();
}

void ExitPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Button>("sureBtn", sureBtn);
    reader.ComponentRef<engine::Button>("cancelBtn", cancelBtn);
}

}  // namespace game
