#pragma once
// Plays a clip through the world's audio back end. Without a back end everything is
// silent and isPlaying stays false. Position is ignored: all sound is 2-D.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
  public:
    std::string clip;  // data path, "Sounds/merge.wav"
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    // Starts the clip from its beginning (a playing one restarts).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // The back end cannot hold a voice halfway, so a paused clip resumes from its beginning.
    void Pause();
    void UnPause();
    // Plays `clipPath` once over whatever plays, at volume x volumeScale.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPaused() const { return paused_; }
    // Seconds; 0 when the clip cannot load.
    [[nodiscard]] float clipLength();

    // Applied at once to what plays (fields changed directly apply at the next Update).
    void SetVolume(float v);
    void SetMute(bool m);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Load(ComponentReader& reader) override;

  private:
    [[nodiscard]] int ClipHandle(const std::string& path);
    [[nodiscard]] float EffectiveVolume(float scale = 1) const;
    void ApplyVolume();

    int voice_ = -1;
    struct OneShot {
        int voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    std::string cachedPath_;
    int cachedClip_ = -1;
    bool paused_ = false;
    float appliedVolume_ = 1;
    bool appliedMute_ = false;
};

}  // namespace engine
