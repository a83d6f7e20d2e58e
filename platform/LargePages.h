#pragma once
// Keeps the main heap on 2 MiB pages. A battle frame reads thousands of small objects spread
// over several megabytes; on 4 KiB pages most of those reads also miss the processor's
// address-translation cache. Linux only; elsewhere, or where the kernel declines, a no-op.

namespace platform {

// Marks the heap for large pages and folds what it grew since the last call into them.
// One compare when the heap did not grow: meant for once a frame, on the world's thread. It
// changes how the whole process allocates, so the programs that want it call it (the game's
// frame loop, the battle benchmark); worlds and tests do not.
void FollowHeapWithLargePages();

}  // namespace platform
