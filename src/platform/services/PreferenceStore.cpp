#include "platform/services/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/services/Log.h"
#include "platform/services/UtcTime.h"

namespace platform {

namespace {

// Bumped when the table layout changes; a file with a higher number is not ours to read.
constexpr int kLayoutVersion = 1;
// A second process (the `prefs` tool next to a running game) may hold the lock briefly.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";

// An SQLite failure while opening; Open() decides whether it means a damaged file.
struct SqlFailure {
    int code;
    std::string message;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The file is readable as SQLite but is not a usable preferences store.
struct Damaged {
    std::string reason;
};

class Statement {
  public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) throw SqlFailure{rc, sqlite3_errmsg(db)};
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a shared prepared statement when a call is done with it, whatever the outcome.
class Use {
  public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

// The key lives for the whole step, so SQLite need not copy it. An empty view may have no data
// pointer, which SQLite would bind as NULL; "" is a valid key.
void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Moves `from` to `to` without ever replacing an existing `to`.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS) return false;
    // The file system lacks the no-replace flag; check first instead (one process owns the store).
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        error = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

}  // namespace

struct PreferenceStore::Impl {
    mutable std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path file;  // empty while in memory
    int batchDepth = 0;

    Statement get, put, remove, removeAll, list;

    ~Impl() { Close(); }

    std::string Where() const { return file.empty() ? std::string("in-memory preferences") : file.string(); }

    [[noreturn]] void Fail(const char* action) const {
        throw std::runtime_error("Preferences file " + Where() + ": cannot " + action + ": " +
                                 (db ? sqlite3_errmsg(db) : "not open"));
    }

    void Check(int rc, int expected, const char* action) const {
        if (rc != expected) Fail(action);
    }

    void Close() {
        get.Finalize();
        put.Finalize();
        remove.Finalize();
        removeAll.Finalize();
        list.Finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Statements used only while opening: failures surface as SqlFailure so Open() can classify them.
    void ExecOpen(const char* sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            SqlFailure failure{rc, error ? error : sqlite3_errmsg(db)};
            sqlite3_free(error);
            throw failure;
        }
    }
    // First column of the first row, as text ("" when there is no row).
    std::string QueryOpen(const char* sql) {
        Statement s;
        s.Prepare(db, sql);
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            return text ? text : "";
        }
        if (rc != SQLITE_DONE) throw SqlFailure{rc, sqlite3_errmsg(db)};
        return "";
    }

    // Opens `file` (or memory) and checks it. Throws Damaged or SqlFailure; leaves db closed then.
    void Connect() {
        const std::string name = file.empty() ? std::string(":memory:") : file.string();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            SqlFailure failure{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
            Close();
            throw failure;
        }
        try {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);

            // Check before changing anything, so a damaged file is moved aside as it was found.
            const std::string integrity = QueryOpen("PRAGMA integrity_check");
            if (integrity != "ok") {
                // The check lists problems over several lines; the first says enough.
                std::string first = integrity.substr(0, integrity.find('\n'));
                if (first.starts_with("*** ") && integrity.find('\n') != std::string::npos) {
                    first = integrity.substr(integrity.find('\n') + 1);
                    first = first.substr(0, first.find('\n'));
                }
                throw Damaged{"it fails the integrity check: " + first};
            }

            const int version = std::atoi(QueryOpen("PRAGMA user_version").c_str());
            if (version > kLayoutVersion) {
                throw Damaged{"its layout version " + std::to_string(version) + " is unknown"};
            }
            if (version == 0 && QueryOpen("SELECT count(*) FROM sqlite_master") != "0") {
                throw Damaged{"it is a database of something else"};
            }

            if (!file.empty()) {
                // WAL: a commit is one append, and a crash mid-write never tears the main file.
                // FULL syncs at every commit, so a set survives a power cut, not only a crash.
                ExecOpen("PRAGMA journal_mode=WAL");
                ExecOpen("PRAGMA synchronous=FULL");
            }
            if (version == 0) {
                ExecOpen(
                    "BEGIN IMMEDIATE;"
                    "CREATE TABLE prefs ("
                    "  key TEXT PRIMARY KEY NOT NULL,"
                    "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
                    "  value)"  // no type: ints stay INTEGER, floats REAL, NaN NULL
                    " WITHOUT ROWID;"
                    "PRAGMA user_version = 1;"
                    "COMMIT;");
            }
            try {
                get.Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1");
                put.Prepare(db,
                            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
                remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1");
                removeAll.Prepare(db, "DELETE FROM prefs");
                list.Prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key");
            } catch (const SqlFailure& failure) {
                if (IsDamage(failure.code)) throw;
                throw Damaged{"its table layout is unexpected (" + failure.message + ")"};
            }
        } catch (...) {
            Close();
            throw;
        }
    }

