#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/StartScene.h"
#include "engine/World.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "render/null/NullAudio.h"
#include "render/null/NullRenderer.h"
#include "ui/core/StoreNotice.h"
#ifdef MD_HAVE_SDL
#include "render/sdl/SdlBackend.h"
#endif

namespace app {

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A stalled frame (debugger, window drag) is not caught up beyond this.
constexpr double kMaxCatchUp = 0.25;

std::atomic<bool> gStopRequested{false};  // written by the signal handler only

engine::SystemLanguage LanguageFromLocale() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        if (!value || !*value) continue;
        const std::string s(value);
        if (s.starts_with("zh_TW") || s.starts_with("zh_HK") || s.starts_with("zh_MO"))
            return engine::SystemLanguage::ChineseTraditional;
        if (s.starts_with("zh")) return engine::SystemLanguage::ChineseSimplified;
        if (s.starts_with("ja")) return engine::SystemLanguage::Japanese;
        if (s.starts_with("en") || s == "C" || s.starts_with("C.") || s == "POSIX")
            return engine::SystemLanguage::English;
        return engine::SystemLanguage::Other;
    }
    return engine::SystemLanguage::English;
}

std::string DataDirFor(const AppOptions& options, const std::string& exePath) {
    std::string dir = platform::ResolveDataDir(options.dataDir, exePath);
    std::error_code ec;
    if (!options.dataDir && !std::filesystem::is_directory(dir, ec)) dir = MD_DEFAULT_DATA_DIR;
    return dir;
}

bool Finished(const AppOptions& options, const engine::World& world, std::uint64_t frames) {
    if (world.quitRequested() || gStopRequested.load()) return true;
    return options.frames && frames >= *options.frames;
}

void RunHeadless(const AppOptions& options, engine::World& world) {
    std::uint64_t frames = 0;
    while (!Finished(options, world, frames)) {
        world.Step(kStep);
        ++frames;
    }
}

// Fixed 1/60 s steps against the real clock: steps run when their time has come, so the game
// runs at the same speed whatever the display's rate.
void RunWindowed(const AppOptions& options, engine::World& world) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t frames = 0;
    double pending = kStep;  // the first frame draws at once
    auto last = Clock::now();
    while (!Finished(options, world, frames)) {
        const auto now = Clock::now();
        pending = std::min(pending + std::chrono::duration<double>(now - last).count(), kMaxCatchUp);
        last = now;
        if (pending < kStep) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kStep - pending));
            continue;
        }
        while (pending >= kStep && !Finished(options, world, frames)) {
            world.Step(kStep);
            pending -= kStep;
            ++frames;
        }
    }
}

}  // namespace

void RequestStop() {
    gStopRequested.store(true);
}

int RunApp(const AppOptions& options, const std::string& exePath) {
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr,
                     "merge-defense: --screenshot needs a window; run without --headless (under xvfb-run on "
                     "a machine without a display)\n");
        return kExitUsage;
    }
    const std::string dataDir = DataDirFor(options, exePath);
    std::string saveError;
    const std::string saveDir = platform::ResolveSaveDir(options.saveDir, &saveError);
    if (!saveDir.empty() && !platform::SetLogFile(saveDir + "/merge-defense.log"))
        platform::LogError("cannot open the log file in " + saveDir);

    // Back ends before the store, so a missing display costs nothing.
    std::unique_ptr<engine::RenderBackend> renderer;
    std::unique_ptr<engine::AudioBackend> silentAudio;
    engine::AudioBackend* audio = nullptr;
#ifdef MD_HAVE_SDL
    render::SdlBackend* window = nullptr;
#endif
    if (options.headless) {
        renderer = std::make_unique<render::NullRenderer>();
        silentAudio = std::make_unique<render::NullAudio>(dataDir);
        audio = silentAudio.get();
    } else {
#ifdef MD_HAVE_SDL
        render::SdlOptions sdl;
        sdl.dataDir = dataDir;
        sdl.vsync = true;
        std::string error;
        auto backend = render::SdlBackend::Create(sdl, &error);
        if (!backend) {
            std::fprintf(stderr,
                         "merge-defense: no display (%s).\nRun with --headless to play without a window.\n",
                         error.c_str());
            return kExitUsage;
        }
        window = backend.get();
        audio = backend.get();
        renderer = std::move(backend);
#else
        std::fprintf(stderr, "merge-defense: built without a window back end; run with --headless\n");
        return kExitUsage;
#endif
    }

    std::unique_ptr<platform::KeyValueStore> store;
    if (!saveDir.empty()) store = platform::OpenSqliteStore(saveDir + "/save.db");
    if (!store) {
        platform::LogError("no save file could be opened; progress of this run is not kept");
        store = platform::MakeUnsavedStore();
    }
    platform::SystemClock clock;

    engine::WorldConfig config;
    config.dataDir = dataDir;
    config.store = store.get();
    config.clock = &clock;
    config.renderer = renderer.get();
    config.audio = audio;
    config.seed = options.seed ? *options.seed : std::random_device{}();
    config.systemLanguage = LanguageFromLocale();
    platform::LogInfo("merge-defense " MD_VERSION ": data " + dataDir + ", save " +
                      (saveDir.empty() ? "(none)" : saveDir) + ", seed " + std::to_string(config.seed) +
                      (options.headless ? ", headless" : "") + (options.device ? ", simulated device" : ""));

    int exitCode = kExitOk;
    {
        auto worldOwner = std::make_unique<engine::World>(config);
        engine::World& world = *worldOwner;
        // Every manager resolves through the current world; the scope outlives the world, whose
        // components still resolve through it while they shut down.
        game::WorldScope scope(world);
        // A scene asked for by name that cannot load is a bad command line.
        if (!LoadStartScene(world, options.scene) && !options.scene.empty()) {
            worldOwner.reset();
            return kExitUsage;
        }
        // The player hears about a restored, rescued or unwritable save from the game itself.
        game::StoreNotice::Attach(world);
        if (options.autoplay) Autoplay::Attach(world, options.levels ? static_cast<int>(*options.levels) : 0);
        if (options.headless)
            RunHeadless(options, world);
        else
            RunWindowed(options, world);

#ifdef MD_HAVE_SDL
        if (window && !options.screenshot.empty()) {
            if (window->SaveScreenshot(options.screenshot))
                platform::LogInfo("screenshot written to " + options.screenshot);
            else
                exitCode = kExitFailure;
        }
#endif
        // Leaving without the window's quit still tells the game, so it saves like a close.
        if (!world.quitRequested()) {
            engine::PlatformEvent quit;
            quit.kind = engine::PlatformEventKind::Quit;
            world.PushEvent(quit);
            world.Step(0);
        }
        worldOwner.reset();
    }
    store->Flush();
    platform::SetLogFile({});
    return exitCode;
}

}  // namespace app
