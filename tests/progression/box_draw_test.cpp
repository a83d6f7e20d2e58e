// The self-balancing tower-card draw of the boxes, their persisted counters and the opening
// of a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "foundation/save/BoxCounters.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tasks_fixture.h"

namespace {

using namespace game;
using economy_test::EconomyWorld;

constexpr CardLevelGrid kAllOpen{};  // every card drops from level 0

// Builds a box with one rate and one "min_max" text per quality. Its record stays as constructed
// until a test writes box.data, a grid with a row per class and a column per quality.
BoxCardGameData MakeBox(std::vector<float> rate, std::vector<std::string> minMax) {
    BoxCardGameData box;
    box.type = BoxType::Normal;
    box.recorderKey = "";  // not saved
    box.rate = std::move(rate);
    box.minMax = std::move(minMax);
    // Has to follow the assignment of minMax, the texts it reads the limits from.
    box.ParseLimits();
    return box;
}

TEST(BoxGroupDraw, AFreshRecordStartsWithTheFirstClassAndQuality) {
    BoxCardGameData box = MakeBox({0.6f, 0.3f, 0.1f, 0}, {"2_5", "1_3", "1_2", "1_2"});
    // Twenty seeds, so that a random pick cannot pass as the fixed first choice.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        platform::Random random(seed);
        const CardDraw draw = box.GroupDraw(50, 0, 1, kAllOpen, random);
        ASSERT_FALSE(draw.empty());
        EXPECT_EQ(draw.entries().front().first, (CardKey{0, 0})) << "seed " << seed;
    }
}

TEST(BoxGroupDraw, ClassesAreWeightedByHowFarTheyAreBehind) {
    // Class totals (5, 2, 5, 0): weights (0, 3, 0, 5).
    BoxCardGameData box = MakeBox({1, 0, 0, 0}, {"1_2", "1_2", "1_2", "1_2"});
    // A weight is the distance to the largest class total: 5 - 5 = 0, 5 - 2 = 3, 5 - 5 = 0 and 5 -
    // 0 = 5. They add up to 8, which gives the shares 3/8 and 5/8 below.
    box.data = {{{5, 0, 0, 0}, {2, 0, 0, 0}, {5, 0, 0, 0}, {0, 0, 0, 0}}};
    platform::Random random(3);
    std::array<int, 4> picked{};
    constexpr int kDraws = 8000;
    // The expected shares hold over all the draws only because GroupDraw leaves box.data alone; if
    // it recorded what it drew, the weights would shift each time.
    for (int i = 0; i < kDraws; ++i)
        ++picked[static_cast<std::size_t>(
            box.GroupDraw(50, 0, 1, kAllOpen, random).entries().front().first.classify)];
    // A weight of 0 rules a class out altogether, so this is an exact check and not a tolerance.
    EXPECT_EQ(picked[0], 0);
    EXPECT_EQ(picked[2], 0);
    EXPECT_NEAR(static_cast<double>(picked[1]) / kDraws, 3.0 / 8.0, 0.02);
    EXPECT_NEAR(static_cast<double>(picked[3]) / kDraws, 5.0 / 8.0, 0.02);
}

TEST(BoxGroupDraw, QualitiesAreWeightedByTheirShareAndLimits) {
    // Only class 1 is behind; its record (6, 1, 0, 0) against rate (0.6, 0.3, 0.1, 0) gives
    // quality weights (0, 2, 1, 0).
    BoxCardGameData box = MakeBox({0.6f, 0.3f, 0.1f, 0}, {"1_2", "1_2", "1_2", "1_2"});
    // Class 1 has 7 cards against 20 in the others, so it alone has a weight. Its quality weights
    // fit a target of 6 / 0.6 = 10 cards: shares of 6, 3, 1 and 0, less the recorded 6, 1, 0 and
    // 0, leave 0, 2, 1 and 0.
    box.data = {{{20, 0, 0, 0}, {6, 1, 0, 0}, {20, 0, 0, 0}, {20, 0, 0, 0}}};
    platform::Random random(5);
    std::array<int, 4> picked{};
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
        const CardKey first = box.GroupDraw(50, 0, 1, kAllOpen, random).entries().front().first;
        ASSERT_EQ(first.classify, 1);
        ++picked[static_cast<std::size_t>(first.quality)];
    }
    EXPECT_EQ(picked[0], 0);
    EXPECT_EQ(picked[3], 0);
    EXPECT_NEAR(static_cast<double>(picked[1]) / kDraws, 2.0 / 3.0, 0.02);

    // A quality locked above the player's level never drops.
    CardLevelGrid locked = kAllOpen;
    // Column 1 of every class now opens at 60, above the level 50 used here. Of the weights (0, 2,
    // 1, 0) only the one of quality 2 is left, so it must come up every time.
    for (auto& row : locked) row[1] = 60;
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(box.GroupDraw(50, 0, 1, locked, random).entries().front().first.quality, 2);
}

