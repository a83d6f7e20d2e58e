#pragma once
// The store's in-memory copy, shared by the memory and the SQLite store.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Written to the file: never renumber. None marks a key deleted this frame.
enum class StoreKind : int { None = 0, Int = 1, Float = 2, String = 3 };

struct StoreEntry {
    StoreKind kind = StoreKind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool dirty = false;  // changed since the last commit
};

struct StoreKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using StoreMap = std::unordered_map<std::string, StoreEntry, StoreKeyHash, std::equal_to<>>;
// Element pointers stay valid across rehashing, unlike iterators.
using DirtyList = std::vector<StoreMap::value_type*>;

}  // namespace platform
