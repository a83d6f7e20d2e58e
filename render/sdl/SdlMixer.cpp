/*
 * Loads sound files into mixer chunks and plays them, handing out plain ints: a clip handle
 * indexes clips_, a voice id combines a channel with a play counter. LoadClip comes first, since
 * Play and ClipLength take its handle. Play records each new voice in channelVoice_; Stop,
 * SetVolume and IsPlaying then look the id up through ChannelOf, which turns down ids whose
 * channel has been reused. While open_ is false voices are only numbers, and just the looping ones
 * are remembered.
 */
#include "render/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/Log.h"
#include "render/null/WavLength.h"
#include "render/sdl/SdlTextures.h"

namespace render {

SdlMixer::SdlMixer(std::string dataDir, bool tryDevice) : dataDir_(std::move(dataDir)) {
    // -1 marks a channel without a voice; zeros would match voice id 0.
    channelVoice_.fill(-1);
    if (!tryDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::LogWarning(std::string("SdlBackend: no audio device, running silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        platform::LogWarning(std::string("SdlBackend: cannot open audio, running silent: ") + Mix_GetError());
        // The destructor skips its shutdown while open_ is false, so the steps already taken are
        // undone here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Uint16 format = 0;
    int channels = 2;
    // Lengths depend on the format the device really opened with. At 44100 Hz, stereo, 16 bits
    // this is 44100 * 2 * 2 = 176400.
    if (Mix_QuerySpec(&frequency_, &format, &channels) != 0)
        bytesPerSecond_ = frequency_ * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}

SdlMixer::~SdlMixer() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    if (open_) Mix_HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlMixer::LoadClip(std::string_view path) {
    const std::string key(path);
    // Failures are cached as -1 too, so a bad path is logged once and not tried again.
    if (auto it = handles_.find(key); it != handles_.end()) return it->second;
    if (!IsSafeDataPath(key)) {
        platform::LogError("SdlBackend: clip path refused: \"" + key + "\"");
        handles_.emplace(key, -1);
        return -1;
    }
    const std::string full = dataDir_.empty() ? key : dataDir_ + "/" + key;
    Clip clip;
    // The mixer takes a cut or garbled file without a word; say so, then let it try.
    const WavInfo info = ReadWavInfo(full);
    if (!info.problem.empty() && std::filesystem::is_regular_file(full))
        platform::LogError("SdlBackend: clip \"" + key + "\" " + info.problem);
    if (open_) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec)) {
            platform::LogError("SdlBackend: cannot load clip \"" + key + "\": no file " + full);
            handles_.emplace(key, -1);
            return -1;
        }
        clip.chunk = Mix_LoadWAV(full.c_str());
        if (!clip.chunk) {
            platform::LogError("SdlBackend: cannot load clip \"" + key + "\": " + Mix_GetError());
            handles_.emplace(key, -1);
            return -1;
        }
        // The chunk is already converted to the device format: 352800 bytes at 176400 a second
        // last 2 seconds.
        clip.length = bytesPerSecond_ > 0
                          ? static_cast<float>(clip.chunk->alen) / static_cast<float>(bytesPerSecond_)
                          : 0;
    } else {
        clip.length = info.seconds;
    }
    const int handle = static_cast<int>(clips_.size());
    clips_.push_back(clip);
    handles_.emplace(key, handle);
    return handle;
}

int SdlMixer::ChannelOf(int voice) const {
    if (voice < 0) return -1;
    // Voice 101 is play 3 on channel 5, as 3 * 32 + 5 = 101. Negative ids are turned away first
    // because their remainder would index before the array.
    const int channel = voice % kChannels;
    return channelVoice_[static_cast<std::size_t>(channel)] == voice ? channel : -1;
}

int SdlMixer::Play(int clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    // Wraps to 0 early enough that serial_ * kChannels + channel still fits an int.
    serial_ = serial_ >= std::numeric_limits<int>::max() / kChannels - 1 ? 0 : serial_ + 1;
    if (!open_) {
        // A one-shot is not stored, so IsPlaying reports it finished at once; a loop lasts until
        // Stop.
        const int voice = serial_ * kChannels;
        if (loop) silentLoops_[voice] = true;
        return voice;
    }
    const int channel = Mix_PlayChannel(-1, clips_[static_cast<std::size_t>(clip)].chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel busy
    // A channel keeps the volume of its previous sound, so it is set on every play.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const int voice = serial_ * kChannels + channel;
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlMixer::Stop(int voice) {
    if (!open_) {
        silentLoops_.erase(voice);
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = -1;
}

void SdlMixer::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixer::IsPlaying(int voice) const {
    if (!open_) return silentLoops_.contains(voice);
    const int channel = ChannelOf(voice);
    // A paused voice still counts as playing: it resumes with PauseAll(false).
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixer::PauseAll(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

float SdlMixer::ClipLength(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return 0;
    return clips_[static_cast<std::size_t>(clip)].length;
}

}  // namespace render
