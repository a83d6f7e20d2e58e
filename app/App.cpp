#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/DeviceAds.h"
#include "app/DeviceRun.h"
#include "app/LaunchSettings.h"
#include "app/PageViewer.h"
#include "app/StartScene.h"
#include "app/WindowState.h"
#include "app/bot/Autoplay.h"
#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/Version.h"
#include "platform/Clock.h"
#include "platform/InstanceLock.h"
#include "platform/KeyValueStore.h"
#include "platform/LargePages.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/device/DeviceSide.h"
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
    return platform::ResolveDataDir(options.dataDir, exePath, {MD_DATA_FROM_BIN, MD_INSTALLED_DATA_DIR});
}

// The data folder holds the game: a missing or unreadable one ends the run with a clear word.
bool DataUsable(const AppOptions& options, const std::string& dataDir) {
    if (dataDir.empty()) {
        std::fprintf(stderr,
                     "merge-defense: the game's data was not found (beside the program, nor in %s); "
                     "give its folder with --data-dir DIR or MD_DATA_DIR\n",
                     MD_INSTALLED_DATA_DIR);
        return false;
    }
    const std::string start =
        dataDir + "/Scenes/" + (options.scene.empty() ? kStartSceneName : options.scene) + ".json";
    std::string text, error;
    bool missing = false;
    if (platform::ReadTextFile(start, text, &error, &missing)) return true;
    if (missing && !options.scene.empty())
        return true;  // a scene named on the command line is reported by name
    std::fprintf(stderr, "merge-defense: the data folder %s is not usable: %s\n", dataDir.c_str(),
                 error.c_str());
    return false;
}

bool KnownPage(const std::string& dataDir, const std::string& name) {
    const std::vector<std::string> pages = PageViewer::AvailablePages(dataDir);
    if (std::find(pages.begin(), pages.end(), name) != pages.end()) return true;
    std::string list;
    for (const std::string& page : pages) list += " " + page;
    std::fprintf(stderr, "merge-defense: no page \"%s\"; the pages are:%s\n", name.c_str(), list.c_str());
    return false;
}

bool Finished(const AppOptions& options, const engine::World& world, std::uint64_t frames) {
    if (world.quitRequested() || gStopRequested.load()) return true;
    return options.frames && frames >= *options.frames;
}

// One shown frame: the world's fixed steps for it, shown once at the end.
void StepFrame(engine::World& world) {
    const int steps = world.StepsThisFrame();
    for (int i = 1; i <= steps; ++i) {
        world.Step(kStep, i == steps);
        platform::FollowHeapWithLargePages();
    }
}

void RunHeadless(const AppOptions& options, engine::World& world) {
    std::uint64_t frames = 0;
    while (!Finished(options, world, frames)) {
        StepFrame(world);
        ++frames;
    }
}

// Fixed 1/60 s steps against the real clock: steps run when their time has come, so the game
// runs at the same speed whatever the display's rate.
// While `suspended` (minimised, out of focus) the world only takes its events, with no time
// passing, a few times a second: nothing plays unseen and the cores rest.
void RunWindowed(const AppOptions& options, engine::World& world, const std::function<bool()>& suspended) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kSuspendedPoll = std::chrono::milliseconds(50);
    std::uint64_t frames = 0;
    double pending = kStep;  // the first frame draws at once
    auto last = Clock::now();
    while (!Finished(options, world, frames)) {
        if (suspended && suspended()) {
            world.Step(0);
            ++frames;
            std::this_thread::sleep_for(kSuspendedPoll);
            last = Clock::now();
            pending = 0;
            continue;
        }
        const auto now = Clock::now();
        pending = std::min(pending + std::chrono::duration<double>(now - last).count(), kMaxCatchUp);
        last = now;
        if (pending < kStep) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kStep - pending));
            continue;
        }
        while (pending >= kStep && !Finished(options, world, frames)) {
            StepFrame(world);
            pending -= kStep;
            ++frames;
        }
    }
}

// The built-in player's headless runs play far faster than the wall clock: their calendar
// follows the game's own steps from the day of launch, so a ten-minute boost lasts ten
// minutes of play and the same seed gives the same game however fast the machine is.
class SteppedClock final : public platform::LocalClock {
  public:
    explicit SteppedClock(platform::DateTime start) : start_(start) {}
    void Follow(const engine::World* world) { world_ = world; }
    [[nodiscard]] platform::DateTime Now() const override {
        const double played = world_ ? world_->time().unscaledTime : 0;
        return start_.AddSeconds(static_cast<std::int64_t>(played));
    }

