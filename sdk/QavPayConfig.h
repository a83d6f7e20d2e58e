#pragma once
// The charge configuration: which store product and price each charge id of the game buys.
// A component of the first scene (here: of the services manager's template).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/SdkTypes.h"

namespace engine {
class World;
}

namespace game {

struct PayItem {
    int chargeId = 0;
    bool isMonthly = false;
    std::string displayName;
    std::string gpName;
    float gpPrice = 0;
    std::string miName;
    float miPrice = 0;
    std::string iosName;
    float iosPrice = 0;
};

class QavPayConfig final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "QavPayConfig";

    std::string tag;
    std::vector<PayItem> GPPayItems;
    EnumChargeType mChargeType = EnumChargeType::GooglePlay;

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;

    // The configuration of `world` (nullptr when none is loaded).
    [[nodiscard]] static QavPayConfig* getInstance(engine::World& world);

    // Rebuilds the charge id map from GPPayItems (items without a product name are left out).
    void BuildMap();
    [[nodiscard]] std::optional<GP_ChargeItem> GetPayItem(int chargeIndex) const;
    [[nodiscard]] std::vector<int> getAllChargeIds() const;
    // Product ids of the monthly (or the other) charges, in charge id order.
    [[nodiscard]] std::vector<std::string> getAllCharges(bool isMonth) const;
    // The charge id that buys `productId`; nullopt when none does.
    [[nodiscard]] std::optional<int> ChargeIdOfProduct(std::string_view productId) const;

  private:
    std::map<int, PayItem> payIndexMaps_;
};

}  // namespace game
