#include "foundation/Version.h"

namespace game {

std::string_view GameVersion() {
    return MD_VERSION;
}

}  // namespace game
