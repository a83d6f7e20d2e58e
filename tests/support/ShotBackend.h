#pragma once
// The window the screenshot tools draw into: the SDL back end on the software renderer,
// without sound, reading the shipped data. nullptr (and a message) when no display answers.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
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

// What every shot program's world reads: the shipped data, its store and clock, the window, seed 3.
inline engine::WorldConfig ShotConfig(platform::KeyValueStore& store, platform::LocalClock& clock,
                                      render::SdlBackend& backend) {
    engine::WorldConfig cfg;
    cfg.dataDir = MD_DATA_DIR;
    cfg.store = &store;
    cfg.clock = &clock;
    cfg.renderer = &backend;
    cfg.seed = 3;
    return cfg;
}

}  // namespace shot_support