    // Renames the damaged file and its journal files to `<file>.damaged-<time>[-wal|-shm]`.
    std::filesystem::path MoveAside() {
        const std::string stamp = detail::UtcTimestampCompact();
        for (int attempt = 1;; ++attempt) {
            std::string target = file.string() + ".damaged-" + stamp;
            if (attempt > 1) target.append(1, '-').append(std::to_string(attempt));
            int error = 0;
            if (RenameNoReplace(file, target, error)) {
                for (const char* suffix : {"-wal", "-shm"}) {
                    const std::filesystem::path from = file.string() + suffix;
                    std::error_code ec;
                    if (!std::filesystem::exists(from, ec)) continue;
                    if (!RenameNoReplace(from, target + suffix, error)) {
                        throw std::runtime_error("Preferences file " + from.string() +
                                                 ": cannot move aside: " + std::strerror(error));
                    }
                }
                return target;
            }
            if (error != EEXIST || attempt >= 100) {
                throw std::runtime_error("Preferences file " + file.string() +
                                         " is damaged and cannot be moved aside: " + std::strerror(error));
            }
        }
    }

    void OpenFile(const std::filesystem::path& dataDirectory) {
        std::error_code ec;
        std::filesystem::create_directories(dataDirectory, ec);
        if (ec) {
            throw std::runtime_error("Preferences: cannot create data directory " + dataDirectory.string() +
                                     ": " + ec.message());
        }
        file = dataDirectory / PreferenceStore::FileName;
        try {
            try {
                Connect();
                return;
            } catch (const SqlFailure& failure) {
                if (!IsDamage(failure.code)) throw;
                throw Damaged{failure.message};
            }
        } catch (const Damaged& damaged) {
            const std::filesystem::path kept = MoveAside();
            Log::Warning("Preferences file " + file.string() + " is damaged (" + damaged.reason +
                         "); it was kept as " + kept.string() + " and a fresh store was started");
        } catch (const SqlFailure& failure) {
            throw std::runtime_error("Preferences file " + file.string() +
                                     ": cannot open: " + failure.message);
        }
        try {
            Connect();
        } catch (const SqlFailure& failure) {
            throw std::runtime_error("Preferences file " + file.string() +
                                     ": cannot open: " + failure.message);
        } catch (const Damaged& damaged) {
            throw std::runtime_error("Preferences file " + file.string() +
                                     ": fresh store unusable: " + damaged.reason);
        }
    }

    void OpenMemory() {
        file.clear();
        try {
            Connect();
        } catch (const SqlFailure& failure) {
            throw std::runtime_error("Preferences: cannot start an in-memory store: " + failure.message);
        } catch (const Damaged& damaged) {
            throw std::runtime_error("Preferences: cannot start an in-memory store: " + damaged.reason);
        }
    }

    void PutInt(std::string_view key, int value) {
        Use s(put);
        BindKey(*s, key);
        sqlite3_bind_text(*s, 2, kKindInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(*s, 3, value);
        Check(sqlite3_step(*s), SQLITE_DONE, "store a preference");
    }

    void PutFloat(std::string_view key, float value) {
        Use s(put);
        BindKey(*s, key);
        sqlite3_bind_text(*s, 2, kKindFloat, -1, SQLITE_STATIC);
        // SQLite keeps no NaN: it is stored as NULL and read back as NaN.
        if (std::isnan(value)) {
            sqlite3_bind_null(*s, 3);
        } else {
            sqlite3_bind_double(*s, 3, static_cast<double>(value));
        }
        Check(sqlite3_step(*s), SQLITE_DONE, "store a preference");
    }

    void ExecSql(const char* sql, const char* action) {
        Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK, action);
    }
};

namespace {

bool KindIs(sqlite3_stmt* s, int column, const char* kind) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text && std::strcmp(text, kind) == 0;
}

int ReadInt(sqlite3_stmt* s, int column) {
    const std::int64_t v = sqlite3_column_int64(s, column);
    // Only a hand-edited file holds more than 32 bits; clamp rather than wrap.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float ReadFloat(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(s, column));
}

}  // namespace

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) { impl_->OpenMemory(); }

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDirectory)
    : impl_(std::make_unique<Impl>()) {
    impl_->OpenFile(dataDirectory);
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Open(const std::filesystem::path& dataDirectory) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->batchDepth > 0) throw std::logic_error("PreferenceStore::Open inside a batch");
    impl_->Close();
    impl_->OpenFile(dataDirectory);
}

