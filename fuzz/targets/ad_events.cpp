// The ad networks' event texts.

#include "fuzz/FuzzTarget.h"
#include "ads/play/LoadEvents.h"

MD_FUZZ_TARGET(ad_events) {
    (void)game::ParseEventData(md_fuzz::AsText(data, size));
}
