#pragma once
// The configured tables of one run: position rules, the units of every pool in eCPM order
// and each pool's entry positions.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdTypes.h"

namespace game {

using AdPoolMap = std::map<AdType, std::vector<AdDetailPtr>>;

class PushDataManager {
  public:
    std::map<int, AdCoverParam> mConvertParams;
    AdPoolMap mAdMap;
    std::map<AdType, std::string> mPosControl;

    // A later rule for the same position replaces the earlier.
    void addConvertItem(const AdCoverParam& convert) { mConvertParams[convert.position] = convert; }
    [[nodiscard]] std::optional<AdCoverParam> findConvertParam(int position) const;
    // Appends to the pool's list; always replaces its "pos_control".
    void addAdPoolDatas(AdType poolType, const std::vector<AdDetailPtr>& items, std::string pos);
    // The trimmed "pos_control"; "" when absent.
    [[nodiscard]] std::string getPosStr(AdType type) const;
    // Every pool by eCPM, highest first; returns the log lines of the new order.
    std::vector<std::string> sort();
    // First unit of the pool with that network and unit id.
    [[nodiscard]] AdDetailPtr findAdDetail(int poolType, std::string_view plat, std::string_view unit) const;
    [[nodiscard]] int findAdDetailIndex(AdType poolType, const AdDetailPtr& item) const;
    [[nodiscard]] bool HasData() const { return !mAdMap.empty(); }
    [[nodiscard]] AdPoolMap copyAds() const { return mAdMap; }
    [[nodiscard]] const std::vector<AdDetailPtr>* Pool(AdType type) const;
};

// Sorts units by eCPM, highest first; equal ones keep their order.
void SortByEcpm(std::vector<AdDetailPtr>& units);

}  // namespace game
