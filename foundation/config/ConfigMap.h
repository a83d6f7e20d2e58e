#pragma once
// A read-only table of records keyed by text, iterated in file order. Item tables are keyed
// by the decimal text of the item id, so Find(4097) looks up "4097".

#include <charconv>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class R>
class ConfigMap {
  public:
    using Entry = std::pair<std::string, R>;

    [[nodiscard]] const R* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    [[nodiscard]] const R* Find(int id) const {
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, id);
        return Find(std::string_view(buf, static_cast<std::size_t>(end - buf)));
    }
    [[nodiscard]] bool Contains(std::string_view key) const { return index_.contains(key); }

    [[nodiscard]] auto begin() const { return entries_.cbegin(); }
    [[nodiscard]] auto end() const { return entries_.cend(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }

    // A repeated key replaces the record in its first place, as a JSON object read does.
    void Insert(std::string key, R record) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(record);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(record));
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace game
