// The store's product answers from the device side.

#include "fuzz/FuzzTarget.h"
#include "sdk/SdkTypes.h"

MD_FUZZ_TARGET(sdk_answers) {
    (void)game::SkuDetails::FromJson(md_fuzz::AsText(data, size));
}
