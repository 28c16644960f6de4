#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Log.h"

namespace services_test {

// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-services-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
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

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace services_test
