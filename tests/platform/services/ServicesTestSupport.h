#pragma once

#include <gtest/gtest.h>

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

struct Captured {
    std::string message;
    platform::LogType type;
};

// Records every Log message while alive and keeps them off stderr.
class LogCapture {
  public:
    LogCapture() : printed_(platform::Log::PrintEnabled()) {
        platform::Log::SetPrintEnabled(false);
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
