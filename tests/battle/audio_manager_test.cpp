// The audio manager on its shipped template, against a back end whose voices play until the
// test ends them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/effects/GameAudioManager.h"
#include "battle/effects/UISoundPlay.h"
#include "battle/flow/BattleScene.h"
#include "battle/flow/FightingManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"
#include "engine/ui/Selectable.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UiPageComponents.h"

namespace {

using game::DataRecoderKey;
using game::GameAudioManager;
using game::UIEffect;

// Records what the audio manager sends to the back end, so tests can compare its sources and saved
// settings with the voices really started. Clip and voice numbers are indexes into two vectors
// that never shrink, which keeps old numbers valid and makes the voices a history of Play calls in
// order. A voice goes on until it is stopped or a test clears its flag, so the test decides which
// sources are busy. AudioWorld ties the back end, the store and the world together; tests write
// settings first and then call Audio.
class ScriptedAudio final : public engine::AudioBackend {
  public:
    struct Voice {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool playing = true;
    };
    std::vector<std::string> clips;
    std::vector<Voice> voices;

    // A known path gets its old number back: two different paths give 0 and 1, and asking for the
    // first again gives 0.
    int LoadClip(std::string_view path) override {
        for (std::size_t i = 0; i < clips.size(); ++i)
            if (clips[i] == path) return static_cast<int>(i);
        clips.emplace_back(path);
        return static_cast<int>(clips.size() - 1);
    }
    // Each call adds a voice, even for a clip that is already playing, so a restart can be told
    // from a continued voice by the size of the list.
    int Play(int clip, float volume, bool loop, float) override {
        voices.push_back({clips[static_cast<std::size_t>(clip)], volume, loop, true});
        return static_cast<int>(voices.size() - 1);
    }
    // An unknown voice number makes at() throw, so a wrong number cannot pass unnoticed.
    void Stop(int voice) override { voices.at(static_cast<std::size_t>(voice)).playing = false; }
    void SetVolume(int voice, float volume) override {
        voices.at(static_cast<std::size_t>(voice)).volume = volume;
    }
    // Unlike Stop and SetVolume, this accepts a negative or too large number and answers false.
    [[nodiscard]] bool IsPlaying(int voice) const override {
        return voice >= 0 && voice < static_cast<int>(voices.size()) &&
               voices[static_cast<std::size_t>(voice)].playing;
    }
    // Nothing is recorded here, so silence seen through Playing has come from Stop or from the
    // test itself.
    void PauseAll(bool) override {}
    [[nodiscard]] float ClipLength(int) const override { return 1; }

    [[nodiscard]] int Playing(std::string_view clip) const {
        int n = 0;
        for (const Voice& v : voices) n += v.playing && v.clip == clip ? 1 : 0;
        return n;
    }
};

struct AudioWorld {
    // The world is made on first use, after the test has set up the back end.
    GameAudioManager& Audio() {
        // The types must be registered before Instance makes the manager. Later calls skip this
        // block and return the manager already made.
        if (!testWorld) {
            testWorld = std::make_unique<test_support::GameTestWorld>(
                store.get(), test_support::WorldOptions{.audio = &backend});
            world = testWorld->world.get();
            game::RegisterFoundationComponents(world->registry());
            game::RegisterDataManagerComponents(world->registry());
            game::RegisterUiPageComponents(world->registry());
            game::RegisterBattleFlowComponents(world->registry());
        }
        return *GameAudioManager::Instance();
    }
    // Goes through Audio, so it makes the world if there is none yet. Only direct children of the
    // manager's object are counted.
    [[nodiscard]] int SourceObjects(std::string_view name) {
        int n = 0;
        for (engine::Transform* child : Audio().transform().children())
            n += child->gameObject().name() == name ? 1 : 0;
        return n;
    }

