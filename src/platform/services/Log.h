#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogType { Log, Warning, Error, Exception, Assert };

// "Log", "Warning", ... as shown in printed lines and reports.
std::string_view LogTypeName(LogType type);

// Process-wide message log. Every message goes to the listeners (in the order they were added)
// and, unless printing is switched off, to stderr. Safe to call from any thread and from inside
// a listener: a listener that logs gets its own message dispatched too, so a listener that
// reports errors must ignore what it logs itself.
class Log {
  public:
    using Listener = std::function<void(const std::string& message, const std::string& trace, LogType type)>;
    using Handle = std::uint64_t;  // never 0 for a real listener

    static void Message(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message, std::string_view trace = {});
    static void Assert(std::string_view message);
    static void Write(LogType type, std::string_view message, std::string_view trace = {});
    // A file the game cannot write (a full disk, most often). The player hears of it once per
    // process; later failures, usually the same disk seen by another service, go out as plain
    // messages so that they stay in the log without repeating the warning.
    static void StorageWarning(std::string_view message);
    static void ResetStorageWarning();  // tests

    // A listener added while a message is being dispatched first hears the next message; one removed
    // during dispatch is not called again, even for the message in flight.
    static Handle AddListener(Listener listener);
    static bool RemoveListener(Handle handle);

    // Tests switch printing off so that expected warnings do not clutter the output.
    static void SetPrintEnabled(bool enabled);
    static bool PrintEnabled();
};

}  // namespace platform
