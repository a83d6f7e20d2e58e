/*
 * Turns a store message about an unpaid order into one payout. OnMissedOrder parses the text and
 * passes a valid order to Deliver, which checks the delivered mark, finds the charge id, and then
 * either queues the order in waiting_ or pays it, marks it and consumes it. SetDelivery sends the
 * queued orders through the same Deliver, so both routes meet the same checks.
 */
#include "services/MissedOrders.h"

#include <algorithm>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "sdk/KorvoSDK.h"
#include "sdk/QavPayConfig.h"
#include "sdk/payment/IPayment.h"

namespace game {

namespace {

// Inclusive: 128 characters pass and 129 are refused, which keeps a delivered key to at most 15 +
// 128 = 143 characters.
constexpr std::size_t kMaxOrderIdLength = 128;

// Plain ASCII ranges, so the result does not depend on the locale and any byte of a multi-byte
// UTF-8 letter fails.
bool IsOrderIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == ':';
}

// The mark's reader and writer both build the key here, so they cannot drift apart: order "A-17"
// gives "DeliveredOrder_A-17".
std::string DeliveredKey(std::string_view orderId) {
    return std::string(MissedOrderDesk::kDeliveredKey) + std::string(orderId);
}

}  // namespace

std::optional<MissedOrder> ParseMissedOrder(std::string_view text) {
    const std::optional<platform::Json> json = platform::ParseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    auto id = json->find("orderId");
    auto product = json->find("productId");
    // The end() tests must stay first: the short circuit keeps a missing field's iterator from
    // being dereferenced.
    if (id == json->end() || product == json->end() || !id->is_string() || !product->is_string())
        return std::nullopt;
    MissedOrder order{id->get<std::string>(), product->get<std::string>()};
    if (order.orderId.empty() || order.orderId.size() > kMaxOrderIdLength || order.productId.empty())
        return std::nullopt;
    if (!std::all_of(order.orderId.begin(), order.orderId.end(), IsOrderIdChar)) return std::nullopt;
    return order;
}

// An order without a mark reads as 0 and so counts as not delivered.
bool MissedOrderDesk::IsDelivered(const platform::KeyValueStore& store, std::string_view orderId) {
    return store.GetInt(DeliveredKey(orderId), 0) == 1;
}

void MissedOrderDesk::SetDelivery(IChargeDelivery* delivery) {
    delivery_ = delivery;
    if (delivery_ == nullptr) return;
    // The list is moved out first because Deliver may append to waiting_, which would invalidate
    // the loop's iterators. An order that fails here is not queued again.
    std::vector<MissedOrder> waiting = std::move(waiting_);
    waiting_.clear();
    for (const MissedOrder& order : waiting) Deliver(order);
}

void MissedOrderDesk::OnMissedOrder(const std::string& text) {
    const std::optional<MissedOrder> order = ParseMissedOrder(text);
    if (!order) {
        platform::LogError("missed order \"" + text + "\" is not an order id and a product id; ignored");
        return;
    }
    Deliver(*order);
}

void MissedOrderDesk::Deliver(const MissedOrder& order) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    platform::KeyValueStore& store = world->store();
    // Reached when an order was paid and marked but is reported again, for example after the game
    // stopped before consuming it. Consuming once more lets the store close it without a second
    // payout.
    if (IsDelivered(store, order.orderId)) {
        platform::LogWarning("missed order " + order.orderId +
                             " was delivered before; nothing is paid again");
        KorvoSDK::ConsumeOrder(order.orderId);
        return;
    }
    QavPayConfig* config = QavPayConfig::getInstance(*world);
    const std::optional<int> chargeId = config ? config->ChargeIdOfProduct(order.productId) : std::nullopt;
    // Looked up before the queue, so an order for an unknown product never waits. It is neither
    // marked nor consumed.
    if (!chargeId) {
        platform::LogError("missed order " + order.orderId + " names product \"" + order.productId +
                           "\", which this game does not sell; not delivered");
        return;
    }
    if (delivery_ == nullptr) {
        // The same order may be reported repeatedly while it waits; comparing ids keeps one entry
        // for it.
        const bool known = std::any_of(waiting_.begin(), waiting_.end(),
                                       [&](const MissedOrder& o) { return o.orderId == order.orderId; });
        if (!known) waiting_.push_back(order);
        platform::LogInfo("missed order " + order.orderId + " waits until the store can deliver it");
        return;
    }
    // No mark and no consume on failure, so a later report of this order can try again.
    if (!delivery_->DeliverCharge(*chargeId)) {
        platform::LogError("missed order " + order.orderId + " (charge " + std::to_string(*chargeId) +
                           ") could not be delivered; it stays with the store");
        return;
    }
    // The payout and this mark land in the same frame's transaction.
    store.SetInt(DeliveredKey(order.orderId), 1);
    if (const std::optional<GP_ChargeItem> item = config->GetPayItem(*chargeId))
        IPayment::AddPaid(item->chargeAmount);
    store.Save();
    platform::LogInfo("missed order " + order.orderId + " delivered (charge " + std::to_string(*chargeId) +
                      ")");
    // Consumed only after the mark is saved. The other way round, a stop between the two steps
    // could leave the order closed at the store with no record of it here.
    KorvoSDK::ConsumeOrder(order.orderId);
    KorvoSDK::SendPaymentLog(true, *chargeId, -1, -1);
}

}  // namespace game
