// The battle scenes as the game builds them keep the board plan the battle relies on: eight
// bench and ten battle platforms, ground paths 0 and 1 and air path 2, platforms beside the paths
// and clear of them and of the interface, paths in view, and every path about as long inside the
// towers' reach as the first chapter's (the figures of tools/balance/balance.toml [paths]).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "battle/board/Platform.h"
#include "battle/board/ScenePlatforms.h"
#include "battle/flow/FightingManager.h"
#include "battle/waves/Path.h"
#include "battle/waves/PathPoint.h"
#include "battle/waves/ScenePaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "tests/support/GameTestWorld.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// Loads each battle scene into a plain Layout record and runs geometric checks on that copy.
// Scene() fills the record after a real scene load and one world step, and a static cache hands
// the same record to every test that asks, so the tests do not depend on their order. Free
// functions measure the copied points: LegInside and Exposure give time in reach, while ChessToLeg
// and DistToLeg give distances through Nearest. InterfaceRects and PathsFigure read the page
// template and the reference figures. SetUpTestSuite must run before the first Scene() call,
// because it registers the components the scenes are built from.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRange = 3.5;      // tower range the exposure is measured with
// Relative, used as |e / want - 1|: against a reference of 20 s a path may measure from 18 to 22
// s.
constexpr double kBand = 0.10;      // how far a scene may stray from the reference
constexpr double kPlatform = 1.25;  // platform side
constexpr double kPathWidth = 1.0;  // path tile side
constexpr double kBeside = 2.7;     // farthest a battle platform may stand from a ground path
// Interface rectangles are computed in this space and compared directly with the camera's screen
// points, so both have to use the same size and the same lower left origin.
constexpr double kCanvasW = 720, kCanvasH = 1280;

struct P2 {
    double x = 0, z = 0;
};

struct WalkPoint {
    P2 at;
    double y = 0;
    // Belongs to the leg that starts at this point; on the last point of a path it has no effect.
    bool link = true;
};

// Length of the leg a-b inside at least one circle, exactly: the union of the chords.
double LegInside(P2 a, P2 b, const std::vector<P2>& centres, double r) {
    // A point of the leg is a + t(b - a) with t from 0 to 1. Putting it into the circle's equation
    // gives qa t² + qb t + qc = 0, whose two roots are where the line enters and leaves the
    // circle.
    const double vx = b.x - a.x, vz = b.z - a.z;
    const double qa = vx * vx + vz * vz;
    // A leg of no length would divide by zero below.
    if (qa == 0) return 0;
    std::vector<std::pair<double, double>> spans;
    for (const P2& c : centres) {
        const double fx = a.x - c.x, fz = a.z - c.z;
        const double qb = 2 * (fx * vx + fz * vz);
        const double qc = fx * fx + fz * fz - r * r;
        const double disc = qb * qb - 4 * qa * qc;
        // The line misses this circle or only touches it, so there is no chord.
        if (disc <= 0) continue;
        const double s = std::sqrt(disc);
        // Clipping to 0..1 keeps the part on the leg itself. For the leg (-10, 0) to (10, 0) and a
        // circle of 3.5 at the origin, qa is 400, qb -400 and s 140, so t runs from 0.325 to
        // 0.675: 0.35 of 20, or 7. A circle wholly before or after the leg ends with t1 below t0
        // and is dropped.
        const double t0 = std::max(0.0, (-qb - s) / (2 * qa)), t1 = std::min(1.0, (-qb + s) / (2 * qa));
        if (t1 > t0) spans.emplace_back(t0, t1);
    }
    // The sweep below needs the spans ordered by their start; otherwise a later span could begin
    // before the part already counted.
    std::sort(spans.begin(), spans.end());
    double total = 0, end = 0;
    for (auto [t0, t1] : spans) {
        // Everything up to end is counted already, so a span adds only what reaches beyond it.
        // Spans 0.325..0.675 and 0.375..0.725 give 0.35 + 0.05 = 0.40, not 0.70.
        t0 = std::max(t0, end);
        if (t1 > t0) {
            total += t1 - t0;
            end = t1;
        }
    }
    return total * std::sqrt(qa);
}

