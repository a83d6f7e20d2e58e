#pragma once
// Text forms of the technology pages: a core's value, its next level's value, the upgrade
// price and the description with the value filled in.

#include <string>

namespace engine {
class World;
}

namespace game {

struct TechnologyStaticData;

// The value as shown (x100 and "%" for percentage kinds), in green markup.
[[nodiscard]] std::string CoreValueText(const TechnologyStaticData& record);
// The next level's value in orange markup inside brackets.
[[nodiscard]] std::string CoreNextValueText(const TechnologyStaticData& next);
// Owned debris (truncated), "/", the price; the owned part in red markup when short.
[[nodiscard]] std::string CorePriceText(float owned, int price);
// The record's translated description with the value text, and the next level's text after
// it when `next` is given.
[[nodiscard]] std::string CoreDescText(engine::World& world, const TechnologyStaticData& record,
                                       const TechnologyStaticData* next);
// The value without markup (x100 and "%" for percentage kinds).
[[nodiscard]] std::string CorePlainValue(const TechnologyStaticData& record);

}  // namespace game
