#pragma once
// The draw counters of a box kind: a 4 x 4 grid (class by quality) kept as one text of 16
// decimal ints joined by "|", row by row. Damaged text is not thrown about: the result
// carries the error text ("<key> DATA Error") for the caller to log, with a zero grid.

#include <array>
#include <string>
#include <string_view>

#include "foundation/config/Enums.h"

namespace game {

using BoxCounterGrid = std::array<std::array<int, 4>, 4>;

struct BoxCounterResult {
    BoxCounterGrid data{};
    std::string error;  // empty when the text was read
    [[nodiscard]] bool ok() const { return error.empty(); }
};

struct BoxKeyResult {
    std::string_view key;  // empty when the kind has none
    std::string error;     // "<kind> RecorderKey Not Found! " when it has none
    [[nodiscard]] bool ok() const { return error.empty(); }
};

inline constexpr char kBoxCounterSeparator = '|';

[[nodiscard]] std::string BoxCounterText(const BoxCounterGrid& grid);
// An empty text is an all-zero grid; otherwise exactly 16 ints, or the key + " DATA Error".
[[nodiscard]] BoxCounterResult ParseBoxCounterText(std::string_view key, std::string_view text);

// The store key of a box kind's counters ("ADBox", "NormalBox", ...).
[[nodiscard]] BoxKeyResult BoxRecorderKey(BoxType type);

// Through the current world's store. Saving flushes the store at once.
[[nodiscard]] BoxCounterResult LoadBoxCounters(std::string_view key);
void SaveBoxCounters(std::string_view key, const BoxCounterGrid& grid);

}  // namespace game