// Seconds at speed 1 in some platform's reach; the legs after a gap point are walked hidden.
double Exposure(const std::vector<WalkPoint>& path, const std::vector<P2>& centres) {
    double total = 0;
    // Written as i + 1 < size() because size() - 1 would wrap around on an empty path. A path of
    // no points or one point has no leg and measures 0.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (path[i].link) total += LegInside(path[i].at, path[i + 1].at, centres, kRange);
    return total;
}

// Chessboard distance from p to the leg a-b: the measure of square tiles on axis-aligned legs.
double ChessToLeg(P2 p, P2 a, P2 b) {
    // Each term is how far p lies outside the leg's extent on that axis, or 0 when it is within.
    // For p (2, 3) and the leg (0, 0) to (5, 0), dx is 0 and dz is 3, so the result is 3. For a
    // slanted leg this is the distance to its bounding box, which is never more than the distance
    // to the leg.
    const double dx = std::max({std::min(a.x, b.x) - p.x, 0.0, p.x - std::max(a.x, b.x)});
    const double dz = std::max({std::min(a.z, b.z) - p.z, 0.0, p.z - std::max(a.z, b.z)});
    return std::max(dx, dz);
}

double DistToLeg(P2 p, P2 a, P2 b) {
    const double vx = b.x - a.x, vz = b.z - a.z;
    const double l = vx * vx + vz * vz;
    // Projects p onto the line and clamps to the leg's ends, so a point past an end is measured to
    // that end. A leg of no length counts as its single point.
    const double t = l == 0 ? 0 : std::clamp(((p.x - a.x) * vx + (p.z - a.z) * vz) / l, 0.0, 1.0);
    return std::hypot(p.x - (a.x + vx * t), p.z - (a.z + vz * t));
}

// Smallest value of the given measure over the legs of a path. Hidden legs count too, since link
// is not looked at. Without any leg the result stays at 1e9.
template <class F>
double Nearest(P2 p, const std::vector<WalkPoint>& path, F measure) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        best = std::min(best, measure(p, path[i].at, path[i + 1].at));
    return best;
}

