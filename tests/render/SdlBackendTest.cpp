/*
 * Runs the SDL backend in an off-screen, software-rendered window and checks it by pixels, events
 * and voices. A drawing test fills a DrawList and passes it to Shoot, which presents it, saves a
 * PNG and loads that back; At and WindowAt then read single pixels. Event tests push raw SDL
 * events and look at what PollEvents makes of them. The window fitting and radial fill tests at
 * the edges of the subject call plain functions and need no window. Canvas coordinates have y up,
 * while window pixels count down from the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "render/sdl/SdlBackend.h"
#include "render/sdl/SdlPainter.h"
#include "render/sdl/SdlTextures.h"
#include "tests/platform/TempDir.h"
#include "tests/render/WavFixture.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::FillKind;
using engine::PlatformEvent;
using engine::PlatformEventKind;
using engine::Rect;

// Ints and not bytes, so that the differences taken in EXPECT_RGB can go below zero.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Window 400 x 640: the canvas is drawn at half size with 20 px bars left and right.
constexpr int kWindowW = 400;
// The canvas is 720 x 1280. The height sets the scale, 640 / 1280 = 0.5, which makes the picture
// 360 px wide and leaves (400 - 360) / 2 = 20 px on each side. At relies on these numbers, so a
// new window size means changing it too.
constexpr int kWindowH = 640;

// Holds the data directory, the backend and the latest screenshot for one test. SetUp opens the
// backend without audio; a test that needs sound calls Open(true) to replace it.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "Art");
        Open(false);
    }

    void Open(bool audio) {
        // The old backend is destroyed before its successor is created, so the two never hold SDL
        // at the same time.
        backend_.reset();
        // Off-screen and software: no display needed, same pixels everywhere.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Both variables have to be set before Create, since SDL reads them when it starts its
        // video and audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        render::SdlOptions options;
        options.dataDir = dir_.path().string();
        options.windowWidth = kWindowW;
        options.windowHeight = kWindowH;
        options.hidden = true;
        options.software = true;
        options.audio = audio;
        std::string error;
        backend_ = render::SdlBackend::Create(options, &error);
        // The skip returns from Open only. Coming from SetUp it keeps the test body from running,
        // but a test that calls Open itself goes on and has to check backend_ again.
        if (!backend_) GTEST_SKIP() << "no SDL video driver here: " << error;
    }

    // An 8 x 8 PNG: left half red, right half green (bottom row blue, to tell the v axis).
    void WriteHalvesPng(const std::string& name) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        // Columns 4 to 7 over the full height, painted over the red that fills the whole surface.
        SDL_Rect right{4, 0, 4, 8};
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir_.path() / "Art" / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    // Presents the list, writes the screenshot and reads it back.
    void Shoot(const engine::DrawList& list) {
        backend_->Present(list);
        const std::string png = dir_.File("shot.png");
        // A failed ASSERT here leaves Shoot but not the calling test, which then goes on to read
        // whatever shot_ holds.
        ASSERT_TRUE(backend_->SaveScreenshot(png));
        // With MD_KEEP_SHOTS set to a directory, each shot is also copied there under the test's
        // name. A test that shoots several times overwrites its own file, so the last shot
        // remains.
        if (const char* keep = std::getenv("MD_KEEP_SHOTS"))
            std::filesystem::copy_file(png,
                                       std::string(keep) + "/" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                           ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        // A test may shoot more than once; the earlier surface is released before its pointer is
        // replaced.
        if (shot_) SDL_FreeSurface(shot_);
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr);
        // Converted to a format with the bytes in the order red, green, blue, alpha on any
        // machine, which is how WindowAt reads them.
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // The arithmetic in At holds for this size only.
        ASSERT_EQ(shot_->w, kWindowW);
        ASSERT_EQ(shot_->h, kWindowH);
    }

    // The screenshot's pixel at a canvas point (y up).
    Rgb At(float cx, float cy) const {
        // The 20 px bar is added and the canvas halved, with y turned over: canvas (200, 250)
        // becomes pixel (20 + 100, 640 - 125) = (120, 515). A cy of 0 would give row 640, one past
        // the last, so it is held at 639. Other points outside the window are not caught.
        const int x = static_cast<int>(20 + cx * 0.5f);
        const int y = static_cast<int>(kWindowH - cy * 0.5f);
        return WindowAt(x, std::min(y, kWindowH - 1));
    }
    Rgb WindowAt(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than four bytes times the width.
        const auto* p = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    void TearDown() override {
        // Still null when the test was skipped or took no shot.
        if (shot_) SDL_FreeSurface(shot_);
        backend_.reset();
    }

    static DrawCommand Shape(DrawKind kind, Rect rect, Color color) {
        DrawCommand c;
        c.kind = kind;
        c.rect = rect;
        c.color = color;
        return c;
    }

    platform::test::TempDir dir_;
    std::unique_ptr<render::SdlBackend> backend_;
    SDL_Surface* shot_ = nullptr;
};

// Allows each channel to be off by up to 23, which leaves room for rounding and blending at edges.
// The pixel expression is evaluated once, and its source text is printed on failure. The do-while
// makes the macro a single statement.
#define EXPECT_RGB(px, R, G, B)                                                                          \
    do {                                                                                                 \
        const Rgb p_ = (px);                                                                             \
        EXPECT_TRUE(std::abs(p_.r - (R)) < 24 && std::abs(p_.g - (G)) < 24 && std::abs(p_.b - (B)) < 24) \
            << #px << " is " << p_.r << "," << p_.g << "," << p_.b;                                      \
    } while (0)

TEST_F(SdlBackendTest, ShapesLandWhereTheCanvasSaysWithBarsAndClip) {
    engine::DrawList list;
    // Half blue comes out as about 128, so background and bars, which are black, can be told
    // apart.
    list.clearColor = Color(0, 0, 0.5f);
    list.Add(Shape(DrawKind::Rect, {100, 100, 200, 200}, Color(1, 0, 0)));
    // Outline only: the centre stays clear.
    DrawCommand frame = Shape(DrawKind::Rect, {400, 900, 200, 200}, Color(1, 1, 0));
    frame.outline = true;
    // In canvas units, so the line is 10 px wide on screen. The probe at x = 405 is 5 units inside
    // the left edge and the one at 500 is in the middle, far from any line.
    frame.lineWidth = 20;
    list.Add(frame);
    list.Add(Shape(DrawKind::Circle, {100, 600, 200, 200}, Color(0, 1, 0)));
    // Clipped: only the part inside (400..500, 100..200) shows.
    list.Add(Shape(DrawKind::PushClip, {400, 100, 100, 100}, Color()));
    list.Add(Shape(DrawKind::Rect, {400, 100, 300, 300}, Color(1, 1, 1)));
    list.Add(Shape(DrawKind::PopClip, {}, Color()));
    // Rotated 45 degrees: the rect's corner region falls outside.
    DrawCommand turned = Shape(DrawKind::Rect, {300, 500, 100, 100}, Color(1, 0, 1));
    turned.rotation = 45;
    list.Add(turned);
    // Counter-clockwise: the bar's right end rises.
    DrawCommand bar = Shape(DrawKind::Rect, {500, 500, 200, 20}, Color(0, 1, 1));
    bar.rotation = 30;
    list.Add(bar);
    // A later group draws over an earlier one even when submitted first.
    DrawCommand top = Shape(DrawKind::Rect, {150, 150, 20, 20}, Color(0, 0, 0));
    top.group = 100;
    list.MutableCommands().insert(list.MutableCommands().begin(), top);
    Shoot(list);

    EXPECT_RGB(WindowAt(5, 320), 0, 0, 0);             // left bar
    EXPECT_RGB(WindowAt(kWindowW - 5, 320), 0, 0, 0);  // right bar
    EXPECT_RGB(At(50, 50), 0, 0, 128);                 // clear colour
    EXPECT_RGB(At(200, 250), 255, 0, 0);               // y up: lower part of the canvas
    // The red square's place if y were mirrored; finding the clear colour there rules that out.
    EXPECT_RGB(At(200, 1280 - 250), 0, 0, 128);        // not mirrored
    EXPECT_RGB(At(160, 160), 0, 0, 0);                 // group 100 on top
    EXPECT_RGB(At(405, 1000), 255, 255, 0);            // outline edge
    EXPECT_RGB(At(500, 1000), 0, 0, 128);              // outline centre
    EXPECT_RGB(At(200, 700), 0, 255, 0);               // circle centre
    // 90 units from the centre (200, 700) in both directions is a distance of about 127, outside
    // the radius of 100 but inside the bounding square.
    EXPECT_RGB(At(110, 610), 0, 0, 128);               // circle's bounding corner
    EXPECT_RGB(At(450, 150), 255, 255, 255);           // inside the clip
    // Inside the white rect, which reaches to 700, but outside the clip, which ends at 500.
    EXPECT_RGB(At(600, 300), 0, 0, 128);               // clipped away
    // The turned square is centred on (350, 550) and reaches about 70.7 units up, down and
    // sideways. This probe is 45 above the centre and so inside; the next is 45 up and 45 to the
    // left, 90 in sum, and so outside, though the unturned square would cover it.
    EXPECT_RGB(At(350, 595), 255, 0, 255);             // diamond's top tip region
    EXPECT_RGB(At(305, 595), 0, 0, 128);               // unrotated corner is empty
    // The bar's centre is (600, 510). Going 80 units along it at 30 degrees leads to 80 x 0.866 =
    // 69 across and 80 x 0.5 = 40 up. The probe after it mirrors the height and would be hit if
    // the turn went clockwise.
    EXPECT_RGB(At(600 + 69, 510 + 40), 0, 255, 255);   // turned bar, right end up
    EXPECT_RGB(At(600 + 69, 510 - 40), 0, 0, 128);
}

TEST_F(SdlBackendTest, SpriteUvFlipsAndRepeatsPastTheEdge) {
    WriteHalvesPng("halves.png");
    const int tex = backend_->LoadTexture("Art/halves.png");
    ASSERT_GE(tex, 0);
    EXPECT_EQ(backend_->GetTextureInfo(tex).width, 8);

    struct Case {
        Rect uv;
        Rgb left, right;
    };
    // The sprite spans x 100 to 500, so the probes at 200 and 400 lie a quarter and three quarters
    // across it. With uv x 0.5 and width 1 they read u = 0.75, which is green, and u = 1.25, which
    // wraps to 0.25 and is red. Mirrored, the left probe reads 1 - 0.25 = 0.75, green again.
    const Case cases[] = {
        {{0, 0, 1, 1}, {255, 0, 0}, {0, 255, 0}},
        {{1, 0, -1, 1}, {0, 255, 0}, {255, 0, 0}},    // mirrored
        {{0.5f, 0, 1, 1}, {0, 255, 0}, {255, 0, 0}},  // scrolled half a turn: wraps round
        {{3, 0, 1, 1}, {255, 0, 0}, {0, 255, 0}},     // whole turns change nothing
    };
    for (const Case& c : cases) {
        engine::DrawList list;
        DrawCommand s = Shape(DrawKind::Sprite, {100, 100, 400, 400}, Color::White());
        s.texture = tex;
        s.uv = c.uv;
        list.Add(s);
        Shoot(list);
        SCOPED_TRACE(testing::Message() << "uv x " << c.uv.x << " w " << c.uv.w);
        EXPECT_RGB(At(200, 300), c.left.r, c.left.g, c.left.b);
        EXPECT_RGB(At(400, 300), c.right.r, c.right.g, c.right.b);
    }
    // Off the pixel grid, edges snap to whole pixels; the draw must not be refused for it.
    engine::DrawList list;
    // The left edge falls at 20 + 50.3 = 70.3 px and the right one at 270.8 px, so neither is on a
    // whole pixel.
    DrawCommand s = Shape(DrawKind::Sprite, {100.6f, 99.1f, 401.0f, 401.9f}, Color::White());
    s.texture = tex;
    list.Add(s);
    Shoot(list);
    EXPECT_RGB(At(200, 300), 255, 0, 0);
    EXPECT_RGB(At(400, 300), 0, 255, 0);
}

TEST_F(SdlBackendTest, ImageFillsCoverTheirShare) {
    engine::DrawList list;
    // Half of the 400 units covers x 100 to 300, so the probe at 150 is filled and the one at 450
    // is not.
    list.AddFilled(Shape(DrawKind::Sprite, {100, 100, 400, 100}, Color(1, 1, 1)),
                   {.kind = FillKind::Horizontal, .amount = 0.5f});
    // A quarter of the 400 units, counted from the top edge at 700, covers y 600 to 700: the probe
    // at 650 is filled and the one at 400 is not.
    list.AddFilled(Shape(DrawKind::Sprite, {100, 300, 100, 400}, Color(1, 1, 1)),
                   {.kind = FillKind::Vertical, .amount = 0.25f, .origin = 1});  // from the top
    // A quarter clockwise from the bottom covers the lower-left quadrant only.
    list.AddFilled(Shape(DrawKind::Sprite, {300, 800, 300, 300}, Color(1, 1, 1)),
                   {.kind = FillKind::Radial360, .amount = 0.25f});
    Shoot(list);

    EXPECT_RGB(At(150, 150), 255, 255, 255);
    // No clear colour is set on this list, so places the fill leaves open show the list's default,
    // close to (25, 25, 31).
    EXPECT_RGB(At(450, 150), 25, 25, 31);
    EXPECT_RGB(At(150, 650), 255, 255, 255);
    EXPECT_RGB(At(150, 400), 25, 25, 31);
    EXPECT_RGB(At(350, 850), 255, 255, 255);  // lower left
    EXPECT_RGB(At(550, 1050), 25, 25, 31);    // upper right
    EXPECT_RGB(At(550, 850), 25, 25, 31);     // lower right
    EXPECT_RGB(At(350, 1050), 25, 25, 31);    // upper left
}

TEST_F(SdlBackendTest, TextIsMeasuredAndDrawnWithChineseGlyphs) {
    const engine::Vec2 latin = backend_->MeasureText("Merge", 40, false);
    const engine::Vec2 chinese = backend_->MeasureText("合成塔防", 40, false);
    EXPECT_GT(latin.x, 40 * 2);
    EXPECT_NEAR(chinese.x, 4 * 40, 12);  // ideographs are one em wide
    EXPECT_GT(chinese.y, 40);
    // Bold text must measure wider than the same text in the normal weight, so the flag has to
    // reach the measuring as well as the drawing.
    EXPECT_GT(backend_->MeasureText("Merge", 40, true).x, latin.x);

    engine::DrawList list;
    list.clearColor = Color::Black();
    list.AddText(Shape(DrawKind::Text, {0, 600, 720, 200}, Color(1, 1, 1)), "合成塔防", {.fontSize = 80});
    Shoot(list);
    // Four ideographs of 40 px, centred: lit strokes spread over about 160 px of the middle.
    int lit = 0, left = kWindowW, right = 0;
    for (int y = 300 - 40; y < 300 + 40; ++y)
        for (int x = 20; x < 380; ++x) {
            // White text on black: a red value above 128 counts as lit, which leaves out the faint
            // rims of the strokes. The bounds start crossed over, with left at the window's width
            // and right at 0, so the first lit pixel sets both.
            if (WindowAt(x, kWindowH - y).r <= 128) continue;
            ++lit;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(lit, 250);
    // Font size 80 is 40 px here, so four ideographs make 4 x 40 = 160 px; the 16 px allowance
    // covers the empty margins within the outer glyphs.
    EXPECT_NEAR(right - left, 160, 16);
    EXPECT_NEAR((left + right) / 2, kWindowW / 2, 6);
}

TEST_F(SdlBackendTest, TextWrapsInsideItsBox) {
    // At 400 x 640 the canvas is half size, so 40-unit text is 20 px and a 200-unit box 100 px.
    engine::DrawList list;
    list.clearColor = Color::Black();
    // The text needs both kinds of line break. The words can part at blanks, but the eight
    // ideographs have none between them and take 8 x 20 = 160 px, more than the 100 px box, so
    // that run must be split inside.
    list.AddText(Shape(DrawKind::Text, {0, 400, 200, 400}, Color(1, 1, 1)),
                 "merge merge merge merge 合成塔防合成塔防",
                 {.fontSize = 40, .alignH = engine::TextAlignH::Left, .alignV = engine::TextAlignV::Top});
    Shoot(list);
    int right = 0, rows = 0;
    for (int y = 0; y < kWindowH; ++y) {
        bool any = false;
        for (int x = 0; x < kWindowW; ++x) {
            if (WindowAt(x, y).r <= 128) continue;
            any = true;
            right = std::max(right, x);
        }
        // Adds one for each pixel row with something lit, so rows measures the height of the text
        // without the gaps between lines.
        rows += any;
    }
    EXPECT_LE(right, 20 + 100);  // nothing past the box
    EXPECT_GT(rows, 3 * 14);     // several lines
}

TEST_F(SdlBackendTest, MissingTexturesAreLoggedOnceAndDrawPlain) {
    platform::LogCapture log;
    EXPECT_EQ(backend_->LoadTexture("Art/none.png"), -1);
    EXPECT_EQ(backend_->LoadTexture("Art/none.png"), -1);
    // A path that climbs out of the data directory is refused with the same -1 and is named in the
    // log as well.
    EXPECT_EQ(backend_->LoadTexture("../etc/passwd"), -1);
    int mentions = 0;
    // Each line that names the file adds one. Two loads must leave exactly one such line, or a
    // texture asked for every frame would flood the log.
    for (const std::string& line : log.Lines()) mentions += line.find("Art/none.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_TRUE(log.Contains("../etc/passwd"));

    engine::DrawList list;
    DrawCommand s = Shape(DrawKind::Sprite, {100, 100, 200, 200}, Color(0, 1, 1));
    // A sprite without a texture is drawn as a plain rectangle in its own colour, so the picture
    // still shows where it belongs.
    s.texture = -1;
    list.Add(s);
    Shoot(list);
    EXPECT_RGB(At(200, 200), 0, 255, 255);
}

TEST_F(SdlBackendTest, SvgFilesRasteriseAtTheirAspect) {
    platform::test::WriteFile(
        dir_.File("Art/wide.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\" viewBox=\"0 0 64 32\">"
        "<rect width=\"64\" height=\"32\" fill=\"#ff0000\"/></svg>");
    platform::test::WriteFile(dir_.File("Art/broken.svg"), "<svg");
    const int wide = backend_->LoadTexture("Art/wide.svg");
    ASSERT_GE(wide, 0);
    // The longer side becomes kSvgSize and the other follows the drawing's 2 to 1 shape.
    EXPECT_EQ(backend_->GetTextureInfo(wide).width, render::SdlTextures::kSvgSize);
    EXPECT_EQ(backend_->GetTextureInfo(wide).height, render::SdlTextures::kSvgSize / 2);
    platform::LogCapture log;
    EXPECT_EQ(backend_->LoadTexture("Art/broken.svg"), -1);
    EXPECT_TRUE(log.Contains("Art/broken.svg"));
}

TEST(SdlWindowFit, APortraitWindowAsTallAsTheScreenAllowsKeepingARememberedSizeThatFits) {
    struct Case {
        int areaW, areaH, wantW, wantH, w, h;
    };
    // Sizes that are not remembered keep the 9 to 16 shape and stop at 540 x 960. A screen of 1366
    // x 768 leaves 720 for the height, giving 720 x 9 / 16 = 405; a width of 300 gives 300 x 16 /
    // 9 = 533. A remembered 600 x 700 is kept although its shape differs, while 540 x 960 is too
    // tall for the laptop and is worked out anew. A wanted size of 0 x 0 stands for none
    // remembered.
    const Case cases[] = {
        {1920, 1080, 0, 0, 540, 960},     // roomy: the default
        {1366, 768, 0, 0, 405, 720},      // laptop: as tall as fits below the title bar
        {1080, 2340, 0, 0, 540, 960},     // tall phone-like screen
        {300, 2000, 0, 0, 300, 533},      // narrow: width bound
        {1366, 768, 600, 700, 600, 700},  // remembered and fits
        {1366, 768, 540, 960, 405, 720},  // remembered on a larger screen: refitted
    };
    for (const Case& c : cases) {
        const auto [w, h] = render::SdlBackend::FitWindow(c.areaW, c.areaH, c.wantW, c.wantH);
        EXPECT_EQ(w, c.w) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(h, c.h) << c.areaW << "x" << c.areaH;
    }
}

TEST_F(SdlBackendTest, LosingFocusOrMinimisingSuspendsUntilTheWindowComesBack) {
    std::vector<PlatformEvent> events;
    // Takes out the events the window's own opening may have queued, which would otherwise upset
    // the counts below.
    backend_->PollEvents(events);
    events.clear();
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // SDL copies the event into its queue, so the local variable may go out of scope.
        SDL_PushEvent(&e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    backend_->PollEvents(events);
    EXPECT_TRUE(backend_->suspended());
    // The second event arrives while the backend is already suspended, so it must not add another
    // Pause: the one Resume below has to match a single Pause.
    ASSERT_EQ(events.size(), 1u) << "one pause for both";
    EXPECT_EQ(events[0].kind, PlatformEventKind::Pause);
    events.clear();
    window(SDL_WINDOWEVENT_RESTORED);
    backend_->PollEvents(events);
    EXPECT_FALSE(backend_->suspended());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PlatformEventKind::Resume);
}

TEST_F(SdlBackendTest, PointerEventsMapThroughTheLetterbox) {
    const auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data share storage in SDL_Event, so only the part that belongs to the
        // type is filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    std::vector<PlatformEvent> events;
    backend_->PollEvents(events);  // drop the window's own start-up events
    events.clear();

    push(SDL_MOUSEBUTTONDOWN, 5, 100);  // on the bar: nothing
    // The release of a press that began on the bar has to vanish as well, or the game would get a
    // PointerUp without a PointerDown.
    push(SDL_MOUSEBUTTONUP, 5, 100);
    // Undoing the letterbox gives x = (120 - 20) / 0.5 = 200 and y = (640 - 540) / 0.5 = 200.
    push(SDL_MOUSEBUTTONDOWN, 120, 540);  // canvas (200, 200)
    // Pixel 2 would be canvas x = (2 - 20) / 0.5 = -36, which is held at 0. Because the press
    // began on the canvas, its move and release are still reported from the bar.
    push(SDL_MOUSEMOTION, 2, 540);        // dragged onto the bar: held at the edge
    push(SDL_MOUSEBUTTONUP, 2, 540);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    // Pushed twice on purpose: only one Quit is expected.
    SDL_PushEvent(&close);
    backend_->PollEvents(events);

    std::vector<PlatformEventKind> kinds;
    for (const PlatformEvent& e : events) kinds.push_back(e.kind);
    const std::vector<PlatformEventKind> expected{
        PlatformEventKind::PointerDown, PlatformEventKind::PointerMove, PlatformEventKind::PointerUp,
        PlatformEventKind::KeyDown, PlatformEventKind::Quit};
    // An ASSERT, because the checks below index into events and need the full list to be there.
    ASSERT_EQ(kinds, expected);
    EXPECT_NEAR(events[0].position.x, 200, 1);
    EXPECT_NEAR(events[0].position.y, 200, 1);
    EXPECT_EQ(events[1].position.x, 0);
    EXPECT_EQ(events[3].key, engine::Key::Back);
}

TEST_F(SdlBackendTest, VoicesAreChannelsAndStaleIdsStopNothing) {
    Open(true);
    // A skip raised within Open does not end this body, so the pointer is checked before it is
    // used.
    if (!backend_) GTEST_SKIP() << "no SDL video driver here";
    if (!backend_->audioOpen()) GTEST_SKIP() << "the dummy audio driver did not open";
    std::filesystem::create_directories(dir_.path() / "Sounds");
    platform::test::WriteFile(dir_.File("Sounds/hum.wav"), render_test::MakeWav(0.5));
    const int clip = backend_->LoadClip("Sounds/hum.wav");
    ASSERT_GE(clip, 0);
    EXPECT_NEAR(backend_->ClipLength(clip), 0.5f, 0.01f);
    EXPECT_EQ(backend_->LoadClip("Sounds/none.wav"), -1);

    // Looped, so that the voice cannot end by itself while the test is running.
    const int first = backend_->Play(clip, 1, true, 1);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(backend_->IsPlaying(first));
    backend_->Stop(first);
    EXPECT_FALSE(backend_->IsPlaying(first));
    // The next sound takes the freed channel; the old id must not reach it.
    const int second = backend_->Play(clip, 0.5f, true, 1);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    backend_->Stop(first);
    backend_->SetVolume(first, 0);
    EXPECT_TRUE(backend_->IsPlaying(second));
    EXPECT_FALSE(backend_->IsPlaying(first));
    backend_->PauseAll(true);
    EXPECT_TRUE(backend_->IsPlaying(second));  // paused, not ended
    backend_->PauseAll(false);
    backend_->Stop(second);
    EXPECT_FALSE(backend_->IsPlaying(second));
}

TEST(RadialFillRing, SweepsThroughTheCornersInItsDirection) {
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        std::vector<SDL_FPoint> ring;
    };
    // Points lie in a unit square with (0, 0) at the lower left. The ring starts in the middle of
    // the origin's side (0 bottom, 1 right, 2 top) and lists each corner passed and then the end
    // point. A quarter from the bottom ends in the middle of the next side, with one corner
    // between. An eighth is 45 degrees and ends right on a corner, which must appear once and not
    // twice. An amount of 0 gives no points at all.
    const Case cases[] = {
        {0.25f, 0, true, {{0.5f, 0}, {0, 0}, {0, 0.5f}}},         // bottom, clockwise: to the left
        {0.25f, 0, false, {{0.5f, 0}, {1, 0}, {1, 0.5f}}},        // bottom, counter: to the right
        {0.5f, 2, true, {{0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},  // top half turn
        {0.125f, 1, false, {{1, 0.5f}, {1, 1}}},                  // right, ends on a corner
        {0, 0, true, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SDL_FPoint> ring = render::RadialFillRing(c.amount, c.origin, c.clockwise);
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(ring.size(), c.ring.size()) << c.amount << " from " << c.origin;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_NEAR(ring[i].x, c.ring[i].x, 1e-4f) << i;
            EXPECT_NEAR(ring[i].y, c.ring[i].y, 1e-4f) << i;
        }
    }
}

}  // namespace
