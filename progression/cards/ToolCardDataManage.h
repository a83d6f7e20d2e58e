#pragma once
// The tool cards, one per tool table record in table order: the level-up tool, whose level is
// the merge level of bought towers, and the slot tool, whose upgrades open board platforms.

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "progression/cards/ToolCardAttr.h"

namespace game {

class ToolCardDataManage : public DataManagerBase<ToolCardDataManage> {
  public:
    static constexpr std::string_view kTypeName = "ToolCardDataManage";
    static constexpr std::string_view kSaveKey = "TOOL_CARD_KEY";

    ToolCardDataManage();

    [[nodiscard]] const std::vector<std::unique_ptr<ToolCardAttr>>& toolCardAttrs() const {
        return toolCardAttrs_;
    }

    [[nodiscard]] ToolCardAttr* GetData(int id) const;
    [[nodiscard]] ToolCardAttr* GetData(ToolCardType type) const { return GetData(ToInt(type)); }
    // The tutorial's condition on the level-up tool: 1 once it is above level 1, else 0 when it
    // can be upgraded now, else -1.
    [[nodiscard]] int CheckTeach() const;

  private:
    std::vector<std::unique_ptr<ToolCardAttr>> toolCardAttrs_;
};

}  // namespace game
