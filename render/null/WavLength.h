#pragma once
// Duration of a PCM WAV file read from its header, for clip lengths when no mixer is open.
// Header-only so either back end can use it.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace render {

namespace wav_detail {

inline std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

inline std::uint16_t ReadU16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

}  // namespace wav_detail

struct WavInfo {
    float seconds = 0;    // of sound data
    std::string problem;  // empty for a sound PCM WAV file
};

// Reads the header. A file that is absent, not a WAV, or cut shorter than its data says is
// a problem, named for the log.
inline WavInfo ReadWavInfo(const std::string& path) {
    WavInfo info;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        info.problem = "cannot be read";
        return info;
    }
    const auto fileBytes = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    char header[12];
    if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        info.problem = "is not a WAV file";
        return info;
    }
    std::uint32_t byteRate = 0;
    // Walk the chunks; "fmt " gives the byte rate, "data" the size. Bounded so a damaged
    // header cannot loop for long.
    for (int chunks = 0; chunks < 64; ++chunks) {
        char chunk[8];
        if (!in.read(chunk, 8)) break;
        const std::uint32_t size = wav_detail::ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) break;
            byteRate = wav_detail::ReadU32(fmt + 8);
            if (wav_detail::ReadU16(fmt + 12) == 0) break;
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) break;
            const auto start = static_cast<std::uint64_t>(in.tellg());
            if (start + size > fileBytes) {
                info.problem = "is cut short: " + std::to_string(fileBytes - start) + " of its " +
                               std::to_string(size) + " bytes of sound";
            }
            info.seconds = static_cast<float>(static_cast<double>(size) / byteRate);
            return info;
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
        if (!in) break;
    }
    info.problem = "has a damaged WAV header";
    return info;
}

// Seconds of sound data; 0 when the file is absent or not a WAV.
inline float WavFileLength(const std::string& path) {
    return ReadWavInfo(path).seconds;
}

}  // namespace render