struct Rect {
    std::string name;
    double x0, y0, x1, y1;  // screen, origin lower left
    // Strict on all four sides: a point exactly on an edge is outside, so a platform corner may
    // touch a button.
    [[nodiscard]] bool Contains(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

// What the main page lays over the battle: its bars and its buttons, read from its template.
std::vector<Rect> InterfaceRects(std::string* error) {
    std::ifstream in(fs::path(MD_DATA_DIR) / "UI/UIPage/MainPage.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<platform::Json> page = platform::ParseJson(text.str(), error);
    if (!page) return {};
    std::vector<Rect> rects;
    const auto add = [&](const platform::Json& node) {
        const std::string name = node.value("name", "");
        const bool bar = name == "TopBar" || name == "LevelBar" || name == "WavePreview" || name == "Bottom";
        // The length test leaves out a node called just Btn.
        const bool button = name.size() > 3 && name.ends_with("Btn");
        if (!bar && !button) return;
        for (const platform::Json& c : node.value("components", platform::Json::array())) {
            if (c.value("type", "") != "RectTransform" || !c.contains("sizeDelta")) continue;
            // The arithmetic below places a rectangle from the canvas centre. A node with its own
            // anchors would land in the wrong place without notice, so it is reported through
            // error and the view test stops on it.
            if (c.contains("anchorMin") || c.contains("anchorMax")) {
                *error = name + " is anchored off the centre; the check reads centred rectangles only";
                return;
            }
            const double w = c["sizeDelta"][0].get<double>(), h = c["sizeDelta"][1].get<double>();
            if (w < 4 || h < 4) return;  // a placeholder, not drawn
            const platform::Json pos = c.value("anchoredPosition", platform::Json::array({0, 0}));
            // Offsets count from the canvas centre: a 720 by 80 bar at (0, 600) has its centre at
            // (360, 1240) and covers y 1200 to 1280.
            const double cx = kCanvasW / 2 + pos[0].get<double>(), cy = kCanvasH / 2 + pos[1].get<double>();
            rects.push_back({name, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
        }
    };
    // Reaches direct children of the page, and grandchildren only below a stretched child. A bar
    // or button nested deeper, or inside a group that is not stretched, does not get into the
    // list.
    for (const platform::Json& child : (*page).value("children", platform::Json::array())) {
        add(child);
        // Button groups stretch over the page, so their buttons are placed from its centre too.
        for (const platform::Json& c : child.value("components", platform::Json::array()))
            if (c.value("type", "") == "RectTransform" && c.value("stretch", false))
                for (const platform::Json& grandchild : child.value("children", platform::Json::array()))
                    add(grandchild);
    }
    return rects;
}

// tools/balance/balance.toml [paths] `key` = number.
std::optional<double> PathsFigure(const std::string& key) {
    std::ifstream in(fs::path(MD_SOURCE_DIR) / "tools/balance/balance.toml");
    std::string line, section;
    while (std::getline(in, line)) {
        // Cut after the bracket, so a remark behind the section header does not matter. Any other
        // header ends the [paths] section.
        if (line.starts_with("[")) section = line.substr(0, line.find(']') + 1);
        if (section != "[paths]" || !line.starts_with(key)) continue;
        const auto eq = line.find('=');
        // The text before the equals sign, less its trailing spaces, must be exactly as long as
        // the key. Without this a line for ground_exposure_max would be taken for ground_exposure.
        if (eq == std::string::npos || line.substr(0, eq).find_last_not_of(' ') + 1 != key.size()) continue;
        try {
            // stod stops at the first character that cannot belong to the number, so a remark
            // after the value is harmless; text without a number throws and gives nullopt.
            return std::stod(line.substr(eq + 1));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Holds values only, no pointers into the scene, so a record stays usable whatever becomes of the
// scene. The lists kinds, paths and pathScreen run in parallel: entry i of each is path i.
struct Layout {
    bool loaded = false;
    std::vector<std::string> errors;
    std::vector<std::optional<PathType>> kinds;
    std::vector<std::vector<WalkPoint>> paths;
    // Platforms that share an index collapse into one entry, which then shows as a missing index
    // in the board plan test.
    std::map<int, P2> battle;  // by platform index
    std::vector<P2> bench;
    std::vector<int> levelPosID;
    // Any negative value means the scene names no platform; the plan test then takes 16.
    int battlePlatTo = -1;
    std::vector<P2> tiles;  // the path the player sees
    // Screen positions, through the scene's own camera.
    std::vector<std::vector<std::array<double, 2>>> pathScreen;
    // Four corners for a platform, filled only when the scene has a camera.
    std::map<int, std::vector<std::array<double, 2>>> platformCorners;
    bool hasCamera = false;
};

class SceneLayouts : public ::testing::Test {
  protected:
    // Runs once for the whole suite. Building the world is shared by all tests, and the registry
    // has to know the game's components before any scene is loaded.
    static void SetUpTestSuite() {
        game_ = std::make_unique<test_support::GameTestWorld>();
        app::RegisterGameComponents(game_->world->registry());
    }
    // Both members are static, so they are emptied by hand; a repeated run then starts with a new
    // world and loads its scenes again.
    static void TearDownTestSuite() {
        layouts_.clear();
        game_.reset();
    }

    // Every scene file with enemy paths: the chapter, activity and any later battle scenes.
    static std::vector<std::string> BattleSceneNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(MD_DATA_DIR) / "Scenes")) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // A plain text search is enough to pick the files. The quotes are part of the search,
            // so a longer name that merely contains the word does not match.
            if (text.str().find("\"ScenePaths\"") != std::string::npos)
                names.push_back(entry.path().stem().string());
        }
        // Directory order is unspecified; sorting makes scenes load and failures appear in the
        // same order on every machine.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Loads a scene on first request and answers from the cache afterwards. The reference stays
    // valid while other scenes are added, because std::map does not move its elements; it ends
    // when the suite is torn down.
    static const Layout& Scene(const std::string& name) {
        if (auto it = layouts_.find(name); it != layouts_.end()) return it->second;
        engine::World& world = *game_->world;
        Layout out;
        // Has to exist before LoadScene, so that messages written while loading are among the
        // lines read below.
        platform::LogCapture log;
        engine::Scene* scene = world.scenes().LoadScene(name);
        // One frame runs before anything is read, so positions and log lines include what the
        // components do in it.
        world.Step(kFrame);
        for (const std::string& line : log.Lines())
            if (line.find("[ERROR]") != std::string::npos || line.find("[WARNING]") != std::string::npos)
                out.errors.push_back(line);
        // A scene that fails to load is cached as well, with loaded false, and is not tried again
        // by later tests.
        if (scene) {
            out.loaded = true;
            const engine::Camera* camera = world.mainCamera();
            out.hasCamera = camera != nullptr;
            // Uses camera without a check, so callers test it first.
            const auto screen = [&](engine::Vec3 p) -> std::array<double, 2> {
                const engine::Vec3 s = camera->WorldToScreenPoint(p);
                return {s.x, s.y};
            };
            for (engine::GameObject* root : scene->GetRootObjects()) {
                if (root->name() == "PathTiles")
                    for (const engine::Transform* tile : root->transform().children())
                        out.tiles.push_back({tile->position().x, tile->position().z});
                if (ScenePaths* sp = root->GetComponentInChildren<ScenePaths>(true)) {
                    for (Path* p : sp->scenePaths) {
                        // A null path still takes its place in the three parallel lists, as
                        // nullopt and two empty lists. Skipping it would shift the numbers of the
                        // paths behind it.
                        out.kinds.push_back(p ? std::optional<PathType>(p->pathType) : std::nullopt);
                        // This reference and the next hold for one turn of the loop only: the
                        // following emplace_back may move the elements.
                        std::vector<WalkPoint>& walk = out.paths.emplace_back();
                        std::vector<std::array<double, 2>>& shown = out.pathScreen.emplace_back();
                        if (!p) continue;
                        for (const PathPoint* point : p->pathPoints) {
                            const engine::Vec3 at = point->Position();
                            walk.push_back({{at.x, at.z}, at.y, point->linkToNext});
                            if (camera) shown.push_back(screen(at));
                        }
                    }
                }
                if (ScenePlatforms* sp = root->GetComponentInChildren<ScenePlatforms>(true)) {
                    out.levelPosID = sp->levelPosID;
                    out.battlePlatTo = sp->battlePlatTo;
                    // Corners lie 0.625 from the centre on each axis. Each is projected by itself
                    // at height 0, because a square on the board need not be a square on the
                    // screen.
                    const double h = kPlatform / 2;
                    for (Platform* p : sp->platformsBattle) {
                        if (!p) continue;
                        const engine::Vec3 at = p->transform().position();
                        out.battle[p->index] = {at.x, at.z};
                        if (!camera) continue;
                        for (double dx : {-h, h})
                            for (double dz : {-h, h})
                                out.platformCorners[p->index].push_back(screen(
                                    {static_cast<float>(at.x + dx), 0.0f, static_cast<float>(at.z + dz)}));
                    }
                    for (Platform* p : sp->platformsIlde)
                        if (p)
                            out.bench.push_back({p->transform().position().x, p->transform().position().z});
                }
            }
        }
        return layouts_.emplace(name, std::move(out)).first->second;
    }

    // Only battle platforms count for exposure; the bench is left out. Their order has no
    // influence, since LegInside sorts its spans.
    static std::vector<P2> Centres(const Layout& l) {
        std::vector<P2> c;
        for (const auto& [index, p] : l.battle) c.push_back(p);
        return c;
    }

    static std::unique_ptr<test_support::GameTestWorld> game_;
    static std::map<std::string, Layout> layouts_;
};

std::unique_ptr<test_support::GameTestWorld> SceneLayouts::game_;
std::map<std::string, Layout> SceneLayouts::layouts_;

TEST_F(SceneLayouts, EveryBattleSceneKeepsTheBoardPlan) {
    const std::vector<std::string> names = BattleSceneNames();
    ASSERT_FALSE(names.empty()) << "no scene file with enemy paths";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Layout& l = Scene(name);
        ASSERT_TRUE(l.loaded);
        for (const std::string& line : l.errors) ADD_FAILURE() << line;
        // An assert rather than an expectation, because the lines below index 0 to 2. It ends the
        // test, so scenes later in the list are not looked at until this one is right.
        ASSERT_EQ(l.kinds.size(), 3u) << "paths 0 and 1 on the ground, 2 in the air";
        EXPECT_EQ(l.kinds[0], PathType::Surficial);
        EXPECT_EQ(l.kinds[1], PathType::Surficial);
        EXPECT_EQ(l.kinds[2], PathType::Aerial);
        EXPECT_EQ(l.bench.size(), 8u);
        std::set<int> indices;
        for (const auto& [index, p] : l.battle) indices.insert(index);
        EXPECT_EQ(indices, (std::set<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
        EXPECT_EQ(std::set<int>(l.levelPosID.begin(), l.levelPosID.end()), indices)
            << "every battle platform opens once";
        // The lesson that moves a tower into the battle needs its platform open from the start.
        const int lesson = l.battlePlatTo < 0 ? 16 : l.battlePlatTo;
        // The first kOpenBattlePlatforms entries of levelPosID are the ones open at the start. The
        // min keeps the iterator inside a list shorter than that.
        const auto open =
            l.levelPosID.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                       FightingManager::kOpenBattlePlatforms, l.levelPosID.size()));
        EXPECT_NE(std::find(l.levelPosID.begin(), open, lesson), open)
            << "the battle lesson's platform " << lesson << " is locked at the start";
        for (const auto& path : l.paths) EXPECT_GE(path.size(), 2u);
    }
}

TEST_F(SceneLayouts, PlatformsStandBesideThePathsAndClearOfThemAndOfEachOther) {
    // Half a platform plus half a path tile: (1.25 + 1) / 2 = 1.125. At exactly this distance the
    // two squares share an edge, which is allowed.
    const double clear = (kPlatform + kPathWidth) / 2;
    for (const std::string& name : BattleSceneNames()) {
        SCOPED_TRACE(name);
        const Layout& l = Scene(name);
        if (l.paths.size() < 2) continue;  // reported by the plan test
        std::vector<std::pair<std::string, P2>> all;
        for (const auto& [index, p] : l.battle)
            all.emplace_back("battle platform " + std::to_string(index), p);
        for (std::size_t i = 0; i < l.bench.size(); ++i)
            all.emplace_back("bench platform " + std::to_string(i), l.bench[i]);
        for (const auto& [what, p] : all) {
            // Only the two ground paths are tested; a platform may stand under the air path.
            for (int g = 0; g < 2; ++g)
                EXPECT_GE(Nearest(p, l.paths[g], ChessToLeg), clear)
                    << what << " at (" << p.x << ", " << p.z << ") lies on path " << g;
        }
        for (const auto& [index, p] : l.battle) {
            // Being near one of the two ground paths is enough. This is the straight-line distance
            // from the platform's centre, unlike the chessboard measure above.
            const double d = std::min(Nearest(p, l.paths[0], DistToLeg), Nearest(p, l.paths[1], DistToLeg));
            EXPECT_LE(d, kBeside) << "battle platform " << index << " stands " << d
                                  << " from the ground paths";
        }
        // Two upright squares overlap only when their centres are closer than one side on both
        // axes. Centres at (0, 0) and (1.25, 0.3) pass, because the x distance alone separates
        // them.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_GE(std::max(std::fabs(all[i].second.x - all[j].second.x),
                                   std::fabs(all[i].second.z - all[j].second.z)),
                          kPlatform)
                    << all[i].first << " overlaps " << all[j].first;
    }
}

// Enemies walk where the path is drawn: every stretch of a ground path lies on a tile.
TEST_F(SceneLayouts, GroundPathsWalkOnTheirTiles) {
    // Half a tile plus a small tolerance for rounding and slightly misplaced tiles, 0.55 in all.
    const double half = kPathWidth / 2 + 0.05;
    for (const std::string& name : BattleSceneNames()) {
        SCOPED_TRACE(name);
        const Layout& l = Scene(name);
        ASSERT_FALSE(l.tiles.empty()) << "no PathTiles";
        for (std::size_t g = 0; g < 2 && g < l.paths.size(); ++g) {
            const std::vector<WalkPoint>& path = l.paths[g];
            int bare = 0;
            P2 first;
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                const P2 a = path[i].at, b = path[i + 1].at;
                // Samples about every 0.25, with the count rounded down: a leg of 0.6 gets 2 steps
                // of 0.3. At least one step is taken, so t never divides by zero. Legs behind a
                // gap point are sampled as well and need tiles too.
                const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.z - a.z) / 0.25));
                for (int k = 0; k <= steps; ++k) {
                    const double t = static_cast<double>(k) / steps;
                    const P2 p{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
                    const bool onTile = std::any_of(l.tiles.begin(), l.tiles.end(), [&](const P2& c) {
                        return std::max(std::fabs(c.x - p.x), std::fabs(c.z - p.z)) <= half;
                    });
                    // The counter rises only for samples off the tiles, and first keeps the
                    // earliest of them for the message.
                    if (!onTile && bare++ == 0) first = p;
                }
            }
            EXPECT_EQ(bare, 0) << "path " << g << " runs off its tiles, first at (" << first.x << ", "
                               << first.z << ")";
        }
    }
}

