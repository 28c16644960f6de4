#pragma once

#include <deque>

namespace app {

// Real frame times for the F3 overlay: the average over the last second and the worst over the
// last few, as measured (the engine's step is capped; this is not, so a stall shows in full).
class FrameTimes {
public:
    static constexpr double kAverageSeconds = 1.0;
    static constexpr double kWorstSeconds = 5.0;

    // A frame of `seconds` that ended at `now` (seconds on any steady clock).
    void Add(double now, double seconds);
    double Average() const;  // seconds; 0 before the first frame
    double Worst() const;    // seconds

private:
    struct Sample {
        double end, seconds;
    };
    std::deque<Sample> samples_;
};

}  // namespace app
