#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "platform/services/FloatDecimal.h"
#include "platform/services/Log.h"
#include "platform/services/UtcTime.h"

namespace platform {

namespace {

// Appends one whole line with a single write, so concurrent writers never interleave inside it.
bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const ssize_t written = ::write(fd, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size())) {
        error = written < 0 ? std::strerror(errno) : "short write (disk full?)";
        // A torn line would stay in the file and glue itself to the next event: take it back.
        if (written > 0 && sized && ::ftruncate(fd, before.st_size) != 0) error += "; a partial line remains";
    }
    ::close(fd);
    return error.empty();
}

}  // namespace

void Analytics::Open(const std::filesystem::path& dataDirectory) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(dataDirectory, ec);
    file_ = dataDirectory / FileName;
    warned_ = false;
}

void Analytics::Close() {
    std::lock_guard lock(mutex_);
    file_.clear();
}

std::filesystem::path Analytics::FilePath() const {
    std::lock_guard lock(mutex_);
    return file_;
}

void Analytics::CustomEvent(std::string_view name, const FieldMap& fields) {
    std::string warning;
    {
        std::lock_guard lock(mutex_);
        events_.push_back(AnalyticsEvent{std::string(name), fields});
        if (file_.empty()) return;

        nlohmann::json data = nlohmann::json::object();
        for (const auto& [key, value] : fields) {
            std::visit(
                [&, &key = key](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                        data[key] = detail::FloatAsDecimal(v);
                    } else {
                        data[key] = v;
                    }
                },
                value);
        }
        const nlohmann::json record = {
            {"event", std::string(name)}, {"time", detail::UtcTimestamp()}, {"fields", data}};
        // Bad UTF-8 in a name or string is replaced, never allowed to throw; NaN becomes null.
        const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

        std::string error;
        if (!AppendLine(file_, line, error) && !warned_) {
            warned_ = true;
            warning = "Analytics file " + file_.string() + " cannot be written: " + error;
        }
    }
    // Outside the lock: a log listener may send an event itself.
    if (!warning.empty()) Log::StorageWarning(warning);
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void Analytics::ClearEvents() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

}  // namespace platform
