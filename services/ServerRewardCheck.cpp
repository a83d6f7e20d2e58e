/*
 * Judges one reward by its type, count and item id in turn, and a list by its first refusal. Each
 * refusal goes through one helper that words the reason and returns false.
 */
#include "services/ServerRewardCheck.h"

#include "foundation/config/Enums.h"

namespace game {

namespace {

// The item kind sits above the low 12 bits: itemId 8195 gives 8195 >> 12 = 2.
constexpr int kTypeShift = 12;

bool Refuse(std::string* why, const GRewardItem& item, const std::string& reason) {
    if (why)
        *why = "reward " + std::to_string(item.typeId) + "_" + std::to_string(item.itemId) + "_" +
               std::to_string(item.count) + " " + reason;
    return false;
}

}  // namespace

bool IsPayableServerReward(const GRewardItem& item, std::string* why) {
    if (item.type != GRewardType::添加物品 || item.typeId != 1)
        return Refuse(why, item, "is not an added item");
    if (item.count < 1 || item.count > kMaxServerRewardCount)
        return Refuse(why, item, "has a count outside 1 to " + std::to_string(kMaxServerRewardCount));
    // Tested before the shift, because a negative id would give a negative kind.
    if (item.itemId < 0) return Refuse(why, item, "names no item");
    switch (static_cast<ItemType>(item.itemId >> kTypeShift)) {
        case ItemType::TechDebris:
        case ItemType::Tower:
        case ItemType::Currency:
        case ItemType::Skill:
        case ItemType::TimeItem:
        case ItemType::ToolCard:
            return true;
        default:
            return Refuse(why, item, "is of a kind the server may not hand out");
    }
}

bool CheckServerRewards(const std::vector<GRewardItem>& items, std::string* why) {
    // Stops at the first refusal, so `why` describes that item alone; an empty list passes.
    for (const GRewardItem& item : items)
        if (!IsPayableServerReward(item, why)) return false;
    return true;
}

}  // namespace game
