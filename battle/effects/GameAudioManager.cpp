/*
 * Plays music, interface sounds and board sounds under two switches and two volumes that Awake
 * reads from the store. Interface sounds go to SoundSource first and overflow into a pool of
 * reusable sources in AudioList; board sounds use that pool directly. Music has its own
 * MusicSource, which PlayMusic adds to musicList only for the clip under the volume slider. Volume
 * changes, muting and stopping work by walking these lists, so a source has to be in one of them
 * to be reached. The setters write each change back to the store at once.
 */
#include "battle/effects/GameAudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/save/RecorderKey.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace game {

std::span<const EnumEntry<UIEffect>> EnumEntriesOf(UIEffect) {
    using enum UIEffect;
    // The table is static because the returned span only points at it. The function's unnamed
    // parameter carries no value and serves to pick the overload for this enum.
    static constexpr EnumEntry<UIEffect> kEntries[] = {
        {"Click_1", Click_1},         {"Click_2", Click_2},
        {"Click_3", Click_3},         {"TowerStar", TowerStar},
        {"BossComing", BossComing},   {"OpenBox", OpenBox},
        {"OpenBoxCard", OpenBoxCard}, {"StarUPNum", StarUPNum},
        {"StarUPStar", StarUPStar},   {"TowerPosMax", TowerPosMax},
        {"GameSuccess", GameSuccess}, {"GameFailed", GameFailed},
        {"UnlockPos", UnlockPos},     {"Skill_Lighting", Skill_Lighting},
        {"Skill_Fire", Skill_Fire},   {"Skill_Cold", Skill_Cold},
    };
    return kEntries;
}

std::string_view EnumTypeNameOf(UIEffect) {
    return "UIEffect";
}

