#pragma once
// One box kind's draw settings (its table record) plus the draw counters it keeps: how many
// cards of each class and quality the kind has given since the counters were last cleared.
// The tower-card draw steers towards the classes and qualities that are behind.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/ConfigRecords.h"
#include "foundation/save/BoxCounters.h"

namespace platform {
class Random;
}

namespace game {

// (class, quality) of a tower card, both 0 to 3.
struct CardKey {
    int classify = 0;
    int quality = 0;
    bool operator==(const CardKey&) const = default;
};

// Drawn counts per card, kept in the order the cards were first drawn.
class CardDraw {
  public:
    // Adds `count` to the card, appending it when new (also with a count of 0).
    void Add(CardKey key, int count);
    [[nodiscard]] int Count(CardKey key) const;
    [[nodiscard]] int Total() const;
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] const std::vector<std::pair<CardKey, int>>& entries() const { return entries_; }
    std::vector<std::pair<CardKey, int>>& entries() { return entries_; }

  private:
    std::vector<std::pair<CardKey, int>> entries_;
};

// levelLimit[class][quality]: the player level from which that card can drop.
using CardLevelGrid = std::array<std::array<int, 4>, 4>;

class BoxCardGameData : public BoxCardData {
  public:
    // Group draws per box before the draw gives up reaching its count and pays what it drew.
    static constexpr int kMaxDrawAttempts = 32;

    BoxType type = BoxType::ADS;
    std::string recorderKey;
    std::array<std::pair<int, int>, 4> cardLimit{};  // per quality (min, max) of one group
    BoxCounterGrid data{};

    // Parses `minMax` into cardLimit; bad entries are logged and read as (0, 0).
    void ParseLimits();

    // The tower cards of one box (the counters are not changed here).
    [[nodiscard]] CardDraw GetCard(int curMaxLevel, bool isVip, const CardLevelGrid& levelLimit,
                                   platform::Random& random) const;
    // One draw of `groups` groups, adjusted towards `needNum`.
    [[nodiscard]] CardDraw GroupDraw(int curMaxLevel, int needNum, int groups,
                                     const CardLevelGrid& levelLimit, platform::Random& random) const;
    // `n` cards of random class, quality by rate alone (challenge boxes).
    [[nodiscard]] CardDraw CardLevelDraw(int n, platform::Random& random) const;

    // Adds the draw to the counters and saves them.
    void Record(const CardDraw& draw);
    void Clear();
    void Save() const;

    [[nodiscard]] float Rate(int quality) const;
};

}  // namespace game
