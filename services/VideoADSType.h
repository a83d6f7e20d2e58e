#pragma once
// Advertisement placements. Negative numbers are rewarded videos, positive ones interstitials;
// the sign picks the kind everywhere below.

namespace game {

enum class VideoADSType : int {
    None = 0,
    DoubleAttack = -1,
    DoubleAward = -2,
    AutoMerge = -3,
    StoreDiamond = -4,
    StoreADSBox = -5,
    BoxPageMore = -6,
    OfflineGold = -7,
    StoreGolds = -8,
    RewardCoinLevel = -9,
};

enum class InterADSType : int { TeachnologyPage = 1, TowerPage = 2, StorePage = 3, MapPage = 4 };

}  // namespace game
