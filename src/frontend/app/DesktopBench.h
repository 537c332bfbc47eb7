#pragma once

#include <iosfwd>

namespace Frontend {

struct DesktopOptions;

// glimmet --bench: the window's figures on the largest level. On a fresh data folder the game is brought to level 14
// with the debug key D and the level-end button, a level-5 character is put on every lane slot and the miners are
// given WARM_UP_SECONDS to get to work; then MEASURED_FRAMES frames (a minute of play) run as fast as they draw,
// each one timed from the step through the drawing to the present. One JSON line on out: the frame times' median,
// 99th percentile and longest, the time from the process's start to its first presented frame and to the game
// scene's first frame, and the resident memory after the minute (with its peak).
class DesktopBench {
public:
    static constexpr int LEVEL = 14;
    static constexpr int CHARACTER_LEVEL = 5;
    static constexpr double WARM_UP_SECONDS = 4;
    static constexpr int MEASURED_FRAMES = 3600;

    // The exit status: 0 done, 1 the level could not be set up or no window opened.
    static int Run(const DesktopOptions& options, std::ostream& out, std::ostream& err);

    // Milliseconds since the process started (from the kernel's start time, which counts in hundredths of a second);
    // negative when that cannot be read.
    static double MillisecondsSinceProcessStart();
    // The resident and the peak resident memory, in bytes; 0 when they cannot be read.
    static long ResidentBytes();
    static long PeakResidentBytes();
};

} // namespace Frontend
