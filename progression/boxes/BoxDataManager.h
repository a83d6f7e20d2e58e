#pragma once
// Boxes: the self-balancing tower-card draw of each box kind with its persisted counters,
// technology cores, packs of random tower cards of one quality, and the opening of a box
// (card parts, a level-up tool card, tower cards and cores, all paid at once).

#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "progression/boxes/BoxCardGameData.h"

namespace engine {
class World;
}

namespace game {

// One line of an opened box.
struct BoxPageData {
    int itemid = 0;
    int itemCount = 0;
    int quailty = 0;
    bool operator==(const BoxPageData&) const = default;
};

// Drawn records with their counts, in draw order.
using BoxDrawList = std::vector<std::pair<const BoxData*, int>>;

class BoxDataManager : public DataManagerBase<BoxDataManager> {
  public:
    static constexpr std::string_view kTypeName = "BoxDataManager";
    static constexpr char SPLITCHAR = '|';
    static constexpr int kLevelUpToolId = static_cast<int>(ToolCardType::LevelUpTool);
    static constexpr int kPartCoinId = static_cast<int>(CurrencyType::PartCoin);

    BoxDataManager();

    // Registers the card-pack draw with the item router. Call before DataManager is resolved.
    static void Wire(engine::World& world);

    // cardID[class][quality] = 0x1000 + class * 0x100 + quality.
    [[nodiscard]] static constexpr int CardId(int classify, int quality) {
        return 0x1000 + classify * 0x100 + quality;
    }

    // The tower cards of a box; with `_save` the draw is added to the kind's counters.
    BoxDrawList GetBoxTowerCardData(int _curMaxlevel, BoxType _type, bool _save);
    // The extra card offered after an advertisement (saved with `_save`).
    BoxDrawList GetBoxExtraOne(int _curMaxlevel, BoxType _type, bool _save);
    BoxDrawList GetBoxTechCardData(int _curMaxlevel, BoxType _type);
    BoxDrawList GetRandomTechCard(int _count, int _curLevel);
    // max(_count, 1) cards of one quality, uniform over the four classes.
    BoxDrawList GetTowerCard(int _count, int _quality);
    // Clears the counters of every kind for which level `_completeLevel` opens a new quality.
    void CheckBoxData(int _completeLevel);
    [[nodiscard]] static bool CheckIsTower(const BoxData& data);

    // Draws a box of `type` at the current level and pays every line before returning them.
    std::vector<BoxPageData> OpenBox(BoxType type);
    // The extra card after the box page's advertisement: one card per drawn line, paid.
    std::vector<BoxPageData> OpenExtraOne(BoxType type);

    // Card parts a box of the kind pays.
    [[nodiscard]] int PartCoinCount(BoxType type);

    [[nodiscard]] BoxCardGameData* GetBoxCardData(BoxType type);
    [[nodiscard]] const CardLevelGrid& levelLimit() const { return levelLimit_; }
    [[nodiscard]] const BoxData* FindCard(int itemId) const;

  private:
    [[nodiscard]] BoxDrawList ToRecords(const CardDraw& draw) const;
    [[nodiscard]] bool IsVip() const;
    [[nodiscard]] static int CurrentLevel();

    std::map<int, const BoxData*> cardList_;
    CardLevelGrid levelLimit_{};
    std::vector<BoxCardGameData> boxCardDataList_;  // indexed by BoxType
};

}  // namespace game
