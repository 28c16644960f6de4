#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct ProcessorInfo {
    int count = 0;  // logical processors
    int mhz = 0;    // frequency in MHz; 0 when the machine does not say
};

// The machine the game runs on, as the game sees it: processors and screen size. Both can be
// set, so that a run behaves as on another machine (`--cpu 4x1800`, `--screen 1920x1080`).
class Device {
  public:
    static int ProcessorCount();
    static int ProcessorFrequencyMHz();
    static ProcessorInfo Processor();
    static void SetProcessor(int count, int mhz);
    // Back to this machine's own values.
    static void ResetProcessor();
    // What this machine reports: online processors, and the maximum frequency from cpufreq, else
    // the first "cpu MHz" line of /proc/cpuinfo.
    static ProcessorInfo DetectProcessor();
    // "COUNTxMHZ" with both parts positive integers (e.g. "8x2400"); empty otherwise.
    static std::optional<ProcessorInfo> ParseProcessor(std::string_view text);
};

}  // namespace platform
