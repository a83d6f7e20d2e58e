// The frame's draw list: commands with their texts, image fills and points kept beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Backend.h"
#include "engine/render/PointList.h"
#include "platform/Log.h"
#include "tests/engine/core_fixture.h"

namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::Vec2;

// Submits its commands far to near so the frame's sort has to move every one; each side
// entry carries its command's order so a mismatch after the sort shows.
class Drawer : public engine::Component {
  public:
    bool IsDrawable() const override { return true; }
    void Draw(DrawList& list) override {
        for (int i = count; i > 0; --i) {
            DrawCommand cmd;
            cmd.order = static_cast<float>(i);
            const float f = static_cast<float>(i);
            switch (i % 4) {
                case 0:
                    list.AddText(cmd, prefix + std::to_string(i), {.fontSize = i});
                    break;
                case 1:
                    cmd.kind = DrawKind::Quad;
                    list.AddPoints(cmd, engine::PointList{{f, 0}, {f, 1}, {f, 2}, {f, 3}});
                    break;
                case 2:
                    list.AddFilled(cmd, {.kind = engine::FillKind::Vertical, .amount = f / 100});
                    break;
                default:
                    cmd.kind = DrawKind::Strip;
                    list.AddPoints(cmd, std::vector<Vec2>(static_cast<std::size_t>(i), Vec2{f, f}));
                    break;
            }
        }
    }
    int count = 0;
    std::string prefix;
};

void ExpectSideEntriesMatchOrders(const DrawList& list, const std::string& prefix) {
    float last = 0;
    for (const DrawCommand& c : list.Commands()) {
        EXPECT_GT(c.order, last) << "sorted by order";
        last = c.order;
        const int i = static_cast<int>(c.order);
        const float f = c.order;
        SCOPED_TRACE(testing::Message() << "command of order " << i);
        switch (c.kind) {
            case DrawKind::Text:
                EXPECT_EQ(list.TextOf(c).text, prefix + std::to_string(i));
                EXPECT_EQ(list.TextOf(c).fontSize, i);
                break;
            case DrawKind::Quad:
                ASSERT_EQ(list.PointsOf(c).size(), 4u);
                for (std::size_t k = 0; k < 4; ++k)
                    EXPECT_EQ(list.PointsOf(c)[k], (Vec2{f, static_cast<float>(k)}));
                break;
            case DrawKind::Sprite:
                EXPECT_EQ(list.FillOf(c).kind, engine::FillKind::Vertical);
                EXPECT_FLOAT_EQ(list.FillOf(c).amount, f / 100);
                break;
            case DrawKind::Strip:
                ASSERT_EQ(list.PointsOf(c).size(), static_cast<std::size_t>(i));
                for (Vec2 p : list.PointsOf(c)) EXPECT_EQ(p, (Vec2{f, f}));
                break;
            default:
                ADD_FAILURE() << "unexpected kind";
                break;
        }
    }
}

TEST(DrawList, SideEntriesFollowTheirCommandsThroughTheSortAcrossFrames) {
    core_test::CoreWorld w;
    auto& drawer = w.world->CreateObject("D").AddComponent<Drawer>();
    drawer.count = 40;
    drawer.prefix = "a long label that does not fit in place ";
    w.Step();
    ASSERT_EQ(w.world->lastDrawList().Commands().size(), 40u);
    ExpectSideEntriesMatchOrders(w.world->lastDrawList(), drawer.prefix);

    // A smaller frame reuses last frame's entries: nothing of the longer texts may show through.
    drawer.count = 9;
    drawer.prefix = "b";
    w.Step();
    ASSERT_EQ(w.world->lastDrawList().Commands().size(), 9u);
    ExpectSideEntriesMatchOrders(w.world->lastDrawList(), drawer.prefix);
}

// Submits commands with the given group and order, tagged by their place in the submission.
class KeyedDrawer : public engine::Component {
  public:
    bool IsDrawable() const override { return true; }
    void Draw(DrawList& list) override {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            DrawCommand cmd;
            cmd.group = keys[i].first;
            cmd.order = keys[i].second;
            cmd.rect.x = static_cast<float>(i);
            list.Add(cmd);
        }
    }
    std::vector<std::pair<int, float>> keys;
};

// The frame's sort puts groups first, then orders (negative ones and -0 included), and keeps
// the submission order among equals: the same as a stable sort of the keys.
TEST(DrawList, TheFrameSortIsAStableSortByGroupThenOrder) {
    core_test::CoreWorld w;
    auto& drawer = w.world->CreateObject("D").AddComponent<KeyedDrawer>();
    std::mt19937 rng(3);
    const int groups[] = {-2, 0, 0, 0, 1, 5, 70000};
    const float orders[] = {-1e6f, -3.5f, -0.0f, 0.0f, 0.25f, 0.25f, 2.0f, 1e9f};
    for (const std::size_t n : {std::size_t{2}, std::size_t{300}, std::size_t{3000}}) {
        drawer.keys.clear();
        for (std::size_t i = 0; i < n; ++i)
            drawer.keys.emplace_back(groups[rng() % std::size(groups)], orders[rng() % std::size(orders)]);
        std::vector<std::size_t> want(n);
        for (std::size_t i = 0; i < n; ++i) want[i] = i;
        std::stable_sort(want.begin(), want.end(), [&](std::size_t a, std::size_t b) {
            const auto& ka = drawer.keys[a];
            const auto& kb = drawer.keys[b];
            return ka.first != kb.first ? ka.first < kb.first : ka.second < kb.second;
        });
        w.Step();
        const auto& cmds = w.world->lastDrawList().Commands();
        ASSERT_EQ(cmds.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(static_cast<std::size_t>(cmds[i].rect.x), want[i]) << "place " << i << " of " << n;
    }
}

TEST(DrawList, CommandsWithoutTheirOwnEntriesReadEmpty) {
    DrawList a;
    DrawCommand text;
    const DrawCommand& inA = a.AddText(text, "gold", {});
    ASSERT_EQ(a.TextOf(inA).text, "gold");

    // Copied into another list plainly, a command does not reach that list's entries.
    DrawList b;
    b.AddText(text, "other", {});
    const DrawCommand& copied = b.Add(inA);
    EXPECT_TRUE(b.TextOf(copied).text.empty());
    EXPECT_EQ(b.TextOf(copied).fontSize, 0);

    // After Clear, a kept copy of an old command finds nothing.
    const DrawCommand old = a.Commands()[0];
    a.Clear();
    EXPECT_TRUE(a.TextOf(old).text.empty());

    // Points on a kind that draws none are refused with a logged error.
    platform::LogCapture log;
    DrawCommand rect;
    rect.kind = DrawKind::Rect;
    const DrawCommand& r = a.AddPoints(rect, engine::PointList{{0, 0}, {1, 1}});
    EXPECT_TRUE(a.PointsOf(r).empty());
    EXPECT_TRUE(log.Contains("points"));
    EXPECT_EQ(a.FillOf(r).kind, engine::FillKind::None);
}

}  // namespace
