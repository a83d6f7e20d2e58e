#pragma once
// Silent audio: clip handles per path, voices that play without sound. A looping voice plays
// until stopped; a one-shot counts as finished at once, so nothing waits on a sound headless.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Backend.h"

namespace render {

class NullAudio final : public engine::AudioBackend {
  public:
    // With a data folder, clip lengths are read from WAV headers; without one they are 0.
    explicit NullAudio(std::string dataDir = {});

    int LoadClip(std::string_view path) override;
    int Play(int clip, float volume, bool loop, float pitch) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void PauseAll(bool paused) override { paused_ = paused; }
    [[nodiscard]] float ClipLength(int clip) const override;

    [[nodiscard]] bool paused() const { return paused_; }
    [[nodiscard]] int playCount() const { return nextVoice_; }
    // Volume last set on a voice; -1 for an unknown voice.
    [[nodiscard]] float VoiceVolume(int voice) const;

  private:
    struct Clip {
        std::string path;
        float length = 0;
    };
    struct Voice {
        int clip = -1;
        float volume = 1;
    };
    std::string dataDir_;
    std::unordered_map<std::string, int> handles_;
    std::vector<Clip> clips_;
    std::unordered_map<int, Voice> loops_;  // one-shots end at once and are not kept
    int nextVoice_ = 0;
    bool paused_ = false;
};

}  // namespace render