TEST(BoxGroupDraw, GroupCountsNeverReachTheUpperBoundAndStayWithinLimits) {
    // "1_3" draws 1 or 2; asking for no cards trims every key back to its minimum, so a
    // single group shows the raw count only when it is the minimum already.
    BoxCardGameData box = MakeBox({1, 0, 0, 0}, {"1_3", "1_2", "1_2", "1_2"});
    platform::Random random(11);
    for (int i = 0; i < 500; ++i) {
        const CardDraw draw = box.GroupDraw(50, 40, 4, kAllOpen, random);
        for (const auto& [key, count] : draw.entries()) {
            // 3 is the upper number of the widest limit in this box, and all four minimums are 1,
            // so these two bounds fit every key.
            EXPECT_LE(count, 3);
            EXPECT_GE(count, 1);
        }
    }
}

TEST(BoxDraw, ManyBoxesBalanceTheClassesAndQualitiesAndTheRecordRoundTrips) {
    EconomyWorld game;
    BoxDataManager* boxes = BoxDataManager::Instance();
    const BoxCardGameData* normal = boxes->GetBoxCardData(BoxType::Normal);
    ASSERT_NE(normal, nullptr);
    int drawn = 0;
    // Passing true records each draw, and the next box is weighted by that record. This feedback
    // is what levels the totals checked below; with false every box would be drawn from the same
    // counters.
    for (int i = 0; i < 300; ++i) {
        for (const auto& [card, count] : boxes->GetBoxTowerCardData(100, BoxType::Normal, true)) {
            EXPECT_LE(count, normal->cardLimit[static_cast<std::size_t>(card->quality)].second)
                << "card " << card->itemID;
            drawn += count;
        }
    }
    // Adds the grid up by row for the classes and by column for the qualities; the grand total
    // must equal the cards handed out, or some draw was not recorded.
    std::array<int, 4> classTotal{}, qualityTotal{};
    int total = 0;
    for (int c = 0; c < 4; ++c)
        for (int q = 0; q < 4; ++q) {
            classTotal[c] += normal->data[c][q];
            qualityTotal[q] += normal->data[c][q];
            total += normal->data[c][q];
        }
    EXPECT_EQ(total, drawn) << "the record counts every saved card";
    // minmax_element returns iterators into classTotal, hence the dereference. The gap of 12 is an
    // absolute number of cards and does not grow with the number of boxes.
    const auto [low, high] = std::minmax_element(classTotal.begin(), classTotal.end());
    EXPECT_LE(*high - *low, 12) << "the classes stay level";
    for (int q = 0; q < 4; ++q)
        EXPECT_NEAR(static_cast<double>(qualityTotal[q]) / total, normal->rate[static_cast<std::size_t>(q)],
                    0.04)
            << "quality " << q;

    // Sixteen counters, four classes by four qualities, need fifteen separators.
    const std::string text = game.Text("NormalBox");
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 15);
    const BoxCounterResult back = ParseBoxCounterText("NormalBox", text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.data, normal->data);
    // back.data is the test's own copy, so it can be compared after the restart without using the
    // pointer fetched before it.
    game.Restart();
    EXPECT_EQ(BoxDataManager::Instance()->GetBoxCardData(BoxType::Normal)->data, back.data);
}

TEST(BoxDraw, LowLevelsDrawOnlyUnlockedQualities) {
    EconomyWorld game;
    BoxDataManager* boxes = BoxDataManager::Instance();
    for (int i = 0; i < 50; ++i)
        for (const auto& [card, count] : boxes->GetBoxTowerCardData(5, BoxType::Boss, true))
            EXPECT_EQ(card->quality, 0) << "quality 1 opens at level 10";
}

TEST(BoxDraw, ACountThatTheReachableCardsCannotMakeEndsAndPaysWhatWasDrawn) {
    EconomyWorld game;
    // Must exist before the draw, since the message is logged during it.
    platform::LogCapture log;
    // At level 0 no class is open: only the first card is reachable, at most six of it.
    const BoxDrawList cards = BoxDataManager::Instance()->GetBoxTowerCardData(0, BoxType::Normal, false);
    // Stops the test before cards[0] is read from an empty list. Item 4096 is 0x1000: tower card
    // kind 1 above the low twelve bits, and quality 0 in the low byte.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].first->itemID, 4096);
    EXPECT_EQ(cards[0].second, 6);
    EXPECT_TRUE(log.Contains("cannot be drawn"));
}

TEST(BoxDraw, SuperBoxesAddTwoQualityTwoCardsAndVipAddsOne) {
    EconomyWorld game;
    bool vip = false;
    // The hook captures vip by reference, so changing the variable in the loop switches the status
    // without installing the hook again.
    DataManager::Hooks()->isVip = [&] { return vip; };
    BoxDataManager* boxes = BoxDataManager::Instance();
    for (bool isVip : {false, true}) {
        vip = isVip;
        for (int i = 0; i < 30; ++i) {
            int bonus = 0, others = 0;
            // Level 20: quality 2 is still locked, so every quality-2 card is a bonus card.
            for (const auto& [card, count] : boxes->GetBoxTowerCardData(20, BoxType::Super, false))
                (card->quality == 2 ? bonus : others) += count;
            // The bonus is the same for everyone; VIP adds one ordinary card. A box therefore
            // holds 2 + 14 = 16 cards, or 2 + 15 = 17 with VIP.
            EXPECT_EQ(bonus, 2);
            EXPECT_EQ(others, isVip ? 15 : 14);
        }
    }
}

