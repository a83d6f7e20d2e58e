#pragma once
// Runs the game with parsed options: picks the back end, opens the save store and the log,
// builds the one world and steps it until the frames are done or the player quits.

#include <string>

#include "app/AppOptions.h"

namespace app {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // ran, but something asked for failed (screenshot)
inline constexpr int kExitUsage = 2;    // bad command line or no display

// `exePath` is argv[0], used to find the data folder beside the program.
int RunApp(const AppOptions& options, const std::string& exePath);

// Set from a signal handler: the loop ends after the current frame and quits cleanly.
void RequestStop();

}  // namespace app
