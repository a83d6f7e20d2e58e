/*
 * Draws the tower cards of one box kind and keeps its drawn counts, which pull later draws towards
 * the classes and qualities that are behind. GetCard settles how many cards are due, then repeats
 * GroupDraw with one more group each time until the count is met or the tries run out. GroupDraw
 * balances on its own copy of the counters, so a discarded try leaves no trace in them.
 * ParseLimits must run before a group draw, since the group sizes and caps come from cardLimit.
 */
#include "progression/boxes/BoxCardGameData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/save/DataChange.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace game {

void CardDraw::Add(CardKey key, int count) {
    for (auto& [k, n] : entries_) {
        if (k == key) {
            n += count;
            return;
        }
    }
    entries_.emplace_back(key, count);
}

int CardDraw::Count(CardKey key) const {
    for (const auto& [k, n] : entries_)
        if (k == key) return n;
    return 0;
}

int CardDraw::Total() const {
    int total = 0;
    for (const auto& entry : entries_) total += entry.second;
    return total;
}

// A quality outside the rate table counts as rate 0, which gives it no weight in either draw.
float BoxCardGameData::Rate(int quality) const {
    return quality >= 0 && static_cast<std::size_t>(quality) < rate.size()
               ? rate[static_cast<std::size_t>(quality)]
               : 0.0f;
}

void BoxCardGameData::ParseLimits() {
    for (std::size_t q = 0; q < cardLimit.size(); ++q) {
        // Set before the checks, so a bad entry leaves (0, 0). With a max of 0 the quality counts
        // as full from the start and gets weight 0 in GroupDraw.
        cardLimit[q] = {0, 0};
        if (q >= minMax.size()) {
            platform::LogError(recorderKey + ": minMax has no entry for quality " + std::to_string(q));
            continue;
        }
        const std::vector<float> parts = DataChange::StringToFloatArray(minMax[q], '_');
        if (parts.size() != 2) {
            platform::LogError(recorderKey + ": minMax entry \"" + minMax[q] + "\" is not min_max");
            continue;
        }
        // The table writes floats; the draw uses their integer parts.
        cardLimit[q] = {static_cast<int>(parts[0]), static_cast<int>(parts[1])};
    }
}

CardDraw BoxCardGameData::GetCard(int curMaxLevel, bool isVip, const CardLevelGrid& levelLimit,
                                  platform::Random& random) const {
    int needNum = cardNumber;
    // The two cards held back here return as the fixed quality 2 cards at the end. A VIP's Super
    // box with cardNumber 10 draws 10 - 2 + 1 = 9 and pays 9 + 2 = 11.
    if (type == BoxType::Super) needNum -= 2;
    if (isVip) needNum += 1;
    if (type == BoxType::CardLevel) return CardLevelDraw(needNum, random);

    int groups = random.RandomInt(minClassify, maxClassify + 1);
    CardDraw result = GroupDraw(curMaxLevel, needNum, groups, levelLimit, random);
    // A retry adds a group and draws afresh. The cards reachable at a low level may never
    // make the count, so the retries are bounded and the fullest draw is paid.
    CardDraw best = result;
    int attempts = 1;
    while (result.Total() < needNum) {
        if (attempts >= kMaxDrawAttempts) {
            platform::LogError(recorderKey + ": " + std::to_string(needNum) +
                               " cards cannot be drawn at level " + std::to_string(curMaxLevel) +
                               "; the box pays " + std::to_string(best.Total()));
            result = best;
            break;
        }
        ++groups;
        ++attempts;
        result = GroupDraw(curMaxLevel, needNum, groups, levelLimit, random);
        // Strictly greater, so of equally full draws the one with the fewest groups stays.
        if (result.Total() > best.Total()) best = result;
    }

    if (type == BoxType::Super) {
        for (int i = 0; i < 2; ++i) result.Add({random.RandomInt(0, 4), 2}, 1);
    }
    return result;
}

