// The ad networks' event texts.

#include "ads/play/LoadEvents.h"
#include "fuzz/FuzzTarget.h"

MD_FUZZ_TARGET(ad_events) {
    (void)game::ParseEventData(md_fuzz::AsText(data, size));
}
