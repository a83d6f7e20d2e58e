/*
 * Stands in for a sound device by keeping only bookkeeping. LoadClip turns a path into an index
 * into clips_, and Play, ClipLength and the voice calls work on the numbers handed out. Only
 * looping voices are stored in loops_, so Stop, SetVolume and IsPlaying find nothing for a
 * one-shot.
 */
#include "render/null/NullAudio.h"

#include <algorithm>
#include <limits>

#include "platform/Log.h"
#include "render/null/WavLength.h"

namespace render {

NullAudio::NullAudio(std::string dataDir) : dataDir_(std::move(dataDir)) {}

int NullAudio::LoadClip(std::string_view path) {
    if (path.empty()) {
        platform::LogError("NullAudio: clip with an empty path");
        return -1;
    }
    const std::string key(path);
    if (auto it = handles_.find(key); it != handles_.end()) return it->second;
    Clip clip{key, 0};
    if (!dataDir_.empty()) {
        const WavInfo info = ReadWavInfo(dataDir_ + "/" + key);
        // A bad file is logged once and still gets a handle, since the path is cached below and
        // later loads return early.
        if (!info.problem.empty()) platform::LogError("NullAudio: clip \"" + key + "\" " + info.problem);
        clip.length = info.seconds;
    }
    const int handle = static_cast<int>(clips_.size());
    clips_.push_back(std::move(clip));
    handles_.emplace(key, handle);
    return handle;
}

int NullAudio::Play(int clip, float volume, bool loop, float /*pitch*/) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    const int voice = nextVoice_;
    // Wraps to 0 because signed overflow is undefined and a negative voice would look like the -1
    // of a failed Play. One-shots use up numbers too.
    nextVoice_ = nextVoice_ == std::numeric_limits<int>::max() ? 0 : nextVoice_ + 1;
    if (loop) loops_[voice] = Voice{clip, std::clamp(volume, 0.0f, 1.0f)};
    return voice;
}

void NullAudio::Stop(int voice) {
    loops_.erase(voice);
}

void NullAudio::SetVolume(int voice, float volume) {
    if (auto it = loops_.find(voice); it != loops_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudio::IsPlaying(int voice) const {
    return loops_.contains(voice);
}

float NullAudio::VoiceVolume(int voice) const {
    const auto it = loops_.find(voice);
    return it == loops_.end() ? -1.0f : it->second.volume;
}

float NullAudio::ClipLength(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return 0;
    return clips_[static_cast<std::size_t>(clip)].length;
}

}  // namespace render
