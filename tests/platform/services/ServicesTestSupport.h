#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "support/TempDir.h"

namespace services_test {

using testing_support::ReadFile;
using testing_support::WriteFile;

class TempDir : public testing_support::TempDir {
  public:
    TempDir() : testing_support::TempDir("platform-services") {}

    std::filesystem::path operator/(const std::string& name) const { return path() / name; }
};

// Makes the disk look full for this process until the guard ends: no file grows past `bytes`
// (by default the first page, which SQLite's journal appends beyond). A write across the limit
// is cut short there, as on a disk that fills during it.
class DiskFull {
  public:
    explicit DiskFull(rlim_t bytes = 1024) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

struct Captured {
    std::string message;
    platform::LogType type;
};

// Records every Log message while alive and keeps them off stderr.
class LogCapture {
  public:
    LogCapture() : printed_(platform::Log::PrintEnabled()) {
        platform::Log::SetPrintEnabled(false);
        platform::Log::ResetStorageWarning();  // each test hears its own first storage failure
        handle_ = platform::Log::AddListener(
            [this](const std::string& message, const std::string&, platform::LogType type) {
                messages_.push_back({message, type});
            });
    }
    ~LogCapture() {
        platform::Log::RemoveListener(handle_);
        platform::Log::SetPrintEnabled(printed_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Captured>& messages() const { return messages_; }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& m : messages_) {
            if (m.type == platform::LogType::Warning) out.push_back(m.message);
        }
        return out;
    }
    void clear() { messages_.clear(); }

  private:
    bool printed_;
    platform::Log::Handle handle_ = 0;
    std::vector<Captured> messages_;
};

}  // namespace services_test