CardDraw BoxCardGameData::GroupDraw(int curMaxLevel, int needNum, int groups, const CardLevelGrid& levelLimit,
                                    platform::Random& random) const {
    BoxCounterGrid w = data;
    std::array<int, 4> total{};
    for (int c = 0; c < 4; ++c)
        for (int q = 0; q < 4; ++q) total[c] += w[c][q];

    CardDraw result;
    const int rounds = std::max(groups, 1);
    for (int round = 0; round < rounds; ++round) {
        // Class: weight by how far each class is behind the leader.
        int leader = 0;
        for (int c = 1; c < 4; ++c)
            if (total[c] > total[leader]) leader = c;
        // With totals 10, 7, 10, 4 and all classes unlocked the weights are 0, 3, 0, 6: a roll of
        // 0 to 2 takes class 1, 3 to 8 takes class 3. When no class has weight, as with fresh
        // counters, class 0 is taken.
        std::array<int, 4> classWeight{};
        int classSum = 0;
        for (int c = 0; c < 4; ++c) {
            bool unlocked = false;
            for (int q = 0; q < 4; ++q) unlocked = unlocked || levelLimit[c][q] < curMaxLevel;
            classWeight[c] = unlocked ? total[leader] - total[c] : 0;
            classSum += classWeight[c];
        }
        int d = 0;
        {
            const int r = random.RandomInt(0, classSum);
            int start = 0;
            for (int c = 0; c < 4; ++c) {
                if (classWeight[c] == 0) continue;
                if (r >= start && r < start + classWeight[c]) {
                    d = c;
                    break;
                }
                start += classWeight[c];
            }
        }

        // Quality: weight by how far each quality is behind its target share.
        std::array<float, 4> pressure{};
        float top = 0;
        for (int q = 0; q < 4; ++q) {
            const float share = Rate(q);
            pressure[q] = share != 0 ? static_cast<float>(w[d][q]) / share : 0.0f;
            top = std::max(top, pressure[q]);
        }
        // Rates 0.5, 0.25, 0.25, 0 with counts 10, 10, 0, 0 give pressures 20, 40, 0, 0 and
        // weights 10, 0, 10, 0: the quality furthest over its share gets nothing, and neither does
        // one with rate 0.
        std::array<float, 4> qualityWeight{};
        float qualitySum = 0;
        for (int q = 0; q < 4; ++q) {
            qualityWeight[q] = (top - pressure[q]) * Rate(q);
            if (result.Count({d, q}) >= cardLimit[q].second || levelLimit[d][q] > curMaxLevel)
                qualityWeight[q] = 0;
            qualitySum += qualityWeight[q];
        }
        int h = 0;
        {
            const float x = random.RandomFloat(0, qualitySum);
            float start = 0;
            for (int q = 0; q < 4; ++q) {
                // Both ends of the range test are inclusive, so a weightless quality must be
                // skipped or a roll on its edge would take it.
                if (qualityWeight[q] == 0) continue;
                if (start <= x && x <= start + qualityWeight[q]) {
                    h = q;
                    break;
                }
                start += qualityWeight[q];
            }
        }

        int n = random.RandomInt(cardLimit[h].first, cardLimit[h].second);
        total[d] += n;
        const int held = result.Count({d, h});
        // Keeps the card within its max over all groups; a full card gets 0 here, which still goes
        // through Add.
        if (held + n > cardLimit[h].second) n = cardLimit[h].second - held;
        result.Add({d, h}, n);
        w[d][h] += n;
    }

    // One pass towards the count: top up below the max, trim above the min.
    int missing = needNum - result.Total();
    // Earlier cards absorb the difference first: 2 cards too many against a count of 5 with min 2
    // takes that card to 3 and ends the pass. What is still missing makes GetCard retry; a surplus
    // stays.
    for (auto& [key, count] : result.entries()) {
        if (missing == 0) break;
        const auto [low, high] = cardLimit[key.quality];
        if (missing > 0 && count < high) {
            const int add = std::min(missing, high - count);
            count += add;
            missing -= add;
        } else if (missing < 0 && count > low) {
            const int remove = std::min(count - low, -missing);
            count -= remove;
            missing += remove;
        }
    }
    return result;
}

// Ignores levels, limits and counters. The rates need not add up to 1, as the roll spans their
// sum: with 0.5, 0.25, 0.25, 0 a roll of 0.6 becomes 0.1 after the first step and takes quality 1.
// With all rates 0 no card is added.
CardDraw BoxCardGameData::CardLevelDraw(int n, platform::Random& random) const {
    float sum = 0;
    for (int q = 0; q < 4; ++q) sum += Rate(q);
    CardDraw result;
    for (int i = 0; i < n; ++i) {
        const int classify = random.RandomInt(0, 4);
        float x = random.RandomFloat(0, sum);
        for (int q = 0; q < 4; ++q) {
            if (0 <= x && x < Rate(q)) {
                result.Add({classify, q}, 1);
                break;
            }
            x -= Rate(q);
        }
    }
    return result;
}

void BoxCardGameData::Record(const CardDraw& draw) {
    for (const auto& [key, count] : draw.entries()) {
        if (key.classify < 0 || key.classify > 3 || key.quality < 0 || key.quality > 3) continue;
        data[key.classify][key.quality] += count;
    }
    Save();
}

void BoxCardGameData::Clear() {
    data = {};
    Save();
}

void BoxCardGameData::Save() const {
    // Without a key there is no record to write to, so the counters live in memory only.
    if (!recorderKey.empty()) SaveBoxCounters(recorderKey, data);
}

}  // namespace game