TEST_F(SceneLayouts, PathsAreInViewAndPlatformsClearOfTheInterface) {
    std::string error;
    const std::vector<Rect> ui = InterfaceRects(&error);
    ASSERT_TRUE(error.empty()) << error;
    const auto top = std::find_if(ui.begin(), ui.end(), [](const Rect& r) { return r.name == "TopBar"; });
    const auto bottom = std::find_if(ui.begin(), ui.end(), [](const Rect& r) { return r.name == "Bottom"; });
    // Both iterators must be valid before the loops below read bottom->y1.
    ASSERT_NE(top, ui.end());
    ASSERT_NE(bottom, ui.end());
    // The lowest edge of the bars across the top of the screen.
    double topStrip = kCanvasH;
    // Counts rectangles at least 719 wide whose upper edge is in the upper half. Narrower ones do
    // not lower the strip; platforms are tested against them one by one further down.
    for (const Rect& r : ui)
        if (r.x1 - r.x0 >= kCanvasW - 1 && r.y1 > kCanvasH / 2) topStrip = std::min(topStrip, r.y0);
    for (const std::string& name : BattleSceneNames()) {
        SCOPED_TRACE(name);
        const Layout& l = Scene(name);
        ASSERT_TRUE(l.hasCamera);
        for (std::size_t i = 0; i < l.pathScreen.size(); ++i) {
            const auto& shown = l.pathScreen[i];
            if (shown.empty()) continue;
            EXPECT_LT(shown.front()[1], topStrip) << "path " << i << " starts under the top bar";
            // Later points may pass behind the top bar, up to the canvas edge; only the first
            // point has to be below it. The bottom bar is barred to all points.
            for (const auto& s : shown)
                EXPECT_TRUE(s[0] >= 0 && s[0] <= kCanvasW && s[1] >= bottom->y1 && s[1] <= kCanvasH)
                    << "path " << i << " leaves the view at screen (" << s[0] << ", " << s[1] << ")";
        }
        for (const auto& [index, corners] : l.platformCorners)
            for (const auto& c : corners) {
                EXPECT_TRUE(c[0] >= 0 && c[0] <= kCanvasW && c[1] > bottom->y1 && c[1] < topStrip)
                    << "battle platform " << index << " is cut by the screen edge or a bar";
                for (const Rect& r : ui)
                    EXPECT_FALSE(r.Contains(c[0], c[1]))
                        << "battle platform " << index << " is under " << r.name;
            }
    }
}

