#include "foundation/Version.h"

// The build sets the text; a library built outside the game's own targets (the fuzz programs)
// goes without.
#ifndef MD_VERSION
#define MD_VERSION "0.0.0-unversioned"
#endif

namespace game {

std::string_view GameVersion() {
    return MD_VERSION;
}

}  // namespace game
