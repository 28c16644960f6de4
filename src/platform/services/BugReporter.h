#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/FieldValue.h"

namespace platform {

struct BugReport {
    std::string title;
    std::string description;
    // Snapshot of the state when it happened, written in this order.
    std::vector<std::pair<std::string, FieldValue>> fields;
    // When not empty: written beside the report as `report-<n>.script`, and its file name is
    // the report's "script" entry.
    std::string script = {};
};

// Writes each report as `bugreports/report-<n>.json` in the data directory, n counting up from 1
// past the highest report already there (an existing report is never replaced):
//   {"title": ..., "description": ..., "time": "2025-01-31T12:00:00Z", "fields": {...}}
// Every report is also kept in memory for tests. Before Open() reports are only kept in memory.
class BugReporter {
  public:
    static constexpr const char* Folder = "bugreports";

    void Open(const std::filesystem::path& dataDirectory);
    void Close();

    // The written file, or an empty path when there is no data directory or the write failed
    // (then one Log warning names the file).
    std::filesystem::path Send(const BugReport& report);

    std::vector<BugReport> Reports() const;
    void ClearReports();

    static BugReporter& Instance();

  private:
    mutable std::mutex mutex_;
    std::filesystem::path directory_;
    std::vector<BugReport> reports_;
};

}  // namespace platform
