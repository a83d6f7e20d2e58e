/*
 * Builds and loads the cards at construction, then finds them by a linear search that gives null
 * for an unknown id.
 */
#include "progression/cards/ToolCardDataManage.h"

#include "foundation/config/ConfigMgr.h"

namespace game {

ToolCardDataManage::ToolCardDataManage() {
    const ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    for (const auto& [key, record] : cfg->toolCards.mDataMap) {
        // The card keeps a pointer to this record, so the table entry must outlive it.
        auto& tool = toolCardAttrs_.emplace_back(std::make_unique<ToolCardAttr>(record.id, record));
        tool->Load();
    }
}

ToolCardAttr* ToolCardDataManage::GetData(int id) const {
    for (const auto& tool : toolCardAttrs_)
        if (tool->id == id) return tool.get();
    return nullptr;
}

int ToolCardDataManage::CheckTeach() const {
    const ToolCardAttr* tool = GetData(ToolCardType::LevelUpTool);
    if (tool == nullptr) return -1;
    if (tool->Level() > 1) return 1;
    // CheckCanUpgrade ignores the top level, so that is tested here first.
    return tool->IsNotMaxLevel() && tool->CheckCanUpgrade() ? 0 : -1;
}

}  // namespace game