namespace {

// "Sounds/BGM2.wav" -> "BGM2".
std::string_view ClipName(std::string_view path) {
    // The folders are cut off before the dot is searched, so a dot in a folder name is not taken
    // for the extension: "a.b/c" gives "c".
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

// Keeps a source from being listed twice when it plays again and again; otherwise the list would
// grow with each call.
void JoinOnce(std::vector<engine::AudioSource*>& list, engine::AudioSource* source) {
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

// A stored switch is 1 or 0; anything else is a store fault and reads as on.
bool ReadSwitch(const platform::KeyValueStore& store, std::string_view key) {
    // A switch that was never stored reads as the default 1, so music and sound start switched on.
    const int value = store.GetInt(key, 1);
    if (value == 0 || value == 1) return value == 1;
    platform::LogError(std::string(key) + ": stored switch " + std::to_string(value) +
                       " is not 0 or 1; it reads as on");
    return true;
}

// A stored volume outside 0..1 is a store fault and reads as full volume.
float ReadVolume(const platform::KeyValueStore& store, std::string_view key) {
    const float value = store.GetFloat(key, 1);
    // Both ends are allowed, so a stored 0 is a valid silent setting. NaN and infinities are
    // rejected along with values such as 1.5.
    if (std::isfinite(value) && value >= 0 && value <= 1) return value;
    platform::LogError(std::string(key) + ": stored volume is outside 0..1; it reads as 1");
    return 1;
}

// The volume set from the settings slider, kept inside 0..1.
float ClampVolume(float value) {
    // A finite value goes to the nearer end, 1.5 to 1 and -0.2 to 0. NaN and both infinities
    // become 1, because std::clamp would let NaN through.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

// A stream prints the short form, 0.5 as "0.5", where std::to_string would give "0.500000".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void GameAudioManager::Awake() {
    ReadSettings();
}

// Fills the fields only and touches no source; the volumes reach a source when it next plays or
// when a setter runs.
void GameAudioManager::ReadSettings() {
    const platform::KeyValueStore& store = world().store();
    music = ReadSwitch(store, DataRecoderKey::BGMUSIC_KEY);
    sound = ReadSwitch(store, DataRecoderKey::SOUND_KEY);
    musicVolum = ReadVolume(store, DataRecoderKey::MUSIC_VOLUM_KEY);
    soundVolum = ReadVolume(store, DataRecoderKey::SOUND_VOLUM_KEY);
}

engine::AudioSource& GameAudioManager::NewSource() {
    char name[32];
    // The number follows the length of AudioList, padded to two digits: with two sources listed
    // the next is "AudioSource_03". %s needs a terminated string, which kSourcePrefix provides
    // because it views a whole literal.
    std::snprintf(name, sizeof name, "%s%02zu", kSourcePrefix.data(), AudioList.size() + 1);
    engine::GameObject& object = world().CreateObject(name, &transform());
    auto& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}

engine::AudioSource* GameAudioManager::PlaySoundInGame(const std::string& clip, bool loop) {
    if (!sound || clip.empty()) return nullptr;
    engine::AudioSource* source = nullptr;
    for (engine::AudioSource* s : AudioList) {
        // A looping source stays busy until it is stopped, so the returned pointer is the caller's
        // means to stop it. Once idle, the same source can be given to another sound, so the
        // pointer should not be kept beyond that.
        if (s && !s->isPlaying()) {
            source = s;
            break;
        }
    }
    if (source == nullptr) {
        source = &NewSource();
        AudioList.push_back(source);
    }
    source->clip = clip;
    source->loop = loop;
    source->Play();
    // Set on each play, because a reused source may still carry an old volume or the 0 left by
    // PauseSoundInGame.
    source->SetVolume(soundVolum);
    return source;
}

void GameAudioManager::PlaySound(const std::string& clip, bool loop) {
    if (!sound || clip.empty() || SoundSource == nullptr) return;
    SoundSource->clip = clip;
    SoundSource->SetVolume(soundVolum);
    // From here on SoundSource is covered by the volume, mute and stop loops, and PlaySoundInGame
    // may also pick it when it is idle.
    JoinOnce(AudioList, SoundSource);
    SoundSource->loop = loop;
    SoundSource->Play();
}

void GameAudioManager::PlaySound(UIEffect effect) {
    if (uiEffectAudios.empty()) return;
    const auto index = static_cast<std::size_t>(effect);
    std::string clip;
    // A value outside the list or an empty path falls back to the first clip after logging. With
    // 10 clips, Skill_Fire (14) plays clip 0. If that one is empty too, the play functions below
    // drop the call.
    if (static_cast<int>(effect) < 0 || index >= uiEffectAudios.size() || uiEffectAudios[index].empty()) {
        std::string_view name = EnumName(effect);
        const std::string number = std::to_string(static_cast<int>(effect));
        platform::LogError("没有挂载" + std::string(name.empty() ? std::string_view(number) : name) + "音效");
        clip = uiEffectAudios.front();
    } else {
        clip = uiEffectAudios[index];
    }
    // A busy SoundSource is left to finish and the new sound goes to the pool, so two quick clicks
    // overlap instead of the second cutting off the first.
    if (SoundSource && SoundSource->isPlaying())
        PlaySoundInGame(clip, false);
    else
        PlaySound(clip, false);
}

void GameAudioManager::PlaySoundByName(std::string_view effectName) {
    if (std::optional<UIEffect> effect = EnumFromName<UIEffect>(effectName)) {
        PlaySound(*effect);
        return;
    }
    // Without any clips nothing is logged, the same as in PlaySound(UIEffect).
    if (uiEffectAudios.empty()) return;
    platform::LogError("没有挂载" + std::string(effectName) + "音效");
    PlaySound(UIEffect::Click_1);
}

void GameAudioManager::PlayBoardSound(std::string_view clipName) {
    if (clipName == "pickup") return PlayPickUp();
    if (clipName == "takeDown") return PlayTakeDown();
    if (clipName == "born") return PlayBorn();
    if (clipName == "merge") return PlayMerge();
    if (clipName == "platformFull") return PlayPlatformFull();
    platform::LogError("GameAudioManager: no board sound named \"" + std::string(clipName) + "\"");
}

void PlayBoardSound(engine::World& world, std::string_view clip) {
    if (GameAudioManager* audio = GameAudioManager::FindInstance(world)) audio->PlayBoardSound(clip);
}

void GameAudioManager::PlayMusic(const std::string& clip) {
    // With music off the request is dropped together with its clip, so MusicSource keeps the clip
    // it had before.
    if (!music || clip.empty() || MusicSource == nullptr) return;
    MusicSource->clip = clip;
    MusicSource->Play();
    // "Sounds/BGM2.wav" matches by its bare name "BGM2". Other clips leave the volume untouched.
    // MusicSource stays in musicList afterwards, even when a different clip follows.
    if (ClipName(clip) == kVolumeMusicName) {
        MusicSource->SetVolume(musicVolum);
        JoinOnce(musicList, MusicSource);
    }
}

void GameAudioManager::PauseMusic() {
    if (MusicSource) MusicSource->Pause();
}

void GameAudioManager::UnPauseMusic() {
    // The end of an advertisement must not bring back music the player switched off.
    if (music && MusicSource) MusicSource->UnPause();
}

// MusicSource is reached only through musicList, that is, once PlayMusic has added it there.
void GameAudioManager::StopAllSound() {
    for (auto* list : {&AudioList, &AudioList3d, &musicList})
        for (engine::AudioSource* s : *list)
            if (s) s->Stop();
}

// Brings back music only. One-shots that StopAllSound cut off are not replayed, and the check is
// on the music switch, not the sound switch.
void GameAudioManager::PlayAllSound() {
    if (!music) return;
    // Only what was stopped restarts: refreshing the main page must not rewind running music.
    for (engine::AudioSource* s : musicList)
        if (s && !s->clip.empty() && !s->isPlaying()) s->Play();
}

void GameAudioManager::SetGameMusic(bool on) {
    // The switch is set and stored before the null check, so the player's choice is kept even
    // without a MusicSource.
    music = on;
    world().store().SetInt(DataRecoderKey::BGMUSIC_KEY, on ? 1 : 0);
    if (MusicSource == nullptr) return;
    if (!on) {
        if (MusicSource->isPlaying()) MusicSource->Pause();
        return;
    }
    // The back end cannot hold a voice halfway: resuming restarts the clip, also after a pause
    // that stopped it meanwhile.
    if (!MusicSource->isPlaying() && !MusicSource->clip.empty()) MusicSource->Play();
}

void GameAudioManager::SetGameSound(bool on) {
    sound = on;
    world().store().SetInt(DataRecoderKey::SOUND_KEY, on ? 1 : 0);
    if (on)
        UnpauseSoundInGame();
    else
        PauseSoundInGame();
    // Listeners are told last, when the field, the store and the volumes already hold the new
    // state.
    setAudioVolum.Invoke(on);
}

void GameAudioManager::SetAllMusicVolume(float value) {
    value = ClampVolume(value);
    // Stored whatever the sound switch says. Moving the slider to 0.4 while sound is off saves 0.4
    // and leaves the sources at 0; UnpauseSoundInGame applies it later.
    world().store().SetFloat(DataRecoderKey::MUSIC_VOLUM_KEY, value);
    musicVolum = value;
    // With the sound switched off the registered music stays silent until it is on again.
    if (sound)
        for (engine::AudioSource* s : musicList)
            if (s) s->SetVolume(value);
    platform::LogDebug("value" + FloatText(value));
}

void GameAudioManager::SetAllSoundVolume(float value) {
    value = ClampVolume(value);
    world().store().SetFloat(DataRecoderKey::SOUND_VOLUM_KEY, value);
    soundVolum = value;
    if (!sound) return;
    for (auto* list : {&AudioList, &AudioList3d})
        for (engine::AudioSource* s : *list)
            if (s) s->SetVolume(value);
}

// Mutes by volume instead of pausing, so clips run on and their sources become idle as usual.
// soundVolum and musicVolum are left alone, which is what lets UnpauseSoundInGame restore them.
// The music in musicList is muted as well.
void GameAudioManager::PauseSoundInGame() {
    for (auto* list : {&AudioList, &AudioList3d, &musicList})
        for (engine::AudioSource* s : *list)
            if (s) s->SetVolume(0);
}

void GameAudioManager::UnpauseSoundInGame() {
    for (auto* list : {&AudioList, &AudioList3d})
        for (engine::AudioSource* s : *list)
            if (s) s->SetVolume(soundVolum);
    for (engine::AudioSource* s : musicList)
        if (s) s->SetVolume(musicVolum);
}

void GameAudioManager::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::AudioSource>("MusicSource", MusicSource);
    reader.ComponentRef<engine::AudioSource>("SoundSource", SoundSource);
    uiEffectAudios = reader.StringList("uiEffectAudios");
    // Each path passes its current value as the default, so a field missing from the data keeps
    // what it had. Switches and volumes are not read here; they come from the store.
    UIBgm = reader.String("UIBgm", UIBgm);
    GameBgm = reader.String("GameBgm", GameBgm);
    pickup = reader.String("pickup", pickup);
    takeDown = reader.String("takeDown", takeDown);
    born = reader.String("born", born);
    merge = reader.String("merge", merge);
    platformFull = reader.String("platformFull", platformFull);
}

}  // namespace game
