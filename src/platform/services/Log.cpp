/*
 * Prints each message to stderr and hands it to the registered listeners, on the thread that
 * logged it. The named calls and StorageWarning all go through Write, which prints first, then
 * copies the listener list under the mutex and calls the listeners with the mutex released.
 * Entries are shared between the list and those copies, so a removal also reaches a dispatch
 * already under way.
 */
#include "platform/services/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Entry {
    Log::Handle handle;
    Log::Listener listener;
    // Cleared on removal; dispatches that still hold the entry check it before calling.
    std::atomic<bool> active{true};
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> listeners;
    // Starts at 1 because AddListener returns 0 for an empty listener.
    Log::Handle nextHandle = 1;
    std::atomic<bool> print{true};
};

// Never destroyed: objects torn down at exit (a scene held in a static) still remove their
// listeners, whatever the order of static destruction.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

void Print(LogType type, std::string_view message, std::string_view trace) {
    std::string line;
    // Plain messages get no prefix; a warning "disk full" prints as "Warning: disk full".
    if (type != LogType::Log) {
        line += LogTypeName(type);
        line += ": ";
    }
    line += message;
    line += '\n';
    if (!trace.empty()) {
        line += trace;
        if (trace.back() != '\n') line += '\n';
    }
    // One write per message, so lines from different threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
        case LogType::Assert:
            return "Assert";
    }
    return "Log";
}

void Log::Message(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Exception(std::string_view message, std::string_view trace) {
    Write(LogType::Exception, message, trace);
}
void Log::Assert(std::string_view message) { Write(LogType::Assert, message); }

namespace {
std::atomic<bool> storageWarned{false};
}

void Log::StorageWarning(std::string_view message) {
    // The exchange sets the flag and returns its old value in one step, so of several threads
    // failing at once just one gets the Warning.
    Write(storageWarned.exchange(true) ? LogType::Log : LogType::Warning, message);
}
void Log::ResetStorageWarning() { storageWarned = false; }

void Log::Write(LogType type, std::string_view message, std::string_view trace) {
    LogState& state = State();
    if (state.print.load(std::memory_order_relaxed)) Print(type, message, trace);

    // Dispatch from a snapshot taken without holding the lock while calling, so that listeners may
    // log, add or remove listeners themselves.
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(state.mutex);
        // Skips the string copies below when nobody listens.
        if (state.listeners.empty()) return;
        snapshot = state.listeners;
    }
    // Listeners take std::string references, so the views are copied once here and shared by all
    // of them.
    const std::string messageCopy(message);
    const std::string traceCopy(trace);
    for (const auto& entry : snapshot) {
        // Checked just before each call, since an earlier listener in this loop may have removed
        // this one.
        if (entry->active.load()) entry->listener(messageCopy, traceCopy, type);
    }
}

Log::Handle Log::AddListener(Listener listener) {
    if (!listener) return 0;
    LogState& state = State();
    auto entry = std::make_shared<Entry>();
    entry->listener = std::move(listener);
    std::lock_guard lock(state.mutex);
    // Numbered under the same lock as the append, so handles are unique and rise in list order.
    entry->handle = state.nextHandle++;
    state.listeners.push_back(entry);
    return entry->handle;
}

bool Log::RemoveListener(Handle handle) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (auto it = state.listeners.begin(); it != state.listeners.end(); ++it) {
        if ((*it)->handle == handle) {
            (*it)->active = false;
            // Erasing drops only the list's share; a snapshot in use keeps the entry alive until
            // its loop ends.
            state.listeners.erase(it);
            return true;
        }
    }
    return false;
}

// Affects stderr only; listeners still receive every message.
void Log::SetPrintEnabled(bool enabled) { State().print = enabled; }
bool Log::PrintEnabled() { return State().print; }

}  // namespace platform
