#pragma once
// A small PCM WAV made in memory for the audio tests.

#include <cstdint>
#include <string>

namespace render_test {

// `seconds` of silent 16-bit mono at 8 kHz, with an odd-sized chunk before the data so a
// reader has to honour chunk padding.
inline std::string MakeWav(double seconds) {
    const std::uint32_t rate = 8000, byteRate = rate * 2;
    const auto dataSize = static_cast<std::uint32_t>(seconds * byteRate);
    std::string w;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](std::uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    w += "RIFF";
    u32(4 + 8 + 16 + 8 + 4 + 8 + dataSize);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(byteRate);
    u16(2);
    u16(16);
    w += "LIST";
    u32(3);
    w += "abc";
    w += '\0';  // pad byte
    w += "data";
    u32(dataSize);
    w.append(dataSize, '\0');
    return w;
}

}  // namespace render_test