TEST_F(SceneLayouts, EveryPathIsAboutAsExposedAsTheFirstChapters) {
    const std::optional<double> ground = PathsFigure("ground_exposure");
    const std::optional<double> air = PathsFigure("air_exposure");
    ASSERT_TRUE(ground && air) << "tools/balance/balance.toml [paths] needs ground_exposure and air_exposure";
    // The air path is as exposed as the ground: the flying bosses are no longer a wall.
    EXPECT_NEAR(*air / *ground, 1.0, kBand);
    // Collected first and reported together at the end, so one run lists every path that needs
    // work, with its measured and wanted seconds.
    std::vector<std::string> faults;
    for (const std::string& name : BattleSceneNames()) {
        const Layout& l = Scene(name);
        const std::vector<P2> centres = Centres(l);
        for (std::size_t i = 0; i < l.paths.size() && i < l.kinds.size(); ++i) {
            const double want = l.kinds[i] == PathType::Aerial ? *air : *ground;
            const double e = Exposure(l.paths[i], centres);
            // Works on the ratio, so ground and air are held to the same share of their own
            // reference. With 20 wanted, 22.5 gives 0.125 and is a fault, while 21.5 gives 0.075
            // and passes.
            if (std::fabs(e / want - 1) > kBand)
                faults.push_back(name + " path " + std::to_string(i) + ": " + std::to_string(e) +
                                 " s against " + std::to_string(want));
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The measure itself, on legs whose answer is plain.
TEST(SceneExposure, CountsChordsOnceAndSkipsHiddenLegs) {
    const std::vector<P2> one{{0, 0}};
    const std::vector<P2> overlapping{{0, 0}, {1, 0}};
    struct Case {
        const char* what;
        std::vector<WalkPoint> path;
        const std::vector<P2>* centres;
        double want;
    };
    // The last case adds up in two parts: 3.5 from the circle's edge to its centre, nothing on the
    // hidden leg from z 0 to 1, then 2.5 from z 1 to the edge at 3.5, so 6 in all.
    const Case cases[] = {
        {"through the middle", {{{-10, 0}}, {{10, 0}}}, &one, 2 * kRange},
        {"ends inside", {{{-10, 0}}, {{0, 0}}}, &one, kRange},
        {"misses", {{{-10, 5}}, {{10, 5}}}, &one, 0},
        {"two circles overlap: their union", {{{-10, 0}}, {{10, 0}}}, &overlapping, 2 * kRange + 1},
        {"a gap hides the leg after it", {{{-10, 0}, 0, false}, {{10, 0}}, {{10, 10}}}, &one, 0},
        {"walks on after the gap", {{{-10, 0}}, {{0, 0}, 0, false}, {{0, 1}}, {{0, 20}}}, &one, kRange + 2.5},
    };
    for (const Case& c : cases) EXPECT_NEAR(Exposure(c.path, *c.centres), c.want, 1e-9) << c.what;
}

// Each configured chapter plays on paths of its own.
TEST_F(SceneLayouts, EveryConfiguredChapterHasItsOwnLayout) {
    ConfigMgr* cfg = ConfigMgr::Instance();
    ASSERT_NE(cfg, nullptr);
    std::map<std::string, std::string> seen;  // layout key -> scene
    std::set<std::string> scenes;
    // The set drops repeated names, so a size below the number of chapters means that two of them
    // share a scene.
    for (const CheckPointData& c : cfg->checkPoints.mDataList) scenes.insert(c.sceneStr);
    EXPECT_EQ(scenes.size(), cfg->checkPoints.mDataList.size()) << "two chapters share a scene";
    for (const std::string& name : scenes) {
        const Layout& l = Scene(name);
        ASSERT_TRUE(l.loaded) << name;
        // Positions are rounded to tenths, so 3.0 and 3.04 both become 30 and layouts that differ
        // by such a trifle count as the same.
        std::ostringstream key;
        for (const auto& path : l.paths)
            for (const WalkPoint& p : path)
                key << std::lround(p.at.x * 10) << ',' << std::lround(p.at.z * 10) << ';';
        for (const auto& [index, p] : l.battle)
            key << std::lround(p.x * 10) << ',' << std::lround(p.z * 10) << ';';
        // emplace leaves an existing entry alone, so on a repeated key it->second names the scene
        // that had the layout first.
        const auto [it, fresh] = seen.emplace(key.str(), name);
        EXPECT_TRUE(fresh) << name << " has the same layout as " << it->second;
    }
}

}  // namespace
