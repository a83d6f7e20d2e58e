/*
 * Turns the source's public fields into voices of the world's audio back end: one main voice in
 * voice_, where -1 means none, and a list of overlapping one-shots. Play resolves the clip path to
 * a handle, starts a voice and records the volume and mute it used. Update compares those records
 * with the fields and pushes a change to the live voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"
#include "engine/scene/Resources.h"

namespace engine {

// A result of 0 or more also proves that the back end exists, and Play and clipLength use
// world().audio() on that ground. A failed lookup is cached like a good one.
int AudioSource::ClipHandle(const std::string& path) {
    if (!world().audio() || path.empty()) return -1;
    if (path != cachedPath_) {
        cachedPath_ = path;
        cachedClip_ = world().resources().AudioClip(path);
    }
    return cachedClip_;
}

// Volume is held to 0..1 but scale only from below: volume 0.5 with scale 3 gives 1.5.
float AudioSource::EffectiveVolume(float scale) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale);
}

void AudioSource::Play() {
    AudioBackend* audio = world().audio();
    if (audio && voice_ >= 0) audio->Stop(voice_);
    voice_ = -1;
    paused_ = false;
    const int handle = ClipHandle(clip);
    if (handle < 0) return;
    voice_ = audio->Play(handle, EffectiveVolume(), loop, pitch);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::Stop() {
    paused_ = false;
    AudioBackend* audio = world().audio();
    if (audio) {
        if (voice_ >= 0) audio->Stop(voice_);
        for (const OneShot& s : oneShots_) audio->Stop(s.voice);
    }
    voice_ = -1;
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioBackend* audio = world().audio();
    // A clip that has already ended doesn't count as paused, so a later UnPause won't restart it.
    // One-shots play on.
    if (!audio || voice_ < 0 || !audio->IsPlaying(voice_)) return;
    audio->Stop(voice_);
    voice_ = -1;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (paused_) Play();
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    AudioBackend* audio = world().audio();
    if (!audio || clipPath.empty()) return;
    // Goes round ClipHandle so the main clip's handle stays in the one-entry cache.
    const int handle = world().resources().AudioClip(clipPath);
    if (handle < 0) return;
    const int voice = audio->Play(handle, EffectiveVolume(volumeScale), false, pitch);
    if (voice >= 0) oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
    const AudioBackend* audio = world().audio();
    if (!audio) return false;
    if (voice_ >= 0 && audio->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [audio](const OneShot& s) { return audio->IsPlaying(s.voice); });
}

float AudioSource::clipLength() {
    const int handle = ClipHandle(clip);
    return handle < 0 ? 0.0f : world().audio()->ClipLength(handle);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    ApplyVolume();
}

void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    AudioBackend* audio = world().audio();
    if (!audio) return;
    if (voice_ >= 0) audio->SetVolume(voice_, EffectiveVolume());
    // Each one-shot kept its own scale so its volume can be worked out afresh here.
    for (const OneShot& s : oneShots_) audio->SetVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    AudioBackend* audio = world().audio();
    if (!audio) return;
    std::erase_if(oneShots_, [audio](const OneShot& s) { return !audio->IsPlaying(s.voice); });
    if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

void AudioSource::Load(ComponentReader& reader) {
    // Current values serve as fallbacks, so a field absent from the file keeps its default.
    clip = reader.String("clip", clip);
    volume = reader.Float("volume", volume);
    pitch = reader.Float("pitch", pitch);
    loop = reader.Bool("loop", loop);
    mute = reader.Bool("mute", mute);
    playOnAwake = reader.Bool("playOnAwake", playOnAwake);
}

}  // namespace engine
