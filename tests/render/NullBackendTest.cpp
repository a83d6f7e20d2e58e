/*
 * Fixes what NullRenderer and NullAudio answer when there is no screen or sound device. The
 * renderer tests cover texture handles by path, text sizes worked out from character widths, and
 * the last presented draw list. The audio tests write WAV files into a temporary directory, load
 * them by paths relative to it and play them as voices. Log captures are opened only around the
 * calls whose messages are being checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "render/null/NullAudio.h"
#include "render/null/NullRenderer.h"
#include "tests/platform/TempDir.h"
#include "tests/render/WavFixture.h"

namespace {

using engine::DrawCommand;
using engine::DrawKind;

TEST(NullRenderer, TextureHandlesAreStablePerPath) {
    render::NullRenderer r;
    const int tower = r.LoadTexture("Art/Towers/GuangFa.svg");
    const int icon = r.LoadTexture("icon:red-apple");
    EXPECT_GE(tower, 0);
    EXPECT_GE(icon, 0);
    EXPECT_NE(tower, icon);
    // Asking again, in any order, gives the handle first given.
    EXPECT_EQ(r.LoadTexture("icon:red-apple"), icon);
    EXPECT_EQ(r.LoadTexture("Art/Towers/GuangFa.svg"), tower);
    EXPECT_EQ(r.TexturePath(tower), "Art/Towers/GuangFa.svg");

    // A known handle reports the fixed kTextureSize; -1 and a handle never given out report a
    // width of 0.
    EXPECT_EQ(r.GetTextureInfo(tower).width, render::NullRenderer::kTextureSize);
    EXPECT_EQ(r.GetTextureInfo(tower).height, render::NullRenderer::kTextureSize);
    EXPECT_EQ(r.GetTextureInfo(-1).width, 0);
    EXPECT_EQ(r.GetTextureInfo(99).width, 0);

    platform::LogCapture log;
    EXPECT_EQ(r.LoadTexture(""), -1);
    EXPECT_TRUE(log.Contains("empty path"));
}

TEST(NullRenderer, MeasureTextCountsWideCharactersAsFullEm) {
    render::NullRenderer r;
    struct Case {
        const char* text;
        float ems;
    };
    // Narrow characters count 0.55 em and wide ones a full em. "Lv 12 合成" has six narrow ones,
    // both blanks included, and two wide: 3.3 + 2 = 5.3 em, or 106 at size 20.
    const Case cases[] = {
        {"Merge", 5 * 0.55f},
        {"合成塔防", 4.0f},
        {"Lv 12 合成", 6 * 0.55f + 2.0f},
        {"１２", 2.0f},           // full-width digits
        {"é", 0.55f},             // two-byte Latin stays narrow
        {"\xE5\x90", 2 * 0.55f},  // truncated sequence: one replacement per byte, no overrun
        {"", 0.0f},
    };
    for (const Case& c : cases) {
        const engine::Vec2 m = r.MeasureText(c.text, 20, false);
        EXPECT_NEAR(m.x, c.ems * 20, 1e-3f) << c.text;
        EXPECT_NEAR(m.y, 20 * render::NullRenderer::kLineHeightFactor, 1e-3f) << c.text;
    }
    EXPECT_EQ(r.MeasureText("abc", 0, false).x, 0);
}

TEST(NullRenderer, PresentKeepsTheLastListAndScreenshotsFail) {
    render::NullRenderer r;
    engine::DrawList list;
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    list.AddText(cmd, "first", {});
    r.Present(list);
    // The same list is cleared and filled again, so finding one command with the text "second"
    // shows that a new Present replaces the kept list and does not add to it.
    list.Clear();
    list.AddText(cmd, "second", {});
    r.Present(list);
    EXPECT_EQ(r.frameCount(), 2u);
    ASSERT_EQ(r.lastList().Commands().size(), 1u);
    EXPECT_EQ(r.lastList().TextOf(r.lastList().Commands()[0]).text, "second");

    std::vector<engine::PlatformEvent> events;
    r.PollEvents(events);
    EXPECT_TRUE(events.empty());

    platform::LogCapture log;
    EXPECT_FALSE(r.SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("/tmp/never.png"));
}

TEST(NullAudio, LoopsPlayUntilStoppedAndOneShotsEndAtOnce) {
    platform::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Sounds");
    platform::test::WriteFile(dir.File("Sounds/merge.wav"), render_test::MakeWav(0.5));
    platform::test::WriteFile(dir.File("Sounds/bad.wav"), "RIFF garbage");
    render::NullAudio audio(dir.path().string());

    const int merge = audio.LoadClip("Sounds/merge.wav");
    ASSERT_GE(merge, 0);
    EXPECT_EQ(audio.LoadClip("Sounds/merge.wav"), merge);
    EXPECT_NEAR(audio.ClipLength(merge), 0.5f, 1e-3f);
    // Whatever handle a damaged or absent file gets, its length reads 0.
    EXPECT_EQ(audio.ClipLength(audio.LoadClip("Sounds/bad.wav")), 0);
    EXPECT_EQ(audio.ClipLength(audio.LoadClip("Sounds/absent.wav")), 0);

    // A one-shot still gets a valid voice id of its own, but counts as finished straight away;
    // only the loop keeps playing, until Stop.
    const int shot = audio.Play(merge, 1, false, 1);
    const int music = audio.Play(merge, 0.5f, true, 1);
    EXPECT_GE(shot, 0);
    EXPECT_NE(shot, music);
    EXPECT_FALSE(audio.IsPlaying(shot));
    EXPECT_TRUE(audio.IsPlaying(music));
    // A volume above the range is cut to 1.
    audio.SetVolume(music, 3);
    EXPECT_EQ(audio.VoiceVolume(music), 1);
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_EQ(audio.Play(-1, 1, true, 1), -1);
    EXPECT_EQ(audio.Play(42, 1, true, 1), -1);
}

TEST(NullAudio, DamagedSoundFilesAreLoggedByName) {
    platform::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Sounds");
    const std::string wav = render_test::MakeWav(0.5);
    platform::test::WriteFile(dir.File("Sounds/good.wav"), wav);
    // The first 100 bytes still begin like a WAV file, but the half second of sound is not all
    // there.
    platform::test::WriteFile(dir.File("Sounds/cut.wav"), wav.substr(0, 100));
    std::string noise(4000, '\0');
    // Makes the same noise on every run. Index 0 gives a zero byte, so the file cannot begin with
    // the RIFF mark of a WAV.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    platform::test::WriteFile(dir.File("Sounds/BGM2.wav"), noise);
    render::NullAudio audio(dir.path().string());
    platform::LogCapture log;
    (void)audio.LoadClip("Sounds/good.wav");
    // Checked before the damaged files are loaded, because the capture gathers lines from all the
    // calls.
    EXPECT_TRUE(log.Lines().empty());
    (void)audio.LoadClip("Sounds/cut.wav");
    EXPECT_TRUE(log.Contains("\"Sounds/cut.wav\" is cut short"));
    (void)audio.LoadClip("Sounds/BGM2.wav");
    EXPECT_TRUE(log.Contains("\"Sounds/BGM2.wav\" is not a WAV file"));
}

}  // namespace
