#include "services/SDKManagerImp.h"

#include "progression/items/PlayerDataManage.h"

namespace game {

int SDKManagerImp::GetGameLevel(bool isMax) {
    if (isMax) return kMaxGameLevel;
    const PlayerDataManage* player = PlayerDataManage::Instance();
    return player ? player->Level() : 1;
}

}  // namespace game