void PreferenceStore::OpenInMemory() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->batchDepth > 0) throw std::logic_error("PreferenceStore::OpenInMemory inside a batch");
    impl_->Close();
    impl_->OpenMemory();
}

std::filesystem::path PreferenceStore::FilePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->file;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(impl_->mutex);
    Use s(impl_->get);
    BindKey(*s, key);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) return KindIs(*s, 0, kKindInt) ? ReadInt(*s, 1) : fallback;
    impl_->Check(rc, SQLITE_DONE, "read a preference");
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(impl_->mutex);
    Use s(impl_->get);
    BindKey(*s, key);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) return KindIs(*s, 0, kKindFloat) ? ReadFloat(*s, 1) : fallback;
    impl_->Check(rc, SQLITE_DONE, "read a preference");
    return fallback;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    impl_->PutInt(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->PutFloat(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    Use s(impl_->get);
    BindKey(*s, key);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) return true;
    impl_->Check(rc, SQLITE_DONE, "read a preference");
    return false;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Use s(impl_->remove);
    BindKey(*s, key);
    impl_->Check(sqlite3_step(*s), SQLITE_DONE, "delete a preference");
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    Use s(impl_->removeAll);
    impl_->Check(sqlite3_step(*s), SQLITE_DONE, "delete the preferences");
}

std::optional<PreferenceEntry> PreferenceStore::Find(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    Use s(impl_->get);
    BindKey(*s, key);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) {
        PreferenceEntry entry;
        entry.key = key;
        if (KindIs(*s, 0, kKindFloat)) {
            entry.kind = PreferenceKind::Float;
            entry.floatValue = ReadFloat(*s, 1);
        } else {
            entry.intValue = ReadInt(*s, 1);
        }
        return entry;
    }
    impl_->Check(rc, SQLITE_DONE, "read a preference");
    return std::nullopt;
}

std::vector<PreferenceEntry> PreferenceStore::Keys() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<PreferenceEntry> entries;
    Use s(impl_->list);
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
        PreferenceEntry entry;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(*s, 0));
        entry.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(*s, 0)));
        if (KindIs(*s, 1, kKindFloat)) {
            entry.kind = PreferenceKind::Float;
            entry.floatValue = ReadFloat(*s, 2);
        } else {
            entry.kind = PreferenceKind::Int;
            entry.intValue = ReadInt(*s, 2);
        }
        entries.push_back(std::move(entry));
    }
    impl_->Check(rc, SQLITE_DONE, "list the preferences");
    return entries;
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) {
    Impl& impl = *store_.impl_;
    impl.mutex.lock();
    try {
        // Savepoints nest; the outermost RELEASE is the commit.
        impl.ExecSql("SAVEPOINT batch", "start a batch");
    } catch (...) {
        impl.mutex.unlock();
        throw;
    }
    ++impl.batchDepth;
}

void PreferenceStore::Batch::Commit() {
    if (done_) throw std::logic_error("PreferenceStore::Batch committed twice");
    Impl& impl = *store_.impl_;
    impl.ExecSql("RELEASE batch", "commit a batch");
    done_ = true;
    --impl.batchDepth;
    impl.mutex.unlock();
}

PreferenceStore::Batch::~Batch() {
    if (done_) return;
    Impl& impl = *store_.impl_;
    // Some failures (disk full, I/O) already rolled the whole transaction back; then there is
    // no savepoint left to undo.
    if (!sqlite3_get_autocommit(impl.db)) {
        sqlite3_exec(impl.db, "ROLLBACK TO batch; RELEASE batch", nullptr, nullptr, nullptr);
    }
    --impl.batchDepth;
    impl.mutex.unlock();
}

void PreferenceStore::RunBatch(const std::function<void()>& work) {
    Batch batch(*this);
    work();
    batch.Commit();
}

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

}  // namespace platform
