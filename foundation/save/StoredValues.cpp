/*
 * Reads single ints, flags and dates from the key-value store and repairs entries that cannot be
 * used. Each reader first returns the fallback for an absent key without writing, then tests what
 * is stored, and on a fault logs it, writes the replacement under the same key and returns that
 * replacement. Reading can therefore change the store.
 */
#include "foundation/save/StoredValues.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace game {

namespace {

// A key that exists but holds no int reads as the sentinel under GetInt with both defaults.
bool HoldsInt(const platform::KeyValueStore& store, std::string_view key) {
    constexpr int a = std::numeric_limits<int>::min();
    constexpr int b = std::numeric_limits<int>::max();
    // One default is not enough, because the stored number might equal it. A stored minimum
    // matches a but differs from b, so it counts as an int; an entry holding text returns both
    // defaults and does not.
    return store.GetInt(key, a) != a || store.GetInt(key, b) != b;
}

}  // namespace

int ReadStoredInt(platform::KeyValueStore& store, std::string_view key, int fallback, int lo, int hi) {
    // An absent key gives the fallback exactly as passed, not clamped. The clamps below need lo to
    // be no greater than hi.
    if (!store.HasKey(key)) return fallback;
    if (!HoldsInt(store, key)) {
        const int value = std::clamp(fallback, lo, hi);
        platform::LogError(std::string(key) + " holds no number; " + std::to_string(value) +
                           " is used and written back");
        store.SetInt(key, value);
        return value;
    }
    const int stored = store.GetInt(key, fallback);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored) {
        platform::LogError(std::string(key) + " holds " + std::to_string(stored) + ", outside " +
                           std::to_string(lo) + " to " + std::to_string(hi) + "; " + std::to_string(value) +
                           " is used and written back");
        store.SetInt(key, value);
    }
    return value;
}

bool ReadStoredFlag(platform::KeyValueStore& store, std::string_view key, bool fallback) {
    if (!store.HasKey(key)) return fallback;
    const int stored = store.GetInt(key, fallback ? 1 : 0);
    // HoldsInt is needed besides the 0-or-1 test: for an entry that holds text, GetInt returns the
    // default, itself 0 or 1, which would pass for a stored flag.
    if (HoldsInt(store, key) && (stored == 0 || stored == 1)) return stored == 1;
    platform::LogError(std::string(key) + " holds no 0 or 1; " + (fallback ? "1" : "0") +
                       " is used and written back");
    store.SetInt(key, fallback ? 1 : 0);
    return fallback;
}

platform::DateTime ReadStoredDateTime(platform::KeyValueStore& store, std::string_view key,
                                      const platform::DateTime& fallback) {
    if (!store.HasKey(key)) return fallback;
    const std::string text = store.GetString(key);
    if (std::optional<platform::DateTime> parsed = platform::DateTime::Parse(text)) return *parsed;
    // Only the first 64 bytes are quoted, so a long damaged entry cannot flood the log.
    platform::LogError(std::string(key) + " holds \"" + text.substr(0, 64) + "\", which is no date; " +
                       fallback.ToString() + " is used and written back");
    store.SetString(key, fallback.ToString());
    return fallback;
}

}  // namespace game
