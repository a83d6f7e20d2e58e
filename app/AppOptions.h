#pragma once
// Command-line flags of merge-defense.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<std::uint64_t> frames;  // stop after this many frames
    std::string screenshot;               // PNG written after the frames (window only)
    std::optional<std::string> dataDir;
    std::optional<std::string> saveDir;
    std::optional<std::uint64_t> seed;
    bool device = false;                  // Android code paths against the simulated device
    std::string deviceScenario;           // its scenario file (empty: the shipped one)
    bool autoplay = false;                // the built-in player plays through the input
    std::string autoplayKind = "full";    // --autoplay=basic|lessons|paced|full: how much of the game it uses
    std::optional<std::uint64_t> levels;  // with autoplay: stop when level N is first reached
    std::optional<std::uint64_t> speed;   // battle speed at start: 1, 2 or 4 fixed steps a frame
    std::string scene;                    // load this scene instead of the start scene
    std::string page;                     // open this page over the main page after start-up
    std::optional<bool> fullscreen;       // --fullscreen / --windowed; else the remembered choice
    bool noSound = false;                 // no sound device at all
    bool noMusic = false;                 // sound effects without music, for this run
    std::string language;                 // "zh", "en" or "zh-TW": the game's language
    bool verbose = false;                 // information and trace lines on the console too
    bool help = false;
    bool version = false;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // non-empty: bad command line, exit 2
};

// Accepts "--flag value" and "--flag=value". `args` excludes the program name.
[[nodiscard]] ParseResult ParseAppOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string UsageText();

}  // namespace app
