#pragma once
// The window's size and full-screen choice, remembered in the save folder between runs.

#include <string>

namespace app {

struct WindowState {
    int width = 0;  // 0: none remembered
    int height = 0;
    bool fullscreen = false;
};

// A missing or damaged file gives the defaults (logged when damaged).
[[nodiscard]] WindowState LoadWindowState(const std::string& saveDir);
void SaveWindowState(const std::string& saveDir, const WindowState& state);

}  // namespace app
