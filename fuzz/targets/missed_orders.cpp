// A missed purchase order reported by the store.

#include "fuzz/FuzzTarget.h"
#include "services/MissedOrders.h"

MD_FUZZ_TARGET(missed_orders) {
    (void)game::ParseMissedOrder(md_fuzz::AsText(data, size));
}
