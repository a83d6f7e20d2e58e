#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "tests/engine/scene_fixture.h"

namespace {

// Voices that play until stopped or "finished" by the test.
class FakeAudio final : public engine::AudioBackend {
  public:
    int LoadClip(std::string_view path) override { return path == "Sounds/missing.wav" ? -1 : 1; }
    int Play(int, float volume, bool, float) override {
        volumes[next] = volume;
        return next++;
    }
    void Stop(int voice) override { volumes.erase(voice); }
    void SetVolume(int voice, float volume) override {
        if (volumes.contains(voice)) volumes[voice] = volume;
    }
    [[nodiscard]] bool IsPlaying(int voice) const override { return volumes.contains(voice); }
    void PauseAll(bool) override {}
    [[nodiscard]] float ClipLength(int) const override { return 1; }
    std::map<int, float> volumes;
    int next = 0;
};

TEST(SceneAudio, VolumeMuteOneShotsAndStop) {
    FakeAudio audio;
    scene_test::SceneWorld w(nullptr, &audio);
    auto& src = w.world->CreateObject("music").AddComponent<engine::AudioSource>();
    src.clip = "Sounds/bgm.wav";
    src.volume = 0.5f;
    src.Play();
    src.PlayOneShot("Sounds/merge.wav", 0.5f);
    ASSERT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(audio.volumes[0], 0.5f);
    EXPECT_FLOAT_EQ(audio.volumes[1], 0.25f);

    // A field set directly reaches what plays on the next frame; mute silences everything.
    src.volume = 1;
    w.Step();
    EXPECT_FLOAT_EQ(audio.volumes[0], 1);
    EXPECT_FLOAT_EQ(audio.volumes[1], 0.5f);
    src.SetMute(true);
    EXPECT_FLOAT_EQ(audio.volumes[0], 0);
    EXPECT_FLOAT_EQ(audio.volumes[1], 0);

    src.Stop();
    EXPECT_TRUE(audio.volumes.empty());
    EXPECT_FALSE(src.isPlaying());

    // A clip that cannot load plays nothing.
    src.clip = "Sounds/missing.wav";
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    // Switching the object off stops its sound.
    src.clip = "Sounds/bgm.wav";
    src.Play();
    src.gameObject().SetActive(false);
    EXPECT_TRUE(audio.volumes.empty());
}

}  // namespace
