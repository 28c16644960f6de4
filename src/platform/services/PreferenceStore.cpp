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
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    "  value)"  // no type: ints stay INTEGER, floats REAL, NaN NULL
    " WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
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

    // With keepInMemory, a write the disk refuses moves the store into memory (one warning) and
    // the game goes on with its values; `unsaved` names the file that stopped taking them.
    bool keepInMemory = false;
    std::filesystem::path unsaved;
    // The writes of the open batch, so that they can be replayed on the in-memory copy; `marks`
    // holds the journal length at each nested batch's start.
    struct Op {
        enum Kind { Int, Float, Delete, DeleteAll } kind;
        std::string key;
        int i = 0;
        float f = 0;
    };
    std::vector<Op> journal;
    std::vector<size_t> marks;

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

    void PrepareStatements() {
        get.Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1");
        put.Prepare(db,
                    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1");
        removeAll.Prepare(db, "DELETE FROM prefs");
        list.Prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key");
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
                ExecOpen((std::string("BEGIN IMMEDIATE;") + kCreateTable + "COMMIT;").c_str());
            }
            try {
                PrepareStatements();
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

    bool TryPutInt(std::string_view key, int value) {
        Use s(put);
        BindKey(*s, key);
        sqlite3_bind_text(*s, 2, kKindInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(*s, 3, value);
        return sqlite3_step(*s) == SQLITE_DONE;
    }

    bool TryPutFloat(std::string_view key, float value) {
        Use s(put);
        BindKey(*s, key);
        sqlite3_bind_text(*s, 2, kKindFloat, -1, SQLITE_STATIC);
        // SQLite keeps no NaN: it is stored as NULL and read back as NaN.
        if (std::isnan(value)) {
            sqlite3_bind_null(*s, 3);
        } else {
            sqlite3_bind_double(*s, 3, static_cast<double>(value));
        }
        return sqlite3_step(*s) == SQLITE_DONE;
    }

    bool TryDelete(std::string_view key) {
        Use s(remove);
        BindKey(*s, key);
        return sqlite3_step(*s) == SQLITE_DONE;
    }

    bool TryDeleteAll() {
        Use s(removeAll);
        return sqlite3_step(*s) == SQLITE_DONE;
    }

    bool TryApply(const Op& op) {
        switch (op.kind) {
            case Op::Int: return TryPutInt(op.key, op.i);
            case Op::Float: return TryPutFloat(op.key, op.f);
            case Op::Delete: return TryDelete(op.key);
            case Op::DeleteAll: return TryDeleteAll();
        }
        return false;
    }

    // Applies one write; a refused write either throws or moves the store into memory and retries.
    void Apply(const Op& op, const char* action) {
        if (!TryApply(op)) {
            FallBackToMemory(action);
            if (!TryApply(op)) Fail(action);
        }
        if (batchDepth > 0) journal.push_back(op);
    }

    void ExecSql(const char* sql, const char* action) {
        Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK, action);
    }

    void ExecOrFallBack(const char* sql, const char* action) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return;
        FallBackToMemory(action);
        ExecSql(sql, action);
    }

    // Open() with keepInMemory: a data directory that cannot take the store leaves the game with
    // an in-memory copy of whatever the file still holds.
    void OpenFileOrKeepInMemory(const std::filesystem::path& dataDirectory) {
        try {
            OpenFile(dataDirectory);
            return;
        } catch (const std::runtime_error& e) {
            if (!keepInMemory) throw;
            const std::filesystem::path lost = dataDirectory / PreferenceStore::FileName;
            sqlite3* readOnly = nullptr;
            std::error_code ec;
            if (std::filesystem::is_regular_file(lost, ec) &&
                sqlite3_open_v2(lost.c_str(), &readOnly, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
                    SQLITE_OK) {
                sqlite3_close_v2(readOnly);
                readOnly = nullptr;
            }
            sqlite3* mem = nullptr;
            try {
                mem = CopyToMemory(readOnly);
            } catch (...) {
                sqlite3_close_v2(readOnly);
                throw;
            }
            sqlite3_close_v2(readOnly);
            Close();
            file.clear();
            db = mem;
            try {
                PrepareStatements();
            } catch (const SqlFailure& failure) {
                throw std::runtime_error("Preferences: cannot keep the settings in memory: " + failure.message);
            }
            std::string why = e.what();
            const std::string prefix = "Preferences file " + lost.string() + ": ";
            if (why.starts_with(prefix)) why.erase(0, prefix.size());
            WarnUnsaved(lost, why);
        }
    }

    // Copies the committed contents of the file into a fresh in-memory database, replays the open
    // batches there and carries on with it. Only with keepInMemory; otherwise throws as before.
    void FallBackToMemory(const char* action) {
        if (!keepInMemory || file.empty()) Fail(action);
        const std::string reason = db ? sqlite3_errmsg(db) : "not open";
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3* mem = CopyToMemory(db);
        const std::filesystem::path lost = file;
        Close();
        file.clear();
        db = mem;
        try {
            PrepareStatements();
            ReplayBatches();
        } catch (const SqlFailure& failure) {
            throw std::runtime_error("Preferences: cannot keep the settings in memory: " + failure.message);
        }
        WarnUnsaved(lost, std::string("cannot ") + action + ": " + reason);
    }

    void WarnUnsaved(const std::filesystem::path& lost, const std::string& why) {
        unsaved = lost;
        // A warning, not an error: an error opens the bug-report dialog, and nothing is broken.
        Log::StorageWarning("Preferences file " + lost.string() + ": " + why +
                     "; settings are kept in memory until the game closes");
    }

    // A new in-memory database holding what `source` has committed (an empty store when there is
    // no source or it cannot be read).
    static sqlite3* CopyToMemory(sqlite3* source) {
        sqlite3* mem = nullptr;
        if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close_v2(mem);
            throw std::runtime_error("Preferences: cannot start an in-memory store");
        }
        sqlite3_extended_result_codes(mem, 1);
        bool copied = false;
        if (source) {
            if (sqlite3_backup* b = sqlite3_backup_init(mem, "main", source, "main")) {
                copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
                sqlite3_backup_finish(b);
            }
        }
        if (!copied || QueryInt(mem, "PRAGMA user_version") != kLayoutVersion) {
            sqlite3_exec(mem, "DROP TABLE IF EXISTS prefs", nullptr, nullptr, nullptr);
            sqlite3_exec(mem, kCreateTable, nullptr, nullptr, nullptr);
        }
        return mem;
    }

    static int QueryInt(sqlite3* d, const char* sql) {
        Statement s;
        try {
            s.Prepare(d, sql);
        } catch (const SqlFailure&) {
            return -1;
        }
        return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : -1;
    }

    void ReplayBatches() {
        size_t next = 0;
        for (size_t depth = 0; depth < marks.size(); ++depth) {
            for (; next < marks[depth]; ++next)
                if (!TryApply(journal[next])) throw SqlFailure{sqlite3_errcode(db), sqlite3_errmsg(db)};
            if (sqlite3_exec(db, "SAVEPOINT batch", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw SqlFailure{sqlite3_errcode(db), sqlite3_errmsg(db)};
        }
        for (; next < journal.size(); ++next)
            if (!TryApply(journal[next])) throw SqlFailure{sqlite3_errcode(db), sqlite3_errmsg(db)};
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
    impl_->unsaved.clear();
    impl_->journal.clear();
    impl_->marks.clear();
    impl_->OpenFileOrKeepInMemory(dataDirectory);
}

void PreferenceStore::SetKeepInMemoryOnWriteFailure(bool keep) {
    std::lock_guard lock(impl_->mutex);
    impl_->keepInMemory = keep;
}

std::filesystem::path PreferenceStore::UnsavedFile() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->unsaved;
}

void PreferenceStore::OpenInMemory() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->batchDepth > 0) throw std::logic_error("PreferenceStore::OpenInMemory inside a batch");
    impl_->Close();
    impl_->unsaved.clear();
    impl_->journal.clear();
    impl_->marks.clear();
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
    impl_->Apply({Impl::Op::Int, std::string(key), value, 0}, "store a preference");
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Apply({Impl::Op::Float, std::string(key), 0, value}, "store a preference");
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
    impl_->Apply({Impl::Op::Delete, std::string(key)}, "delete a preference");
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->Apply({Impl::Op::DeleteAll, {}}, "delete the preferences");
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
        impl.ExecOrFallBack("SAVEPOINT batch", "start a batch");
    } catch (...) {
        impl.mutex.unlock();
        throw;
    }
    impl.marks.push_back(impl.journal.size());
    ++impl.batchDepth;
}

void PreferenceStore::Batch::Commit() {
    if (done_) throw std::logic_error("PreferenceStore::Batch committed twice");
    Impl& impl = *store_.impl_;
    impl.ExecOrFallBack("RELEASE batch", "commit a batch");
    done_ = true;
    impl.marks.pop_back();
    if (impl.marks.empty()) impl.journal.clear();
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
    impl.journal.resize(impl.marks.back());
    impl.marks.pop_back();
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