    ScriptedAudio backend;
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    std::unique_ptr<test_support::GameTestWorld> testWorld;  // goes before the store and back end
    // Borrowed from testWorld, and null until Audio has run once. A test that needs the world must
    // call Audio first.
    engine::World* world = nullptr;
};

const std::string kPickup = "Sounds/pickup.wav";
const std::string kMusic = "Sounds/BGM2.wav";

TEST(GameAudio, SettingsComeFromTheStoreAndWithSoundOffNothingIsMade) {
    AudioWorld a;
    a.store->SetInt(DataRecoderKey::SOUND_KEY, 0);
    // 5 is neither off nor on. The manager names the key in the log and treats the switch as on.
    a.store->SetInt(DataRecoderKey::BGMUSIC_KEY, 5);
    a.store->SetFloat(DataRecoderKey::MUSIC_VOLUM_KEY, 0.3f);
    platform::LogCapture log;
    GameAudioManager& audio = a.Audio();
    EXPECT_FALSE(audio.GameSound());
    EXPECT_TRUE(audio.GameMusic()) << "a damaged switch reads as on";
    EXPECT_TRUE(log.Contains("BGMUSIC_KEY"));
    EXPECT_FLOAT_EQ(audio.musicVolum, 0.3f);
    // No sound volume was stored, so this is the default.
    EXPECT_FLOAT_EQ(audio.soundVolum, 1);

    // The switch is checked before a source is taken: the call returns null, and neither a voice
    // nor a pool object appears.
    EXPECT_EQ(audio.PlaySoundInGame(kPickup, false), nullptr);
    audio.PlayMerge();
    audio.PlaySound(UIEffect::Click_2);
    EXPECT_TRUE(a.backend.voices.empty());
    EXPECT_TRUE(audio.AudioList.empty());
    EXPECT_EQ(a.SourceObjects("AudioSource_01"), 0);
}

TEST(GameAudio, OneShotsGrowANumberedPoolAndReuseFinishedSources) {
    AudioWorld a;
    GameAudioManager& audio = a.Audio();
    engine::AudioSource* first = audio.PlaySoundInGame(kPickup, false);
    engine::AudioSource* second = audio.PlaySoundInGame(kPickup, false);
    engine::AudioSource* third = audio.PlaySoundInGame(kPickup, false);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->gameObject().name(), "AudioSource_01");
    EXPECT_EQ(second->gameObject().name(), "AudioSource_02");
    EXPECT_EQ(third->gameObject().name(), "AudioSource_03");
    // None of the three has ended, so none could be reused and each needed a source of its own.
    EXPECT_EQ(a.backend.Playing(kPickup), 3);

    // Voice numbers start at 0, so this is the voice of the first source. It becomes the only idle
    // one in the pool.
    a.backend.Stop(0);  // the first one-shot ends
    // Changed before the next sound so that the reused source has to pick up the new volume, not
    // the one it last played with.
    audio.SetAllSoundVolume(0.5f);
    engine::AudioSource* fourth = audio.PlaySoundInGame("Sounds/merge.wav", true);
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(audio.AudioList.size(), 3u) << "the pool never shrinks and reuses before it grows";
    EXPECT_EQ(first->clip, "Sounds/merge.wav");
    EXPECT_TRUE(first->loop);
    EXPECT_FLOAT_EQ(a.backend.voices.back().volume, 0.5f);
    EXPECT_FLOAT_EQ(a.store->GetFloat(DataRecoderKey::SOUND_VOLUM_KEY), 0.5f);

    EXPECT_EQ(audio.PlaySoundInGame("", false), nullptr) << "a missing clip plays nothing";
}

