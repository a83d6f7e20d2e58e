// The ad configuration the device side sends, and one unit's text of it.

#include "ads/config/AdConfigParser.h"
#include "fuzz/FuzzTarget.h"

MD_FUZZ_TARGET(ad_config) {
    const std::string_view text = md_fuzz::AsText(data, size);
    (void)game::ParseAdConfigText(text);
    (void)game::ParseAdUnitText(text, 0);
}
