// The price list and month-charge questions asked of the simulated store: each gets exactly
// one answer, and the store's own answer shapes come back as the game's types.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "sdk/KorvoControl.h"
#include "sdk/payment/IPayment.h"
#include "tests/services/device_fixture.h"

namespace {

using namespace game;
using device_test::DeviceWorld;
using device_test::Scenario;

TEST(DeviceChargeAsks, PriceListAndMonthCheckAnswerOnceEach) {
    DeviceWorld game(Scenario("{}"));
    IPayment* pay = KorvoControl::getPayImpl();
    ASSERT_NE(pay, nullptr);

    std::vector<std::optional<std::map<int, SkuDetails>>> prices;
    pay->GetChargesDetail({1, 2}, [&](std::optional<std::map<int, SkuDetails>> d) { prices.push_back(d); });
    std::vector<std::optional<std::vector<int>>> months;
    pay->CheckMulMonthValidate({1}, [&](std::optional<std::vector<int>> v) { months.push_back(v); });
    game.Run(1);

    ASSERT_EQ(prices.size(), 1u);
    ASSERT_TRUE(prices[0].has_value());
    for (const auto& [id, detail] : *prices[0]) EXPECT_EQ(detail.mChargeIndex, id);
    // The simulated store holds no month charges: an empty answer, read as nothing valid.
    ASSERT_EQ(months.size(), 1u);
    EXPECT_FALSE(months[0].has_value());
}

}  // namespace