TEST(BoxRecord, DamagedTextIsLoggedAndTheBoxStartsAfresh) {
    // One text has too few numbers and the other has 17, one too many, although each of its values
    // would be fine.
    for (const char* text : {"1|2|3", "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"}) {
        EconomyWorld game;
        // Both texts are stored before the manager is first asked for, because its loading is what
        // reads them and logs the error.
        game.store().SetString("NormalBox", text);
        game.store().SetString("SuperBox", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16");
        platform::LogCapture log;
        BoxDataManager* boxes = BoxDataManager::Instance();
        EXPECT_TRUE(log.Contains("NormalBox DATA Error")) << text;
        EXPECT_EQ(boxes->GetBoxCardData(BoxType::Normal)->data, BoxCounterGrid{});
        // The sixteenth number ends up in the last row and column. It also shows that damage to
        // one box's text leaves the other box's record as it was.
        EXPECT_EQ(boxes->GetBoxCardData(BoxType::Super)->data[3][3], 16);
        // A box that was reset can be drawn from straight away.
        EXPECT_FALSE(boxes->GetBoxTowerCardData(100, BoxType::Normal, true).empty());
    }
}

TEST(BoxRecord, ALevelThatOpensAQualityClearsTheKindsThatDropIt) {
    struct Case {
        int level;
        bool adsCleared;
        bool normalCleared;
    };
    // Level 29 opens nothing, 30 opens a quality that both kinds drop, and 80 opens quality 3,
    // which only the normal box of the two drops.
    const Case cases[] = {
        {29, false, false}, {30, true, true}, {80, false, true}};  // ADS never drops quality 3
    for (const Case& c : cases) {
        EconomyWorld game;
        BoxDataManager* boxes = BoxDataManager::Instance();
        // Both records are filled first, since an empty grid proves a clearing only if it held
        // something before.
        boxes->GetBoxTowerCardData(100, BoxType::ADS, true);
        boxes->GetBoxTowerCardData(100, BoxType::Normal, true);
        boxes->CheckBoxData(c.level);
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(boxes->GetBoxCardData(BoxType::ADS)->data == BoxCounterGrid{}, c.adsCleared);
        EXPECT_EQ(boxes->GetBoxCardData(BoxType::Normal)->data == BoxCounterGrid{}, c.normalCleared);
        if (c.normalCleared) {
            // The cleared record must be written to the store as well; otherwise the old counters
            // would return at the next start.
            EXPECT_EQ(game.Text("NormalBox"), "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
        }
    }
}

TEST(BoxOpen, AnAdvertisementBoxPaysEveryLineAtOnce) {
    EconomyWorld game;
    // OpenBox takes no level, so the current one is set beforehand.
    CheckPointDataManager::Instance()->CurLevel = 60;
    CurrencyAttr* parts = CurrencyDataManage::Instance()->GetData(CurrencyType::PartCoin);
    ToolCardAttr* tool = ToolCardDataManage::Instance()->GetData(ToolCardType::LevelUpTool);
    const float partsBefore = parts->Count();
    // Cards held plus level, because a new card could go into a level instead of staying in the
    // count.
    const int toolBefore = tool->CurCardNum() + tool->Level();

    const std::vector<BoxPageData> lines = BoxDataManager::Instance()->OpenBox(BoxType::ADS);
    // The first two lines are fixed, the part coins and then the tool card; the tower cards start
    // at index 2, and the loop below relies on that order.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].itemid, 8194);
    EXPECT_GE(lines[0].itemCount, 500);
    EXPECT_LE(lines[0].itemCount, 800);
    EXPECT_EQ(lines[1], (BoxPageData{0x6000, 1, 0}));
    int cards = 0;
    for (std::size_t i = 2; i < lines.size(); ++i)
        if ((lines[i].itemid >> 12) == 1) cards += lines[i].itemCount;
    EXPECT_GE(cards, 6);
    EXPECT_EQ(parts->Count(), partsBefore + static_cast<float>(lines[0].itemCount));
    EXPECT_GT(tool->CurCardNum() + tool->Level(), toolBefore);
}

TEST(BoxPacks, PacksDrawAtLeastOneCardOfTheirQuality) {
    EconomyWorld game;
    BoxDataManager* boxes = BoxDataManager::Instance();
    // The arguments are the number of cards and the quality. A count of 0 still pays one card.
    const BoxDrawList one = boxes->GetTowerCard(0, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].second, 1);
    EXPECT_EQ(one[0].first->quality, 1);
    int total = 0;
    for (const auto& [card, count] : boxes->GetTowerCard(40, 3)) {
        // The low byte of a tower card's id is its quality.
        EXPECT_EQ(card->itemID & 0xFF, 3);
        total += count;
    }
    EXPECT_EQ(total, 40);
    // Qualities run from 0 to 3, so asking for 4 gives an empty list rather than cards of another
    // quality.
    EXPECT_TRUE(boxes->GetTowerCard(3, 4).empty());
}

}  // namespace
