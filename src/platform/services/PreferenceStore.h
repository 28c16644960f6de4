#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PreferenceKind { Int, Float };

struct PreferenceEntry {
    std::string key;
    PreferenceKind kind = PreferenceKind::Int;
    int intValue = 0;      // meaningful when kind == Int
    float floatValue = 0;  // meaningful when kind == Float
};

// Ints and floats by key, kept in SQLite (`prefs.sqlite` in the data directory, WAL mode).
//
// Typing: each key holds one kind, that of its last set. SetInt on a float key (or SetFloat on an
// int key) replaces the value and its kind. Reading with the other kind returns the fallback
// (0 by default), as a typed store does: GetInt of a key stored as 1.5 is 0, not 1.
//
// Durability: outside a batch every set and delete is committed and synced to disk before the
// call returns. Inside a batch nothing lands until the outermost batch commits, and then all of
// it lands at once; a batch left by an exception, or a process that dies part-way, leaves the old
// values. Reads inside a batch see the batch's own writes.
//
// A damaged file (not a database, failing the integrity check, or an unknown layout) is renamed to
// `prefs.sqlite.damaged-<UTC time>` beside the new one, reported with one Log warning naming both
// files, and a fresh store starts. Other failures (the directory cannot be created or written, the
// disk is full) throw std::runtime_error naming the file; nothing is moved or lost then.
//
// The game sets SetKeepInMemoryOnWriteFailure(true): then a file that cannot be opened or a write
// the disk refuses moves the store into memory, with what the file held and the open batches'
// sets, warns once through the Log, and every later call works on that copy until Open().
//
// Thread-safe; a batch holds the store for its thread until it ends.
class PreferenceStore {
  public:
    static constexpr const char* FileName = "prefs.sqlite";

    // An in-memory store: works fully but writes nothing to disk. Open() points it at a file.
    PreferenceStore();
    // Opens (creating as needed) `dataDirectory/prefs.sqlite`.
    explicit PreferenceStore(const std::filesystem::path& dataDirectory);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Closes the current store and opens `dataDirectory/prefs.sqlite`. Not allowed inside a batch.
    void Open(const std::filesystem::path& dataDirectory);
    // Closes the current store and starts an empty in-memory one.
    void OpenInMemory();
    // The database file; empty for an in-memory store.
    std::filesystem::path FilePath() const;
    void SetKeepInMemoryOnWriteFailure(bool keep);
    // The file that stopped taking writes after a fall-back into memory; empty otherwise.
    std::filesystem::path UnsavedFile() const;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);  // NaN and infinities round-trip
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // The stored entry with its kind, or empty when the key is absent.
    std::optional<PreferenceEntry> Find(std::string_view key) const;
    // Every stored key, sorted by key.
    std::vector<PreferenceEntry> Keys() const;

    // Groups sets into one transaction. Commit() makes them land; a batch destroyed without
    // Commit() (an exception left the scope) rolls them back. Batches nest: an inner batch that
    // rolls back undoes only its own sets, and nothing reaches the disk before the outermost
    // batch commits.
    class Batch {
      public:
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit();

      private:
        PreferenceStore& store_;
        bool done_ = false;
    };

    // Runs `work` inside a batch: commits when it returns, rolls back and rethrows if it throws.
    void RunBatch(const std::function<void()>& work);

    // The process-wide store the game uses. In memory until the app calls Instance().Open(dir).
    static PreferenceStore& Instance();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
