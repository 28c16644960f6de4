#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/FieldValue.h"

namespace platform {

struct AnalyticsEvent {
    std::string name;
    FieldMap fields;
};

// Custom events, appended as one JSON line each to `analytics.jsonl` in the data directory:
//   {"event":"Started","time":"2025-01-31T12:00:00Z","fields":{"Count":3}}
// Every event is also kept in memory, so tests can see what was sent. Before Open() events are
// only kept in memory. A failed write gives one Log warning per file, not one per event.
class Analytics {
  public:
    static constexpr const char* FileName = "analytics.jsonl";

    void Open(const std::filesystem::path& dataDirectory);
    // Stops writing to disk; events are still recorded in memory.
    void Close();
    std::filesystem::path FilePath() const;

    void CustomEvent(std::string_view name, const FieldMap& fields = {});

    std::vector<AnalyticsEvent> Events() const;
    void ClearEvents();

    static Analytics& Instance();

  private:
    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool warned_ = false;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
