#pragma once

namespace game {

// Anything an item id can pay into: currencies, cards, tech debris, store
// purchases, skills, tool cards. DataManager::GetItemData resolves an id to one.
class IReward {
  public:
    virtual ~IReward() = default;
    virtual void GetReward(int count) = 0;
};

}  // namespace game
