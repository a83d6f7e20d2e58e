#pragma once
// Packs of random tower cards of one quality (item type 7). Stateless: looks the pack records up.

#include <string_view>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"

namespace game {

class NumberOfItemDataManger : public DataManagerBase<NumberOfItemDataManger> {
  public:
    static constexpr std::string_view kTypeName = "NumberOfItemDataManger";

    // The numberOfItems record keyed by the decimal id; nullptr (logged) when there is none.
    [[nodiscard]] const NumberOfItemData* GetItemById(int id) const;
};

}  // namespace game
