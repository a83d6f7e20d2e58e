/*
 * Keeps the window state as one line of text holding width, height and a 0 or 1 for full screen;
 * the loader accepts only values within the limits it checks.
 */
#include "app/WindowState.h"

#include <sstream>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace app {

namespace {

constexpr const char* kFileName = "/window.txt";
constexpr int kMaxSide = 16384;

}  // namespace

WindowState LoadWindowState(const std::string& saveDir) {
    WindowState state;
    std::string text;
    bool missing = false;
    if (saveDir.empty() || !platform::ReadTextFile(saveDir + kFileName, text, nullptr, &missing))
        return state;
    std::istringstream in(text);
    // Parsed into a second object, so a half-read file cannot leak into the defaults returned on
    // damage.
    WindowState read;
    int fullscreen = 0;
    // "1280 720 1" is a full-screen state, while "0 720 0", "1280 720 2" and a side of 16385 all
    // count as damaged.
    if (!(in >> read.width >> read.height >> fullscreen) || read.width <= 0 || read.height <= 0 ||
        read.width > kMaxSide || read.height > kMaxSide || (fullscreen != 0 && fullscreen != 1)) {
        platform::LogWarning("the remembered window size in " + saveDir + kFileName +
                             " is damaged; using the default");
        return state;
    }
    read.fullscreen = fullscreen == 1;
    return read;
}

void SaveWindowState(const std::string& saveDir, const WindowState& state) {
    // Without a usable size nothing is written, and an earlier file stays as it was.
    if (saveDir.empty() || state.width <= 0 || state.height <= 0) return;
    const std::string text = std::to_string(state.width) + " " + std::to_string(state.height) + " " +
                             (state.fullscreen ? "1" : "0") + "\n";
    std::string error;
    if (!platform::WriteTextFileAtomic(saveDir + kFileName, text, &error))
        platform::LogWarning("cannot remember the window size: " + error);
}

}  // namespace app
