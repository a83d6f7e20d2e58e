#pragma once
// Orders the store charged for but the game never delivered (the game was closed or the
// answer was lost). Each is delivered exactly once: its id is remembered in the store in the
// same frame as the payout, so a restart or a repeated report pays nothing more.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/WorldInterface.h"

namespace platform {
class KeyValueStore;
}

namespace game {

// What the store layer implements: pays the content of a charge id, true when paid.
class IChargeDelivery : public WorldInterface<IChargeDelivery> {
  public:
    virtual ~IChargeDelivery() = default;
    [[nodiscard]] virtual bool DeliverCharge(int chargeId) = 0;
};

struct MissedOrder {
    std::string orderId;
    std::string productId;
};

// Pure: {"orderId": text, "productId": text}; an order id of 1 to 128 letters, digits and
// ".-_:" only (it becomes part of a store key). nullopt otherwise.
[[nodiscard]] std::optional<MissedOrder> ParseMissedOrder(std::string_view text);

class MissedOrderDesk {
  public:
    static constexpr std::string_view kDeliveredKey = "DeliveredOrder_";

    // Orders arriving while no delivery is set wait for it.
    void SetDelivery(IChargeDelivery* delivery);
    // A missed-order message of the store.
    void OnMissedOrder(const std::string& text);
    [[nodiscard]] std::size_t waiting() const { return waiting_.size(); }
    [[nodiscard]] static bool IsDelivered(const platform::KeyValueStore& store, std::string_view orderId);

  private:
    void Deliver(const MissedOrder& order);
    IChargeDelivery* delivery_ = nullptr;
    std::vector<MissedOrder> waiting_;
};

}  // namespace game