TEST(GameAudio, TheSoundSwitchSilencesAndRestoresEverySourceAtItsVolume) {
    AudioWorld a;
    GameAudioManager& audio = a.Audio();
    std::vector<bool> told;
    // Hears the switch only. The volume change made while sound is off adds no entry, which leaves
    // exactly false and true at the end.
    audio.setAudioVolum.AddListener([&told](bool on) { told.push_back(on); });
    platform::LogCapture log;
    audio.SetAllMusicVolume(0.7f);
    EXPECT_TRUE(log.Contains("value0.7"));
    audio.SetAllSoundVolume(0.4f);
    audio.PlayMusic(kMusic);
    engine::AudioSource* loopA = audio.PlaySoundInGame(kPickup, true);
    engine::AudioSource* loopB = audio.PlaySoundInGame(kPickup, true);
    ASSERT_TRUE(loopA && loopB);
    ASSERT_EQ(audio.musicList.size(), 1u) << "the game music is under the music slider";
    EXPECT_FLOAT_EQ(audio.MusicSource->volume, 0.7f);

    audio.SetGameSound(false);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(a.store->GetInt(DataRecoderKey::SOUND_KEY, -1), 0);
    // The sound switch silences the music source too, although its volume belongs to the music
    // slider.
    for (engine::AudioSource* s : {loopA, loopB, audio.MusicSource}) EXPECT_FLOAT_EQ(s->volume, 0);
    // The slider moves from 0.4 to 0.9 while the sources stay at 0. The new value is kept, so
    // switching on brings the loops back at 0.9 and the music at its own 0.7.
    audio.SetAllSoundVolume(0.9f);  // the slider while off keeps them silent
    EXPECT_FLOAT_EQ(loopA->volume, 0);

    audio.SetGameSound(true);
    EXPECT_FLOAT_EQ(loopA->volume, 0.9f);
    EXPECT_FLOAT_EQ(loopB->volume, 0.9f);
    EXPECT_FLOAT_EQ(audio.MusicSource->volume, 0.7f);
    EXPECT_FLOAT_EQ(a.backend.voices.back().volume, 0.9f) << "the playing voice follows";
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST(GameAudio, PausingTheGameWithMusicOffLeavesItSilent) {
    AudioWorld a;
    GameAudioManager& audio = a.Audio();
    game::FightingManager& flow = *game::FightingManager::Instance();
    audio.PlayMusic(kMusic);
    ASSERT_EQ(a.backend.Playing(kMusic), 1);

    flow.PauseGame();
    EXPECT_EQ(a.backend.Playing(kMusic), 0);
    flow.ContinueGame();
    EXPECT_EQ(a.backend.Playing(kMusic), 1);
    flow.ContinueGame();  // refreshing the main page again does not stack or rewind music
    // One voice comes from PlayMusic and one from the first ContinueGame, which starts the clip
    // anew. The second ContinueGame finds the music playing and adds none.
    EXPECT_EQ(a.backend.voices.size(), 2u);

    // From here each way of resuming is tried with the switch off: continuing the game, unpausing
    // the music and asking for it directly. None may start a voice.
    audio.SetGameMusic(false);
    EXPECT_EQ(a.store->GetInt(DataRecoderKey::BGMUSIC_KEY, -1), 0);
    EXPECT_EQ(a.backend.Playing(kMusic), 0);
    flow.PauseGame();
    flow.ContinueGame();
    audio.PauseMusic();  // around an advertisement
    audio.UnPauseMusic();
    audio.PlayMusic(kMusic);
    EXPECT_EQ(a.backend.Playing(kMusic), 0);

    // Switching on starts the music by itself, with no further PlayMusic call.
    audio.SetGameMusic(true);
    EXPECT_EQ(a.backend.Playing(kMusic), 1);
}

TEST(GameAudio, InterfaceSoundsFallBackToTheFirstClipAndUseAOneShotWhileBusy) {
    AudioWorld a;
    GameAudioManager& audio = a.Audio();
    audio.PlaySound(UIEffect::OpenBox);
    EXPECT_EQ(a.backend.voices.back().clip, "Sounds/OpenBox.wav");
    EXPECT_EQ(audio.AudioList.size(), 1u) << "the interface source joins the one-shots once";
    EXPECT_EQ(audio.AudioList[0], audio.SoundSource);

    // Takes the clip from this one effect, so that playing it must fall back to the first
    // interface sound.
    audio.uiEffectAudios[static_cast<int>(UIEffect::GameFailed)].clear();
    platform::LogCapture log;
    audio.PlaySound(UIEffect::GameFailed);  // the interface source is still busy
    EXPECT_TRUE(log.Contains("没有挂载GameFailed音效"));
    EXPECT_EQ(a.backend.voices.back().clip, "Sounds/Click_1.wav");
    ASSERT_EQ(audio.AudioList.size(), 2u);
    // The interface source holds the first place in the list, so the first extra source is
    // numbered 02.
    EXPECT_EQ(audio.AudioList[1]->gameObject().name(), "AudioSource_02");

    // The enum has no name for 40, so the log shows the number instead.
    audio.PlaySound(static_cast<UIEffect>(40));
    EXPECT_TRUE(log.Contains("没有挂载40音效"));
}

TEST(GameAudio, AButtonSoundPlaysOnClickAndWhenSwitchedOn) {
    AudioWorld a;
    (void)a.Audio();
    engine::GameObject& go = a.world->CreateObject("Button");
    // Kept inactive while the components are added and set up. On an active object the sound
    // component would be enabled before isOnEnable and its sound were set.
    go.SetActive(false);
    auto& button = go.AddComponent<engine::Button>();
    auto& sound = go.AddComponent<game::UISoundPlay>();
    sound.sound = UIEffect::TowerStar;
    sound.isOnEnable = true;
    go.SetActive(true);
    EXPECT_EQ(a.backend.Playing("Sounds/TowerStar.wav"), 1);

    // Ends the voice from switching on, so the single playing voice counted below must come from
    // the click.
    a.backend.voices.back().playing = false;
    button.onClick.Invoke();
    EXPECT_EQ(a.backend.Playing("Sounds/TowerStar.wav"), 1);
}

}  // namespace
