#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// Integer settings by key, read from a JSON file holding one flat object of integer values,
// e.g. {"ShowBanner": 1, "RetryDelay": 150}. Every key the file lacks, or holds badly, reads as the
// caller's default.
//
// A missing file is normal (no configuration was given) and says nothing. A file that cannot be
// read or parsed, or is not an object, gives one Log warning naming the file and the problem, and
// all defaults apply. Values that are not integers in int range (strings, fractions, booleans,
// nested values) give one warning naming the file and every such key; the good keys still apply.
// A number with an integral value written as a float (150.0) counts as an integer.
// Load at start-up, before other threads read it.
class RemoteConfig {
  public:
    // Replaces the current values with the file's. Returns true when the file was read and parsed.
    bool Load(const std::filesystem::path& file);
    // Forgets all values (defaults everywhere).
    void Clear();

    int GetInt(std::string_view key, int fallback) const;
    bool HasKey(std::string_view key) const;
    // For tests and command-line overrides.
    void SetInt(std::string_view key, int value);

    // The process-wide configuration; empty until the app loads a file.
    static RemoteConfig& Instance();

  private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace platform
