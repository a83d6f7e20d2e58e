// The libFuzzer entry of a program built from one target.

#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected input logs an error: a level above them all keeps the run quiet.
    platform::SetStderrLevel(
        static_cast<platform::LogLevel>(static_cast<int>(platform::LogLevel::Error) + 1));
    if (md_fuzz::Targets().size() != 1) {
        std::fprintf(stderr, "a fuzz program holds exactly one target\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    md_fuzz::Targets().front().body(data, size);
    return 0;
}
