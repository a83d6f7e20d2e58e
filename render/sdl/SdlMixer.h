#pragma once
// Sound through SDL2_mixer: clips are chunks loaded by data-relative path, voices are mixer
// channels. Without an audio device the mixer stays closed and every call answers as if the
// sound had played silently, so the game runs the same.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace render {

class SdlMixer {
  public:
    static constexpr int kChannels = 32;

    // Opens the device when `tryDevice`; a failure is logged once and leaves it silent.
    SdlMixer(std::string dataDir, bool tryDevice);
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    int LoadClip(std::string_view path);
    int Play(int clip, float volume, bool loop);
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    [[nodiscard]] bool IsPlaying(int voice) const;
    void PauseAll(bool paused);
    [[nodiscard]] float ClipLength(int clip) const;
    [[nodiscard]] bool open() const { return open_; }

  private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null while silent
        float length = 0;
    };
    // A voice id names its channel and the play on it, so a stale id never stops a newer sound.
    [[nodiscard]] int ChannelOf(int voice) const;

    std::string dataDir_;
    bool open_ = false;
    int frequency_ = 44100;
    int bytesPerSecond_ = 44100 * 4;
    std::unordered_map<std::string, int> handles_;  // -1 remembers a failed path
    std::vector<Clip> clips_;
    std::array<int, kChannels> channelVoice_{};
    std::unordered_map<int, bool> silentLoops_;  // voices "playing" while the device is closed
    int serial_ = 0;
};

}  // namespace render
