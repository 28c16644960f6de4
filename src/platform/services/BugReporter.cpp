/*
 * Keeps bug reports in memory and, once a data directory is set, saves each as a numbered JSON
 * file with an optional script file beside it. Send does the work in order: remember the report,
 * claim a free number by creating the JSON file, write the script, then fill in the JSON, removing
 * what it created if a step fails. One mutex guards the directory and the report list, and an
 * empty directory means memory only.
 */
#include "platform/services/BugReporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "platform/services/FloatDecimal.h"
#include "platform/services/Log.h"
#include "platform/services/UtcTime.h"

namespace platform {

namespace {

// Highest n of the `report-<n>.json` files in `directory`, 0 when there are none.
int HighestReportNumber(const std::filesystem::path& directory) {
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view prefix = "report-", suffix = ".json";
        // The length test demands at least one character between prefix and suffix, so
        // `report-.json` (12 characters, 7 + 5) is skipped.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix)) {
            continue;
        }
        int n = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - suffix.size();
        // The number must fill the whole gap: `report-12.json` gives 12, while `report-12a.json`
        // stops early and is ignored, as is a number too large for int.
        const auto [end, error] = std::from_chars(first, last, n);
        if (error == std::errc() && end == last && n > highest) highest = n;
    }
    return highest;
}

}  // namespace

void BugReporter::Open(const std::filesystem::path& dataDirectory) {
    // Only the path is stored here; the folder itself is created by the first Send that needs it.
    std::lock_guard lock(mutex_);
    directory_ = dataDirectory / Folder;
}

void BugReporter::Close() {
    std::lock_guard lock(mutex_);
    directory_.clear();
}

std::filesystem::path BugReporter::Send(const BugReport& report) {
    std::string warning;
    std::filesystem::path written;
    {
        std::lock_guard lock(mutex_);
        // Stored before any disk work, so Reports() includes the report even when the write fails
        // later.
        reports_.push_back(report);
        if (directory_.empty()) return {};

        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        // The ordered object keeps the order of the report's fields; a repeated key keeps its
        // first position and takes the last value.
        for (const auto& [key, value] : report.fields) {
            std::visit(
                [&, &key = key](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                        fields[key] = detail::FloatAsDecimal(v);
                    } else {
                        fields[key] = v;
                    }
                },
                value);
        }
        std::error_code ec;
        // The error code is not checked here: without the folder the open below fails, and that
        // failure is what gets reported.
        std::filesystem::create_directories(directory_, ec);
        std::filesystem::path file;
        std::string error;
        int fd = -1;
        int number = 0;
        // O_EXCL: another process may have taken the number meanwhile; then try the next one.
        for (int n = HighestReportNumber(directory_) + 1, tries = 0; fd < 0 && tries < 1000; ++n, ++tries) {
            file = directory_ / ("report-" + std::to_string(n) + ".json");
            fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            number = n;
            // Only a taken number is worth another try; a missing folder or denied access would
            // fail the same way for every n.
            if (fd < 0 && errno != EEXIST) break;
        }
        std::filesystem::path scriptFile;
        // The script waits until the JSON file has claimed the number, so both files share the
        // same n.
        if (fd >= 0 && !report.script.empty()) {
            scriptFile = directory_ / ("report-" + std::to_string(number) + ".script");
            const int sfd = ::open(scriptFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            bool ok = sfd >= 0;
            if (ok) {
                // A partial write counts as failure, and a failed script gives up the whole
                // report, JSON file included.
                ok = ::write(sfd, report.script.data(), report.script.size()) ==
                     static_cast<ssize_t>(report.script.size());
                ::close(sfd);
            }
            if (!ok) {
                error = "its input script " + scriptFile.string() + " cannot be written: " + std::strerror(errno);
                ::unlink(scriptFile.c_str());
            }
        }
        nlohmann::ordered_json record = {{"title", report.title},
                                         {"description", report.description},
                                         {"time", detail::UtcTimestamp()},
                                         {"fields", fields}};
        if (!scriptFile.empty()) record["script"] = scriptFile.filename().string();
        // With the replace handler, invalid UTF-8 in a title or field becomes a replacement
        // character; the default handler would throw here, with the file still open.
        const std::string text =
            record.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
        if (fd < 0) {
            error = std::strerror(errno);
        } else {
            const ssize_t n = error.empty() ? ::write(fd, text.data(), text.size()) : 0;
            if (error.empty() && n != static_cast<ssize_t>(text.size()))
                error = n < 0 ? std::strerror(errno) : "short write (disk full?)";
            ::close(fd);
            // A cut-off report would be read later as a broken one: leave none.
            if (!error.empty()) {
                ::unlink(file.c_str());
                if (!scriptFile.empty()) ::unlink(scriptFile.c_str());
            }
        }
        if (error.empty()) {
            written = file;
        } else {
            warning = "Bug report " + file.string() + " cannot be written: " + error;
        }
    }
    // Logged only after the lock is released: a log listener may call back into this class, and
    // the mutex is not recursive.
    if (!warning.empty()) Log::StorageWarning(warning);
    return written;
}

std::vector<BugReport> BugReporter::Reports() const {
    // The caller gets a copy, which stays valid while other threads send or clear reports.
    std::lock_guard lock(mutex_);
    return reports_;
}

void BugReporter::ClearReports() {
    std::lock_guard lock(mutex_);
    reports_.clear();
}

BugReporter& BugReporter::Instance() {
    static BugReporter reporter;
    return reporter;
}

}  // namespace platform
