#pragma once
// The game's version text: the release number and, in builds from git, the commit it was built from.

#include <string_view>

namespace game {

[[nodiscard]] std::string_view GameVersion();

}  // namespace game
