#pragma once
// Plain stored values read with their range: a value outside it (or of another kind) is a
// data fault, logged with its key, replaced and written back, so it is met only once.

#include <string_view>

#include "platform/Clock.h"

namespace platform {
class KeyValueStore;
}

namespace game {

// `fallback` when absent (nothing is written); else the value clamped to [lo, hi].
[[nodiscard]] int ReadStoredInt(platform::KeyValueStore& store, std::string_view key, int fallback, int lo,
                                int hi);
// A 0-or-1 flag; any other value reads (and is written back) as `fallback`.
[[nodiscard]] bool ReadStoredFlag(platform::KeyValueStore& store, std::string_view key, bool fallback);
// A date-time text; `fallback` when absent, and when the text is no date (written back).
[[nodiscard]] platform::DateTime ReadStoredDateTime(platform::KeyValueStore& store, std::string_view key,
                                                    const platform::DateTime& fallback);

}  // namespace game
