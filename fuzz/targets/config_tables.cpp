// Every configuration table's reader over the same text.

#include "foundation/config/ConfigLoader.h"
#include "fuzz/FuzzTarget.h"

MD_FUZZ_TARGET(config_tables) {
    const std::string_view text = md_fuzz::AsText(data, size);
    std::string error;
#define MD_FUZZ_TABLE(T) (void)game::ParseConfig<game::T>(text, #T, &error);
    MD_FOR_EACH_CONFIG_TABLE(MD_FUZZ_TABLE)
#undef MD_FUZZ_TABLE
}
