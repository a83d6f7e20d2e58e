#pragma once
// A parser of outside input, exercised with arbitrary bytes. A target is a file in
// fuzz/targets/ holding
//
//   MD_FUZZ_TARGET(name) { ParseSomething(AsText(data, size)); }
//
// and, optionally, a folder fuzz/corpus/<name>/ of inputs: the fuzz build makes it a libFuzzer
// program fuzz_<name>, and the test suite replays its corpus through it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace md_fuzz {

using Body = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Body body;
};

// Every target linked into the program, in no particular order.
std::vector<Target>& Targets();
bool Register(const char* name, Body body);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace md_fuzz

#define MD_FUZZ_TARGET(name)                                                \
    static void md_fuzz_##name(const std::uint8_t* data, std::size_t size); \
    [[maybe_unused]] static const bool md_fuzz_registered_##name =          \
        ::md_fuzz::Register(#name, &md_fuzz_##name);                        \
    static void md_fuzz_##name([[maybe_unused]] const std::uint8_t* data, [[maybe_unused]] std::size_t size)