  private:
    platform::DateTime start_;
    const engine::World* world_ = nullptr;
};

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
    if (!DataUsable(options, dataDir)) return kExitUsage;
    if (!options.page.empty() && !KnownPage(dataDir, options.page)) return kExitUsage;
    std::string saveError;
    const std::string saveDir = platform::ResolveSaveDir(options.saveDir, &saveError);
    std::unique_ptr<platform::InstanceLock> instanceLock;
    if (!saveDir.empty()) {
        platform::InstanceLock::Outcome outcome{};
        std::string lockError;
        instanceLock = platform::InstanceLock::Acquire(saveDir, outcome, &lockError);
        // Two copies on one save would each write their own progress over the other's.
        if (outcome == platform::InstanceLock::Outcome::HeldElsewhere) {
            std::fprintf(stderr, "merge-defense: another copy of the game is running on %s; close it first\n",
                         saveDir.c_str());
            return kExitUsage;
        }
        if (!instanceLock) platform::LogWarning("no lock on the save folder: " + lockError);
    }
    platform::SetStderrLevel(options.verbose ? platform::LogLevel::Debug : platform::LogLevel::Warning);
    // A save folder named on the command line keeps its log beside it (tests, several players).
    const std::string logDir = options.saveDir ? saveDir : platform::ResolveLogDir();
    if (!logDir.empty() && !platform::SetLogFile(logDir + "/merge-defense.log"))
        platform::LogError("cannot open the log file in " + logDir);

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
        sdl.audio = !options.noSound;
        sdl.iconPath = dataDir + "/Art/app-icon.png";
        const WindowState remembered = LoadWindowState(saveDir);
        sdl.rememberedWidth = remembered.width;
        sdl.rememberedHeight = remembered.height;
        sdl.fullscreen = options.fullscreen.value_or(remembered.fullscreen);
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
    LaunchSettings::ApplyLanguage(*store, options.language);
    platform::SystemClock systemClock;
    // From the launch day's midnight: runs on one day see the same calendar at the same play time.
    SteppedClock steppedClock(systemClock.Now().Date());
    const bool stepped = options.headless && options.autoplay;

    engine::WorldConfig config;
    config.dataDir = dataDir;
    config.store = store.get();
    config.clock = stepped ? static_cast<platform::LocalClock*>(&steppedClock) : &systemClock;
    config.renderer = renderer.get();
    config.audio = audio;
    config.seed = options.seed ? *options.seed : std::random_device{}();
    config.systemLanguage = LanguageFromLocale();
    platform::LogInfo("merge-defense " + std::string(game::GameVersion()) + ": data " + dataDir + ", save " +
                      (saveDir.empty() ? "(none)" : saveDir) + ", seed " + std::to_string(config.seed) +
                      (options.headless ? ", headless" : "") + (options.device ? ", simulated device" : ""));

    int exitCode = kExitOk;
    {
        // The device and its ads outlive the world, whose SDK and ad module call them.
        std::unique_ptr<DeviceRun> device;
        std::unique_ptr<DeviceAds> deviceAds;
        auto worldOwner = std::make_unique<engine::World>(config);
        engine::World& world = *worldOwner;
        if (stepped) steppedClock.Follow(&world);
        // Every manager resolves through the current world; the scope outlives the world, whose
        // components still resolve through it while they shut down.
        game::WorldScope scope(world);
        if (options.device) {
            device = std::make_unique<DeviceRun>(world, dataDir, saveDir, options.deviceScenario);
            const platform::Json& ads = device->device().scenario().adsSection();
            deviceAds = DeviceAds::Attach(world, dataDir, options.headless, device->bridge(),
                                          ads.is_object() ? &ads : nullptr);
        }
        // A scene that cannot load leaves nothing to play: a bad command line or broken data.
        if (!LoadStartScene(world, options.scene)) {
            worldOwner.reset();
            return kExitUsage;
        }
        if (!options.page.empty()) PageViewer::Attach(world, options.page);
        if (options.noMusic) LaunchSettings::AttachNoMusic(world);
        // The player hears about a restored, rescued or unwritable save from the game itself.
        game::StoreNotice::Attach(world);
        if (options.speed) world.SetStepsPerFrame(static_cast<int>(*options.speed));
        if (options.autoplay)
            Autoplay::Attach(world, {.mode = options.autoplayKind == "basic"     ? AutoplayMode::Basic
                                             : options.autoplayKind == "lessons" ? AutoplayMode::Lessons
                                             : options.autoplayKind == "paced"   ? AutoplayMode::Paced
                                                                                 : AutoplayMode::Full,
                                     .stopAtLevel = options.levels ? static_cast<int>(*options.levels) : 0});
        std::function<bool()> suspended;
#ifdef MD_HAVE_SDL
        if (window) suspended = [window] { return window->suspended(); };
#endif
        if (options.headless)
            RunHeadless(options, world);
        else
            RunWindowed(options, world, suspended);
#ifdef MD_HAVE_SDL
        if (window) {
            const auto [w, h] = window->windowedSize();
            SaveWindowState(saveDir, {w, h, window->fullscreen()});
        }
#endif

#ifdef MD_HAVE_SDL
        if (window && !options.screenshot.empty()) {
            if (window->SaveScreenshot(options.screenshot))
                platform::LogInfo("screenshot written to " + options.screenshot);
            else
                exitCode = kExitFailure;
        }
#endif
        // Leaving without the window's quit (frames done, autoplay finished) still tells the
        // game, so it saves like a close.
        if (!world.isQuitting()) {
            engine::PlatformEvent quit;
            quit.kind = engine::PlatformEventKind::Quit;
            world.PushEvent(quit);
            world.Step(0);
        }
        worldOwner.reset();
        steppedClock.Follow(nullptr);
    }
    store->Flush();
    platform::SetLogFile({});
    return exitCode;
}

}  // namespace app
