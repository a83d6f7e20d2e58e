#pragma once
// The item id space: one 32-bit id names every reward, price and inventory entry. The bits
// from 12 up are the ItemType; for tower cards bits 8 to 11 are the class and 0 to 7 the card.

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"

namespace game {

// Named ids inside the ranges.
namespace ItemId {
inline constexpr int kTypeShift = 12;
inline constexpr int kTypeMask = 0xF000;
inline constexpr int kStoreVip = 0x4000;  // alias of store entry 38
inline constexpr int kVipStoreEntry = 38;
inline constexpr int kLastConfigured = 0x6FFF;  // ids above this have no table
}  // namespace ItemId

class ItemUtil {
  public:
    // id >> 12 (arithmetic), with no range check: a negative id gives a negative type.
    [[nodiscard]] static constexpr ItemType GetItemType(int id) {
        return static_cast<ItemType>(id >> ItemId::kTypeShift);
    }
    [[nodiscard]] static ItemType GetItemType(const ItemData& item) { return GetItemType(item.id); }
    // The id with bits 12 to 15 cleared.
    [[nodiscard]] static constexpr int GetIdExceptItemType(int id) { return id & ~ItemId::kTypeMask; }
    [[nodiscard]] static int GetIdExceptItemType(const ItemData& item) {
        return GetIdExceptItemType(item.id);
    }
    // The class part of a tower card id (bits 8 to 11).
    [[nodiscard]] static constexpr int GetTowerClassify(int id) { return GetIdExceptItemType(id) >> 8; }
};

}  // namespace game
