// The box draw counter text.

#include "foundation/save/BoxCounters.h"
#include "fuzz/FuzzTarget.h"

MD_FUZZ_TARGET(box_counters) {
    const game::BoxCounterResult result = game::ParseBoxCounterText("NormalBox", md_fuzz::AsText(data, size));
    // Text that parses is also written out again, so the writer runs on parsed data.
    if (result.ok()) (void)game::BoxCounterText(result.data);
}
