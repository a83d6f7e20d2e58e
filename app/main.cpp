// merge-defense: the game in a phone-shaped window, or headless for tests and simulations.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "foundation/Version.h"

namespace {

extern "C" void OnStopSignal(int) {
    app::RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParseResult parsed = app::ParseAppOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "merge-defense: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return app::kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return app::kExitOk;
    }
    if (parsed.options.version) {
        std::printf("merge-defense %s\n", std::string(game::GameVersion()).c_str());
        return app::kExitOk;
    }
    // Ctrl-C and kill end the run like closing the window: the game saves first.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return app::RunApp(parsed.options, argc > 0 ? argv[0] : "merge-defense");
}
