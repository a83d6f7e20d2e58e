/*
 * Looks up a card pack's record by id; a missing configuration manager is logged and answered just
 * like a missing record.
 */
#include "progression/items/NumberOfItemDataManger.h"

#include <string>

#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"

namespace game {

const NumberOfItemData* NumberOfItemDataManger::GetItemById(int id) const {
    ConfigMgr* cfg = ConfigMgr::Instance();
    const NumberOfItemData* data = cfg ? cfg->FindNumberOfItem(id) : nullptr;
    if (data == nullptr) platform::LogError("CfgNumberOfItem has no record " + std::to_string(id));
    return data;
}

}  // namespace game
