/*
 * Turns a 4 x 4 counter grid into its stored text and back, and picks the store key for a box
 * kind. A caller takes a key from BoxRecorderKey and hands it to LoadBoxCounters or
 * SaveBoxCounters, which reach the store through PlayerSaveTool::Store and leave the text form to
 * the two text functions. Faults in the text or the kind come back in the result's error field and
 * are not logged here.
 */
#include "foundation/save/BoxCounters.h"

#include <charconv>
#include <vector>

#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "platform/KeyValueStore.h"

namespace game {

namespace {

// Succeeds only when from_chars consumes the whole text, so "12x", " 3", "+3" and a number too
// large for int all fail, while "-3" reads.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string BoxCounterText(const BoxCounterGrid& grid) {
    std::string out;
    for (std::size_t row = 0; row < grid.size(); ++row) {
        for (std::size_t col = 0; col < grid[row].size(); ++col) {
            if (row > 0 || col > 0) out += kBoxCounterSeparator;
            out += std::to_string(grid[row][col]);
        }
    }
    return out;
}

BoxCounterResult ParseBoxCounterText(std::string_view key, std::string_view text) {
    BoxCounterResult result;
    if (text.empty()) return result;
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t sep = text.find(kBoxCounterSeparator, start);
        pieces.push_back(
            text.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    // Filled apart from `result`, so a grid that was only partly read never reaches the caller.
    BoxCounterGrid grid{};
    bool ok = pieces.size() == 16;
    // Testing `ok` first stops at the first bad piece and keeps a wrong piece count from indexing
    // past the grid. Piece 6 lands in row 1, column 2.
    for (std::size_t i = 0; ok && i < pieces.size(); ++i) ok = ParseInt(pieces[i], grid[i / 4][i % 4]);
    if (!ok) {
        result.error = std::string(key) + " DATA Error";
        return result;
    }
    result.data = grid;
    return result;
}

BoxKeyResult BoxRecorderKey(BoxType type) {
    switch (type) {
        case BoxType::ADS:
            return {RecorderKey::AD_BOX, {}};
        case BoxType::Normal:
            return {RecorderKey::NORMAL_BOX, {}};
        case BoxType::Super:
            return {RecorderKey::SUPER_BOX, {}};
        case BoxType::Chapter:
            return {RecorderKey::CHAPTER_BOX, {}};
        case BoxType::Boss:
            return {RecorderKey::BOSS_BOX, {}};
        case BoxType::CardLevel:
            return {RecorderKey::CHALLENGE_BOX, {}};
    }
    // An undefined kind has no member name; it is named by its number.
    return {{}, std::to_string(static_cast<int>(type)) + " RecorderKey Not Found! "};
}

BoxCounterResult LoadBoxCounters(std::string_view key) {
    platform::KeyValueStore* store = PlayerSaveTool::Store();
    // No store, or a key not saved yet, gives a zero grid without an error, so ok() is true.
    if (store == nullptr || !store->HasKey(key)) return {};
    return ParseBoxCounterText(key, store->GetString(key));
}

void SaveBoxCounters(std::string_view key, const BoxCounterGrid& grid) {
    platform::KeyValueStore* store = PlayerSaveTool::Store();
    if (store == nullptr) return;
    store->SetString(key, BoxCounterText(grid));
    store->Save();
}

}  // namespace game
