#pragma once
// Music, interface sounds and short in-game sounds under the player's sound and music
// switches and volumes, which live in the store. One-shots play on a growing pool of sources
// ("AudioSource_01", "AudioSource_02", ...) kept under the manager.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiEvent.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"

namespace engine {
class AudioSource;
}

namespace game {

// Interface sounds; the value indexes GameAudioManager::uiEffectAudios.
enum class UIEffect : int {
    Click_1 = 0,
    Click_2 = 1,
    Click_3 = 2,
    TowerStar = 3,
    BossComing = 4,
    OpenBox = 5,
    OpenBoxCard = 6,
    StarUPNum = 7,
    StarUPStar = 8,
    TowerPosMax = 9,
    GameSuccess = 10,
    GameFailed = 11,
    UnlockPos = 12,
    Skill_Lighting = 13,
    Skill_Fire = 14,
    Skill_Cold = 15,
};
std::span<const EnumEntry<UIEffect>> EnumEntriesOf(UIEffect);
std::string_view EnumTypeNameOf(UIEffect);

class GameAudioManager final : public Singleton<GameAudioManager> {
  public:
    static constexpr std::string_view kTypeName = "GameAudioManager";
    static constexpr std::string_view kSourcePrefix = "AudioSource_";
    // The one music clip under the music volume slider (by clip name).
    static constexpr std::string_view kVolumeMusicName = "BGM2";

    engine::AudioSource* MusicSource = nullptr;
    engine::AudioSource* SoundSource = nullptr;
    // Clips are data paths ("Sounds/Click_1.wav"); an empty path is a missing clip.
    std::vector<std::string> uiEffectAudios;
    std::string UIBgm;
    std::string GameBgm;
    std::string pickup;
    std::string takeDown;
    std::string born;
    std::string merge;
    std::string platformFull;
    std::vector<engine::AudioSource*> AudioList;
    std::vector<engine::AudioSource*> AudioList3d;  // stays empty; handled like AudioList
    std::vector<engine::AudioSource*> musicList;
    // Told the new sound switch.
    engine::UiEvent<bool> setAudioVolum;
    bool music = true;
    bool sound = true;
    float musicVolum = 1;
    float soundVolum = 1;

    // The first idle one-shot source (or a new one) playing `clip`; nullptr when the sound is
    // off or the clip is missing.
    engine::AudioSource* PlaySoundInGame(const std::string& clip, bool loop);
    void PlaySound(const std::string& clip, bool loop);
    void PlaySound(UIEffect effect);
    // By effect name ("Click_1"); an unknown name is reported like a missing sound.
    void PlaySoundByName(std::string_view effectName);
    void PlayPickUp() { PlaySoundInGame(pickup, false); }
    void PlayTakeDown() { PlaySoundInGame(takeDown, false); }
    void PlayBorn() { PlaySoundInGame(born, false); }
    void PlayMerge() { PlaySoundInGame(merge, false); }
    void PlayPlatformFull() { PlaySoundInGame(platformFull, false); }
    // The board's clip names: "pickup", "takeDown", "born", "merge", "platformFull".
    void PlayBoardSound(std::string_view clipName);

    void PlayMusic(const std::string& clip);
    void PauseMusic();
    void UnPauseMusic();
    // The game pauses / continues.
    void StopAllSound();
    void PlayAllSound();

    [[nodiscard]] bool GameMusic() const { return music; }
    void SetGameMusic(bool on);
    [[nodiscard]] bool GameSound() const { return sound; }
    void SetGameSound(bool on);
    [[nodiscard]] bool EffectOn() const { return sound; }
    void SetAllMusicVolume(float value);
    void SetAllSoundVolume(float value);
    // Around advertisements and while the sound switch is off.
    void PauseSoundInGame();
    void UnpauseSoundInGame();

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void ReadSettings();
    engine::AudioSource& NewSource();
};

// A board clip ("pickup", "takeDown", "born", "merge", "platformFull") through the audio
// manager when there is one; silent before it exists (it is made at start-up).
void PlayBoardSound(engine::World& world, std::string_view clip);

}  // namespace game
