#pragma once
// The window the screenshot tools draw into: the SDL back end on the software renderer,
// without sound, reading the shipped data. nullptr (and a message) when no display answers.

#include <cstdio>
#include <memory>
#include <string>

#include "render/sdl/SdlBackend.h"

namespace shot_support {

inline std::unique_ptr<render::SdlBackend> MakeShotBackend() {
    render::SdlOptions options;
    options.dataDir = MD_DATA_DIR;
    options.software = true;
    options.audio = false;
    std::string error;
    auto backend = render::SdlBackend::Create(options, &error);
    if (!backend) std::fprintf(stderr, "no window: %s\n", error.c_str());
    return backend;
}

}  // namespace shot_support
