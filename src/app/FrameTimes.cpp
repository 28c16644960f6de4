/*
 * Keeps recent frames in one deque, oldest first, which Add trims and the two queries scan.
 */
#include "app/FrameTimes.h"

#include <algorithm>

namespace app {

void FrameTimes::Add(double now, double seconds) {
    samples_.push_back({now, std::max(0.0, seconds)});
    // The newest frame always stays, however long it took.
    while (samples_.size() > 1 && samples_.front().end < now - kWorstSeconds) samples_.pop_front();
}

double FrameTimes::Average() const {
    if (samples_.empty()) return 0;
    const double since = samples_.back().end - kAverageSeconds;
    double total = 0;
    int n = 0;
    // Counts back from the newest frame. With ends at 9.2, 9.6 and 10.4 the cut is 9.4, so two are
    // averaged.
    for (auto it = samples_.rbegin(); it != samples_.rend() && (n == 0 || it->end >= since); ++it, ++n)
        total += it->seconds;
    return total / n;
}

double FrameTimes::Worst() const {
    double worst = 0;
    for (const Sample& s : samples_) worst = std::max(worst, s.seconds);
    return worst;
}

}  // namespace app
