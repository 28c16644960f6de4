/*
 * Exercises the preference store against real files in temporary directories, and in memory
 * without a file. Tests of persistence write through one store and then open another on the same
 * directory, so what they check came from the file and not from the writer's memory. A child
 * process that exits abruptly stands in for a killed game, DiskFull for a full disk, and
 * LogCapture counts what the store reports.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "ServicesTestSupport.h"
#include "platform/services/PreferenceStore.h"

namespace {

using platform::PreferenceKind;
using platform::PreferenceStore;
using services_test::DiskFull;
using services_test::LogCapture;
using services_test::ReadFile;
using services_test::TempDir;
using services_test::WriteFile;

// Runs `work` in a child process that ends with _exit: no destructors, no clean close, as when
// the game is killed. Returns the child's exit status.
int RunAndDie(const std::function<void()>& work) {
    // The child works on a copy of this process's memory, so nothing it records there reaches the
    // parent; the exit status is its only report.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // An exception must not leave this block in the child, or a second process would carry on
        // with the rest of the test run. Status 2 tells the parent about it.
        try {
            work();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit status can equal, as those run from 0 to
    // 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lists the damaged databases that were set aside. SQLite's -wal and -shm companions are left out,
// so one database counts once, and the paths are sorted because directory_iterator promises no
// order.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Runs SQL on a file directly, without the store. sqlite3_open creates a missing file, which the
// OtherProgramsDatabase case relies on. A failed ASSERT leaves only this helper, not the calling
// test.
void ExecSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PreferenceStore, ValuesSurviveCloseAndReopen) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        store.SetInt("Coins", 1250);
        // 1.75 has an exact binary form, so the test can compare with plain equality after the
        // reload.
        store.SetFloat("Speed", 1.75f);
        // Set and then deleted, to show that a deletion reaches the file as well.
        store.SetInt("Deleted", 5);
        store.DeleteKey("Deleted");
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));

    PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 1250);
    EXPECT_EQ(reopened.GetFloat("Speed"), 1.75f);
    EXPECT_FALSE(reopened.HasKey("Deleted"));
    const auto keys = reopened.Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, "Coins");
    EXPECT_EQ(keys[0].kind, PreferenceKind::Int);
    EXPECT_EQ(keys[0].intValue, 1250);
    EXPECT_EQ(keys[1].key, "Speed");
    EXPECT_EQ(keys[1].kind, PreferenceKind::Float);
    EXPECT_EQ(keys[1].floatValue, 1.75f);
}

TEST(PreferenceStore, EverySetIsOnDiskWhenTheCallReturns) {
    TempDir dir;
    // The writer is killed right after its sets, without closing the store.
    ASSERT_EQ(RunAndDie([&] {
                  // The lambda calls _exit itself while store is still in scope; returning to
                  // RunAndDie first would run the destructor and close the store.
                  PreferenceStore store(dir.path());
                  store.SetInt("Level", 7);
                  store.SetFloat("Volume", 0.5f);
                  ::_exit(0);
              }),
              0);
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);

    // And a second reader sees each set at once, while the writer stays open.
    store.SetInt("Level", 8);
    PreferenceStore reader(dir.path());
    EXPECT_EQ(reader.GetInt("Level"), 8);
}

// Starts each test from stored values Coins 100 and Speed 2.0, with no key New. ExpectOldValues
// checks for just that state in whichever store it is given: the one under test, an outside reader
// or a reopened one.
class PreferenceBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        store.Open(dir.path());
        store.SetInt("Coins", 100);
        store.SetFloat("Speed", 2.0f);
    }
    void ExpectOldValues(PreferenceStore& s) {
        EXPECT_EQ(s.GetInt("Coins"), 100);
        EXPECT_EQ(s.GetFloat("Speed"), 2.0f);
        EXPECT_FALSE(s.HasKey("New"));
    }
    // Declared before store, so that store is destroyed first, while the directory object still
    // exists.
    TempDir dir;
    PreferenceStore store;
};

TEST_F(PreferenceBatch, ExceptionPartWayLeavesOldValues) {
    // RunBatch undoes the sets and still lets the exception through to its caller.
    EXPECT_THROW(store.RunBatch([&] {
        store.SetInt("Coins", 50);
        store.SetInt("New", 1);
        EXPECT_EQ(store.GetInt("Coins"), 50);  // the batch reads its own writes
        throw std::runtime_error("save interrupted");
    }),
                 std::runtime_error);
    ExpectOldValues(store);

    // The RAII form: leaving the scope without Commit() is the same.
    try {
        PreferenceStore::Batch batch(store);
        store.SetFloat("Speed", 9.0f);
        // Deleting every key is part of the batch too, so Coins and Speed must come back after it.
        store.DeleteAll();
        throw std::runtime_error("save interrupted");
    } catch (const std::runtime_error&) {
    }
    ExpectOldValues(store);
    PreferenceStore reopened(dir.path());
    ExpectOldValues(reopened);
}

TEST_F(PreferenceBatch, ProcessDyingPartWayLeavesOldValues) {
    ASSERT_EQ(RunAndDie([&] {
                  PreferenceStore child(dir.path());
                  // Still open when the child exits, so neither Commit nor the destructor runs.
                  // The next store to open the file must find none of the three sets.
                  PreferenceStore::Batch batch(child);
                  child.SetInt("Coins", 0);
                  child.SetInt("New", 1);
                  child.SetFloat("Speed", 0.0f);
                  ::_exit(0);
              }),
              0);
    PreferenceStore reopened(dir.path());
    ExpectOldValues(reopened);
}

TEST_F(PreferenceBatch, CommitLandsEverythingAtOnce) {
    // Opened before the batch and never reopened, so the same reader sees Coins as 100 during the
    // batch and as 40 after the commit.
    PreferenceStore reader(dir.path());
    {
        PreferenceStore::Batch batch(store);
        store.SetInt("Coins", 40);
        store.SetInt("New", 3);
        ExpectOldValues(reader);  // nothing visible outside before the commit
        batch.Commit();
    }
    EXPECT_EQ(reader.GetInt("Coins"), 40);
    EXPECT_EQ(reader.GetInt("New"), 3);
}

// The inner exception drops New, while Coins, set before it, and Speed, set after it, land with
// the outer batch. It has to be caught inside the outer batch; if it escaped, the outer batch
// would roll back as well.
TEST_F(PreferenceBatch, InnerRollbackUndoesOnlyItsOwnSets) {
    store.RunBatch([&] {
        store.SetInt("Coins", 10);
        try {
            store.RunBatch([&] {
                store.SetInt("New", 1);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        store.SetFloat("Speed", 3.0f);
    });
    PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 10);
    EXPECT_EQ(reopened.GetFloat("Speed"), 3.0f);
    EXPECT_FALSE(reopened.HasKey("New"));
}

TEST_F(PreferenceBatch, OpenInsideBatchIsRefused) {
    PreferenceStore::Batch batch(store);
    // A logic_error marks misuse by the caller. Disk trouble gives a runtime_error instead, so a
    // handler for one does not catch the other.
    EXPECT_THROW(store.Open(dir.path()), std::logic_error);
}

struct DamageCase {
    const char* name;
    // Damages dir/prefs.sqlite, which holds one stored key.
    std::function<void(const std::filesystem::path& file)> damage;
};

class DamagedPreferences : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPreferences, IsKeptAsideReportedAndReplacedByAFreshStore) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        PreferenceStore store(dir.path());
        // The store is closed at the end of this block, so the damage is done to a complete file
        // that nobody holds open.
        store.SetInt("Coins", 999);
    }
    GetParam().damage(file);
    // Read after the damage but before the store opens the file, to compare byte for byte with the
    // copy set aside.
    const std::string damagedBytes = ReadFile(file);

    LogCapture log;
    PreferenceStore store(dir.path());
    const auto kept = DamagedFiles(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), damagedBytes) << "the damaged file must be kept as it was";

    const auto warnings = log.warnings();
    // One message in total and one warning together mean that nothing was logged at another level.
    ASSERT_EQ(log.messages().size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(kept[0].string()), std::string::npos) << warnings[0];

    // The old value must not carry over into the replacement. The 5 stored next shows that the new
    // file can be written and read again.
    EXPECT_FALSE(store.HasKey("Coins"));
    store.SetInt("Coins", 5);
    PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 5);
    EXPECT_EQ(log.messages().size(), 1u) << "a good store reopens silently";
}

// The last two cases are readable SQLite files that must still be refused: one holds another
// program's table, the other a user_version the store does not know. The case names become test
// name suffixes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferences,
    ::testing::Values(DamageCase{"NotADatabase",
                                 [](const auto& file) { WriteFile(file, std::string(5000, 'x')); }},
                      DamageCase{"CorruptPage",
                                 [](const auto& file) {
                                     // Page 2 (bytes 4096..8191) is the preferences table; scribble over its
                                     // header.
                                     std::string bytes = ReadFile(file);
                                     // Stops before the loop below could write past the end of a
                                     // file with fewer than two pages. Page 1 is left alone, so
                                     // the file still begins like a database and the damage lies
                                     // deeper.
                                     ASSERT_GE(bytes.size(), 8192u);
                                     for (size_t i = 4096; i < 4096 + 64; ++i)
                                         bytes[i] = static_cast<char>(0x5a);
                                     WriteFile(file, bytes);
                                 }},
                      DamageCase{"OtherProgramsDatabase",
                                 [](const auto& file) {
                                     std::filesystem::remove(file);
                                     ExecSql(file, "CREATE TABLE scores (name TEXT, points INTEGER)");
                                 }},
                      DamageCase{"UnknownLayoutVersion",
                                 [](const auto& file) { ExecSql(file, "PRAGMA user_version = 9"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, RepeatedDamageNeverOverwritesAKeptFile) {
    TempDir dir;
    LogCapture log;
    WriteFile(dir / "prefs.sqlite", "first damaged file, not a database");
    { PreferenceStore store(dir.path()); }
    // The store opened above left a fresh file here, and this replaces it with a second damaged
    // one. The two files are set aside in quick succession and must still get different names.
    WriteFile(dir / "prefs.sqlite", "second damaged file, not a database");
    { PreferenceStore store(dir.path()); }

    const auto kept = DamagedFiles(dir.path());
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents{ReadFile(kept[0]), ReadFile(kept[1])};
    // Sorted by content, because the order of the kept names need not follow the order of damage.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first damaged file, not a database");
    EXPECT_EQ(contents[1], "second damaged file, not a database");
    EXPECT_EQ(log.warnings().size(), 2u);
}

TEST(PreferenceStore, UnusableDirectoryThrowsAndNamesIt) {
    TempDir dir;
    WriteFile(dir / "plain-file", "x");
    // A plain file stands where a directory is needed, so nothing can be created below it,
    // whatever permissions the user has.
    const auto bad = dir / "plain-file" / "data";
    try {
        PreferenceStore store(bad);
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
}

TEST(PreferenceStore, FullDiskThrowsUnlessKeptInMemory) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        store.SetInt("Coins", 100);
        // Must be in the file beforehand, so that the later DeleteKey has something to hide once
        // values live in memory.
        store.SetInt("Old", 1);
        // Declared after the store and so destroyed before it: the limit is lifted by the time the
        // store closes.
        DiskFull full;
        EXPECT_THROW(store.SetInt("Coins", 50), std::runtime_error);  // the prefs tool says so
    }
    LogCapture log;
    PreferenceStore store;
    // With this on, a refused write keeps its value in memory; the store above, without it, threw.
    store.SetKeepInMemoryOnWriteFailure(true);
    store.Open(dir.path());
    {
        // The disk fills during a whole save, after an inner batch rolled back: the commit is
        // refused and the save lands in memory as it would have on disk.
        PreferenceStore::Batch save(store);
        // Set while the disk still has room, to show that the earlier part of the batch also
        // survives the refused commit.
        store.SetFloat("Speed", 2.5f);
        try {
            store.RunBatch([&] {
                // Rolled back before the disk fills, so moving the save to memory must not bring
                // Lost back.
                store.SetInt("Lost", 1);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        DiskFull full;
        store.DeleteKey("Old");
        store.SetInt("InSave", 4);
        save.Commit();
        // The batch object is still alive here but already committed. This set and the new batch
        // below must both work on the values in memory.
        store.SetInt("Coins", 50);
        store.RunBatch([&] { store.SetInt("Level", 3); });
    }
    EXPECT_EQ(store.GetInt("InSave"), 4);
    EXPECT_EQ(store.GetInt("Coins"), 50);
    EXPECT_EQ(store.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_FALSE(store.HasKey("Lost"));
    EXPECT_FALSE(store.HasKey("Old"));
    EXPECT_EQ(store.UnsavedFile(), dir / PreferenceStore::FileName);
    // Further sets and a batch followed the refused commit, yet the failure is reported once and
    // not for each write.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.messages().size(), 1u);  // a warning only: an error would open the bug-report dialog
    EXPECT_NE(log.warnings()[0].find((dir / PreferenceStore::FileName).string()), std::string::npos);
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("Coins"), 100);  // the file keeps what it had
}

TEST(PreferenceStore, UnusableDirectoryKeptInMemoryWarnsOnce) {
    TempDir dir;
    WriteFile(dir / "plain-file", "x");
    LogCapture log;
    PreferenceStore store;
    // Needed before Open, because here opening itself fails.
    store.SetKeepInMemoryOnWriteFailure(true);
    store.Open(dir / "plain-file" / "data");
    store.SetInt("Coins", 7);
    EXPECT_EQ(store.GetInt("Coins"), 7);
    // No file is in use, so there is no path to give.
    EXPECT_TRUE(store.FilePath().empty());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("plain-file"), std::string::npos) << log.warnings()[0];
}

TEST(PreferenceStore, KindsFollowTheLastSet) {
    PreferenceStore store;  // in memory: same rules, no file
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(store.GetInt("Missing", 7), 7);
    EXPECT_FALSE(store.HasKey("Missing"));

    store.SetInt("Key", 3);
    EXPECT_EQ(store.GetInt("Key"), 3);
    EXPECT_EQ(store.GetFloat("Key"), 0.0f) << "an int key read as float gives the fallback";

    // Replaces the int under the same key instead of adding a second entry, so Keys() still has
    // one element.
    store.SetFloat("Key", 1.5f);
    EXPECT_EQ(store.GetFloat("Key"), 1.5f);
    EXPECT_EQ(store.GetInt("Key"), 0) << "a float key read as int gives the fallback, not a conversion";
    // The caller's own fallback comes back, not 1 from cutting 1.5 short.
    EXPECT_EQ(store.GetInt("Key", -1), -1);
    ASSERT_EQ(store.Keys().size(), 1u);
    EXPECT_EQ(store.Keys()[0].kind, PreferenceKind::Float);
    const auto found = store.Find("Key");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, PreferenceKind::Float);
    EXPECT_EQ(found->floatValue, 1.5f);
    // Find can tell a missing key from a stored 0, which GetInt without a chosen fallback cannot.
    EXPECT_FALSE(store.Find("Missing"));

    store.SetInt("Key", 4);
    EXPECT_EQ(store.GetInt("Key"), 4);
    EXPECT_EQ(store.Keys()[0].kind, PreferenceKind::Int);

    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

TEST(PreferenceStore, EdgeValuesAndKeysRoundTripThroughTheFile) {
    TempDir dir;
    // If this were pasted into SQL text, its quote would end the string and the rest would run as
    // a statement. It must come back as an ordinary key.
    const std::string trickyKey = "Key'); DROP TABLE prefs; --";
    {
        PreferenceStore store(dir.path());
        store.SetInt("Max", std::numeric_limits<int>::max());
        store.SetInt("Min", std::numeric_limits<int>::min());
        store.SetFloat("Tiny", 1e-30f);
        store.SetFloat("Inf", std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a double into NULL, which makes this a harder round trip
        // than infinity.
        store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("Whole", 2.0f);  // stays a float although it is whole
        store.SetInt("", 11);
        store.SetInt(trickyKey, 12);
    }
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("Tiny"), 1e-30f);
    EXPECT_EQ(store.GetFloat("Inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct value.
    EXPECT_TRUE(std::isnan(store.GetFloat("NaN")));
    EXPECT_EQ(store.GetFloat("Whole"), 2.0f);
    // The kind survives the file too: 2.0 is still a float key, so reading it as an int gives the
    // fallback 0, not 2.
    EXPECT_EQ(store.GetInt("Whole"), 0);
    EXPECT_EQ(store.GetInt(""), 11);
    EXPECT_EQ(store.GetInt(trickyKey), 12);
    // Eight different keys went in, the empty one included, so none was dropped or merged with
    // another.
    EXPECT_EQ(store.Keys().size(), 8u);
}

}  // namespace
