/*
 * Answers how many processors the machine has and how fast they are, from an override if one is
 * set, else from values detected once and cached. The override lives in process-wide atomics, and
 * its count alone decides whether both numbers come from it.
 */
#include "platform/services/Device.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

namespace platform {

namespace {

struct DeviceState {
    std::atomic<int> count{0};  // 0: not set, use the detected value
    std::atomic<int> mhz{0};
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

const ProcessorInfo& Detected() {
    // Detection runs on the first call that finds no override; later calls reuse the result, even
    // after ResetProcessor.
    static const ProcessorInfo info = Device::DetectProcessor();
    return info;
}

int ReadMaxFrequencyMHz() {
    // cpufreq gives the rated maximum in kHz: steadier than the current clock in /proc/cpuinfo.
    std::ifstream cpufreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long khz = 0;
    // For example, 3600000 kHz gives 3600 MHz; a missing or zero value falls through to
    // /proc/cpuinfo.
    if (cpufreq >> khz && khz > 0) return static_cast<int>(khz / 1000);

    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (!line.starts_with("cpu MHz")) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        try {
            const double mhz = std::stod(line.substr(colon + 1));
            if (mhz > 0) return static_cast<int>(std::lround(mhz));
        } catch (const std::exception&) {
        }
        // The first line with a colon decides: if its value is no positive number, the frequency
        // is unknown (0).
        return 0;
    }
    return 0;
}

bool ParsePositive(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "2400MHz" fails, as do "0", "-4" and numbers beyond int.
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace

ProcessorInfo Device::DetectProcessor() {
    ProcessorInfo info;
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    info.count = online > 0 ? static_cast<int>(online) : 1;
    info.mhz = ReadMaxFrequencyMHz();
    return info;
}

int Device::ProcessorCount() {
    const int set = State().count;
    return set > 0 ? set : Detected().count;
}

int Device::ProcessorFrequencyMHz() {
    // Tests the count, not the frequency, since an override may hold 0 MHz to mean unknown.
    const int set = State().count;
    return set > 0 ? State().mhz.load() : Detected().mhz;
}

ProcessorInfo Device::Processor() { return {ProcessorCount(), ProcessorFrequencyMHz()}; }

void Device::SetProcessor(int count, int mhz) {
    // The frequency goes in before the count, because a positive count is what switches readers to
    // the override.
    State().mhz = mhz < 0 ? 0 : mhz;
    State().count = count < 1 ? 1 : count;
}

void Device::ResetProcessor() {
    State().count = 0;
    State().mhz = 0;
}

std::optional<ProcessorInfo> Device::ParseProcessor(std::string_view text) {
    // Splits at the first x: "8x2400" gives 8 and 2400, while "8x24x2" fails because "24x2" is not
    // a number.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    ProcessorInfo info;
    if (!ParsePositive(text.substr(0, x), info.count) || !ParsePositive(text.substr(x + 1), info.mhz)) {
        return std::nullopt;
    }
    return info;
}


}  // namespace platform
