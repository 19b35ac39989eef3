/*
 * Checks that a prefs store keeps typed values exactly, writes its file only on commit, and
 * survives damaged files, locked files and killed processes. The typed tests run on an in-memory
 * store. The file tests use a fixture with a fresh folder and look at the same file through a
 * second SQLite connection, so they see what was committed and not what the store holds in memory.
 * Captured log lines are part of the contract: tests count warnings and errors as well as values.
 * The last test forks a child that commits frames and reports each one through a pipe, kills it at
 * a random moment, and compares the reopened file with the reports.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "platform/files/files.h"
#include "platform/files/test_support.h"

namespace platform {
namespace {
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

// A second, plain connection to a prefs file: what another reader (or the next run) would see.
class RawDb {
public:
    // Opens without the create flag, so a missing file is a test failure and not a new empty
    // database.
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        // Waits up to two seconds for a lock held by another connection before a query fails as
        // busy.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // First column of the first row as text ("" when there is none).
    std::string scalar(const char* sql) {
        // An SQL NULL also comes back as "", and text is cut at its first NUL byte because it is
        // copied as a C string.
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Finalizing ends the read, so this connection holds no lock between calls and the close
        // in the destructor is not refused for an open statement.
        sqlite3_finalize(s);
        return out;
    }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
    }
    // A failed query yields "", on which std::stoi throws, so the test stops there and does not go
    // on with a made-up count.
    int keyCount() { return std::stoi(scalar("SELECT count(*) FROM prefs")); }

private:
    sqlite3* db_ = nullptr;
};

// Gives each file test its own folder. The store is not opened here, because many tests must open
// it, close it and open it again, or change the file in between.
class PrefsFile : public ::testing::Test {
protected:
    std::unique_ptr<PrefsStore> open() { return PrefsStore::openFile(file_); }
    // Files in the folder whose names mark a moved-aside store.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (const auto& name : dir_.entries())
            if (name.find(".corrupt-") != std::string::npos) out.push_back(name);
        return out;
    }

    TempDir dir_;
    // Built from dir_, so it has to stay declared after it: members are initialized in declaration
    // order.
    fs::path file_ = dir_ / "prefs.db";
};

TEST(PrefsStoreTyped, DefaultsMismatchesAndTypeReplacement) {
    auto store = PrefsStore::openInMemory();
    LogCapture log;
    EXPECT_EQ(store->getInt("none"), 0);
    EXPECT_EQ(store->getInt("none", 7), 7);
    EXPECT_EQ(store->getFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("none", "dflt"), "dflt");
    EXPECT_FALSE(store->hasKey("none"));
    EXPECT_EQ(log.lines().size(), 0u) << "a missing key is not worth a line";

    store->setInt("i", 42);
    store->setFloat("f", 2.25f);
    store->setString("s", "text");
    EXPECT_EQ(store->getInt("i", 1), 42);
    EXPECT_EQ(store->getFloat("f", 1.f), 2.25f);
    EXPECT_EQ(store->getString("s", "x"), "text");

    // Each row reads a key as a type it was not stored as. The default asked for differs from the
    // stored value, so getting it back proves nothing was converted.
    struct Mismatch {
        const char* key;
        const char* stored;
        const char* asked;
        std::function<bool()> readsDefault;
    };
    const Mismatch cases[] = {
        {"i", "int", "float", [&] { return store->getFloat("i", -1.f) == -1.f; }},
        {"i", "int", "string", [&] { return store->getString("i", "d") == "d"; }},
        {"f", "float", "int", [&] { return store->getInt("f", -1) == -1; }},
        {"s", "string", "int", [&] { return store->getInt("s", -1) == -1; }},
        {"s", "string", "float", [&] { return store->getFloat("s", -1.f) == -1.f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " read as " + c.asked);
        // Cleared for each row, so the count of 1 below belongs to this read alone.
        log.clear();
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(log.count(log::Level::Warn), 1);
        EXPECT_TRUE(log.has(log::Level::Warn, {std::string("\"") + c.key + "\"", c.stored, c.asked}));
    }

    store->setString("i", "now text");  // a write with a new type replaces
    EXPECT_EQ(store->getString("i"), "now text");
    // The string replaced the int under the same key, so the old 42 is gone and an int read falls
    // back to 5.
    EXPECT_EQ(store->getInt("i", 5), 5);
}

TEST(PrefsStoreTyped, WritingTheStoredValueAgainLeavesTheStoreClean) {
    auto store = PrefsStore::openInMemory();
    store->setInt("Flag", 1);
    store->setFloat("Volume", 0.5f);
    // NaN is unequal to itself, so a plain == against the stored value would take every rewrite of
    // it for a change.
    store->setFloat("Odd", std::nanf(""));
    store->setFloat("Zero", 0.0f);
    store->setString("Name", "Ada");
    store->commit();
    ASSERT_FALSE(store->dirty());
    struct Write {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    // The rows run in order and build on each other: "another int" leaves Flag at 2, which the
    // later row writes again as 2.0f to show that a new type alone counts as a change. The -0 row
    // needs more than ==, since -0 == 0 is true.
    const Write writes[] = {
        {"the same int", [&] { store->setInt("Flag", 1); }, false},
        {"the same float", [&] { store->setFloat("Volume", 0.5f); }, false},
        {"NaN over NaN", [&] { store->setFloat("Odd", std::nanf("")); }, false},
        {"the same string", [&] { store->setString("Name", "Ada"); }, false},
        {"another int", [&] { store->setInt("Flag", 2); }, true},
        {"-0 over 0", [&] { store->setFloat("Zero", -0.0f); }, true},
        {"another string", [&] { store->setString("Name", "Ada Lovelace"); }, true},
        {"the same number as another type", [&] { store->setFloat("Flag", 2.0f); }, true},
        {"a new key", [&] { store->setInt("New", 0); }, true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        w.write();
        EXPECT_EQ(store->dirty(), w.changes);
        // Leaves the store clean, so the next row's dirty() reflects only its own write.
        store->commit();
    }
    // A value deleted (not yet committed) and written again is written.
    store->deleteKey("Name");
    // This deletion is committed first, so the write that follows meets no stored value at all.
    store->commit();
    store->setString("Name", "Ada Lovelace");
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getString("Name"), "Ada Lovelace");
    // Here the deletion is still pending when 2.0f is written again. The value equals the one last
    // committed, yet the write must count, or the commit would carry out the deletion alone and
    // lose the key.
    store->deleteKey("Flag");
    store->setFloat("Flag", 2.0f);
    EXPECT_TRUE(store->dirty());
    store->commit();
    EXPECT_EQ(store->getFloat("Flag"), 2.0f);
}

TEST_F(PrefsFile, ValuesSurviveReopenExactly) {
    // The explicit length keeps the bytes after the NUL; without it the string would end at "a".
    const std::string withNul("a\0b", 3);
    // Larger than SQLite's biggest page of 65536 bytes, so this value has to span several pages.
    const std::string big(100000, 'z');
    {
        // The inner scope destroys this store before the second open, so the reads below come from
        // the file.
        auto store = open();
        store->setInt("max", INT_MAX);
        store->setInt("min", INT_MIN);
        store->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->setFloat("negzero", -0.f);
        store->setFloat("inf", -std::numeric_limits<float>::infinity());
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setFloat("third", 1.f / 3.f);
        store->setString("empty", "");
        store->setString("nul", withNul);
        store->setString("big", big);
        store->setInt("retyped", 3);
        store->commit();
        store->setString("retyped", "three");  // a type change must reach the file too
        store->commit();
    }
    auto store = open();
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    // Compared as bits: the smallest denormal has the pattern 1, so a value flushed to zero on the
    // way would show up as 0.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat("tiny")),
              std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()));
    // The sign bit is tested because -0 == 0 would hide a lost sign. The default is positive, so a
    // missing key fails too.
    EXPECT_TRUE(std::signbit(store->getFloat("negzero", 1.f)));
    EXPECT_EQ(store->getFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getFloat("third"), 1.f / 3.f);
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "d"), "");
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_EQ(store->getString("big"), big);
    EXPECT_EQ(store->getString("retyped"), "three");
    // Loading values must not count as changing them, or each start would rewrite the file.
    EXPECT_FALSE(store->dirty());
}

TEST_F(PrefsFile, OnlyCommitReachesTheFile) {
    auto store = open();
    store->setInt("coins", 10);
    store->commit();
    RawDb raw(file_);
    // SQLite changes this number for a connection when a different connection has changed the
    // file. Values are comparable only within one connection, so raw stays open through the whole
    // test.
    const std::string version = raw.scalar("PRAGMA data_version");

    store->setInt("coins", 11);
    store->setString("name", "ace");
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("coins"), 11) << "reads see writes at once";
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "10")
        << "nothing on disk before commit";
    // Still 1: the pending "name" has not become a row, while the store already counts "coins" as
    // 11.
    EXPECT_EQ(raw.keyCount(), 1);

    store->commit();
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "11");
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'name'"), "ace");
    // The new baseline: the commit and save on a clean store below must leave it as it is.
    const std::string afterCommit = raw.scalar("PRAGMA data_version");
    EXPECT_NE(afterCommit, version);

    store->commit();  // clean: must not touch the file
    store->save();
    EXPECT_EQ(raw.scalar("PRAGMA data_version"), afterCommit);

    store->setInt("late", 1);  // pending at close: the destructor commits it
    // Destroys the store while raw stays open, so the query after it sees what the destructor
    // wrote.
    store.reset();
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'late'"), "1");
}

TEST_F(PrefsFile, DeleteKeyAndDeleteAllPersist) {
    {
        auto store = open();
        for (const char* k : {"a", "b", "c"}) store->setInt(k, 1);
        store->commit();

        store->deleteKey("b");
        store->deleteKey("never-there");
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_EQ(store->getInt("b", 9), 9);
        store->commit();
        // The temporary connection closes at the end of this statement, so it cannot get in the
        // way of the commits that follow.
        EXPECT_EQ(RawDb(file_).keyCount(), 2);

        store->setInt("b", 5);  // deleted then set again within one frame
        store->deleteKey("b");
        store->setInt("b", 6);
        store->commit();

        store->deleteAll();
        EXPECT_FALSE(store->hasKey("a"));
        store->setString("d", "after");  // a write after deleteAll in the same frame survives it
        store->commit();
    }
    auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_EQ(store->getString("d"), "after");
    // Only "d" is left, which shows that deleteAll removed the rows from the file and not just
    // from memory.
    EXPECT_EQ(RawDb(file_).keyCount(), 1);

    store->deleteKey("missing");
    EXPECT_FALSE(store->dirty()) << "deleting a missing key changes nothing";
}

TEST_F(PrefsFile, OddKeysAndValuesAreStoredVerbatim) {
    // Keys that would break SQL built by pasting text, or be altered by trimming, formatting or C
    // string handling. The key with an inner NUL and the plain "nul" stand side by side because
    // they would collide if a key were cut at the NUL.
    const std::vector<std::string> keys = {
        "plain",
        "it's",
        "say \"hi\"",
        "a; DROP TABLE prefs; --",
        "'); DELETE FROM prefs; --",
        "ключ🚀",
        "",
        " padded ",
        std::string("nul\0inside", 10),
        "nul",
        "?1",
        "%s %n",
        "back\\slash",
        "new\nline",
    };
    {
        auto store = open();
        // Each value repeats its key and adds its index, such as "plain#0" and "it's#1", so two
        // keys that fell together would show the wrong number.
        for (size_t i = 0; i < keys.size(); ++i) store->setString(keys[i], keys[i] + "#" + std::to_string(i));
        store->commit();
    }
    auto store = open();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->getString(keys[i]), keys[i] + "#" + std::to_string(i)) << "key " << i;
    // One row for each key confirms that none were merged and that the DROP and DELETE texts were
    // never run.
    EXPECT_EQ(RawDb(file_).keyCount(), static_cast<int>(keys.size()));
}

// Writes a committed store with enough rows to span many pages.
void writeSizeableStore(const fs::path& file) {
    auto store = PrefsStore::openFile(file);
    // 400 values of 200 characters make 80,000 bytes, enough that halving the file or overwriting
    // a stretch inside it hits stored data.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    store->commit();
}

TEST_F(PrefsFile, BrokenFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
    };
    // Each case breaks the file in a way found at a different depth: not a database at all, a
    // valid start with the rest missing, damage inside the file, and a healthy database whose
    // table does not fit.
    const Case cases[] = {
        {"garbage with a stale wal",
         [](const fs::path& f) {
             ASSERT_TRUE(files::atomicWrite(f, std::string(5000, '\x5a')));
             ASSERT_TRUE(files::atomicWrite(f.string() + "-wal", "not a wal either"));
         }},
        {"truncated database",
         [](const fs::path& f) {
             writeSizeableStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"damaged page",
         [](const fs::path& f) {
             writeSizeableStore(f);
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Offset 12388, which is 100 bytes into the fourth page if pages are 4096 bytes. The
             // file header at the start stays intact, so the header alone does not give the damage
             // away.
             io.seekp(4096 * 3 + 100);
             io.write(std::string(600, '\xff').data(), 600);
         }},
        {"a prefs table of another shape",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // SQLite itself opens this file without complaint; only the columns of the table tell
             // that it is not a prefs store.
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, n INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so a file moved aside in one case is not found in the
        // next.
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        c.breakIt(file);
        // Taken after the damage and before the store opens the file, for the byte comparison
        // further down.
        const auto original = files::readAll(file);
        {
            LogCapture log;
            auto store = PrefsStore::openFile(file);
            EXPECT_EQ(log.count(log::Level::Error), 1);
            for (auto& l : log.lines()) std::fprintf(stderr, "LOG %s\n", l.text.c_str());
            EXPECT_TRUE(log.has(log::Level::Error, {"prefs.db", "moved it aside", ".corrupt-"}));
            // The truncated and damaged files had been written with a "key1", so its absence shows
            // that the new store starts empty and nothing was salvaged.
            EXPECT_FALSE(store->hasKey("key1"));
            store->setInt("fresh", 1);
            store->commit();
        }
        std::vector<std::string> aside;
        for (const auto& name : dir.entries())
            if (name.rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(name);
        ASSERT_FALSE(aside.empty());
        // What follows the prefix has to parse as a number. A log file moved along with the
        // database shares the prefix and ends in "-wal".
        const std::string stamp = aside[0].substr(std::string("prefs.db.corrupt-").size());
        EXPECT_TRUE(files::parseInt(stamp).has_value()) << aside[0];
        EXPECT_TRUE(files::readAll(dir / aside[0]) == original) << "the broken file is kept as it was";
        // Only the first case planted a log file. It has to move together with its database, since
        // a stale log left behind would sit beside the fresh file.
        if (std::string(c.name).find("wal") != std::string::npos) {
            EXPECT_EQ(files::readAll(dir / (aside[0] + "-wal")), "not a wal either");
        }

        LogCapture log;
        // Opens the replacement a second time: it must load without an error and hold the value
        // committed above.
        auto again = PrefsStore::openFile(file);
        EXPECT_EQ(log.count(log::Level::Error), 0) << "the fresh store is healthy";
        EXPECT_EQ(again->getInt("fresh"), 1);
    }
}

TEST_F(PrefsFile, BadRowsAreSkippedWithAWarningAndTheRestLoads) {
    open()->setInt("good", 5);  // destructor commits
    {
        RawDb raw(file_);
        // Three kinds of bad row: text where the type column says 0, the type number 9, and
        // 10000000000, which exceeds the int maximum of 2147483647.
        raw.exec(
            "INSERT INTO prefs VALUES('wrongstorage', 0, 'text'), ('badtype', 9, 1), "
            "('toobig', 0, 10000000000)");
    }
    LogCapture log;
    auto store = open();
    EXPECT_EQ(store->getInt("good"), 5);
    for (const char* k : {"wrongstorage", "badtype", "toobig"}) {
        EXPECT_FALSE(store->hasKey(k));
        EXPECT_TRUE(log.has(log::Level::Warn, {k}));
    }
    EXPECT_TRUE(asideFiles().empty()) << "a bad row is not a broken file";
    // The skipped row is still in the file under this key, so the commit has to replace it and not
    // trip over it.
    store->setInt("toobig", 1);
    store->commit();
    EXPECT_EQ(RawDb(file_).scalar("SELECT value FROM prefs WHERE key = 'toobig'"), "1");
}

TEST_F(PrefsFile, FailedCommitKeepsChangesAndRetries) {
    auto store = open();
    store->setInt("coins", 1);
    store->commit();
    RawDb other(file_);
    // The lock is held until the COMMIT below, so both commits in between run into it.
    other.exec("BEGIN EXCLUSIVE");  // another writer holds the file longer than the busy timeout

    LogCapture log;
    store->setInt("coins", 2);
    store->commit();
    // The change stays pending and readable after the failure, which is what makes the later retry
    // possible.
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("coins"), 2);
    EXPECT_EQ(log.count(log::Level::Error), 1);
    store->commit();  // still locked: retried, not logged again
    EXPECT_EQ(log.count(log::Level::Error), 1);

    other.exec("COMMIT");
    // Nothing is set again here: the 2 that reaches the file is the one kept from the failed
    // attempts.
    store->commit();
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(other.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "2");
    // Recovery is logged as well, so the single error line has a matching end.
    EXPECT_TRUE(log.has(log::Level::Info, {"again"}));
}

TEST(PrefsFacade, NoStoreGivesDefaultsWithOneWarningThenForwards) {
    // The current store is shared by the whole process, so the test starts by clearing it.
    Prefs::setCurrent(nullptr);
    LogCapture log;
    EXPECT_EQ(Prefs::getInt("Coins", 3), 3);
    Prefs::setInt("Coins", 9);
    EXPECT_EQ(Prefs::getInt("Coins", 3), 3) << "writes without a store go nowhere";
    EXPECT_EQ(Prefs::getFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::getString("s", "d"), "d");
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    Prefs::deleteKey("Coins");
    Prefs::deleteAll();
    Prefs::save();
    // Nine calls were made without a store, and together they log one warning.
    EXPECT_EQ(log.count(log::Level::Warn), 1);

    auto store = PrefsStore::openInMemory();
    // Only a raw pointer is handed over; the test keeps ownership and clears the pointer below
    // before the store is destroyed.
    Prefs::setCurrent(store.get());
    EXPECT_EQ(Prefs::current(), store.get());
    Prefs::setInt("Coins", 12);
    Prefs::setFloat("Volume", 0.75f);
    Prefs::setString("Name", "Kessimar");
    EXPECT_EQ(store->getInt("Coins"), 12);
    EXPECT_EQ(Prefs::getFloat("Volume"), 0.75f);
    EXPECT_EQ(Prefs::getString("Name"), "Kessimar");
    Prefs::save();
    EXPECT_FALSE(store->dirty());
    Prefs::deleteKey("Coins");
    EXPECT_FALSE(store->hasKey("Coins"));
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("Name"));

    Prefs::setCurrent(nullptr);
    // Drops the earlier lines, so the count below shows that taking the store away allows a new
    // warning, and that the second call stays silent.
    log.clear();
    EXPECT_EQ(Prefs::getInt("Coins", 4), 4);
    EXPECT_EQ(Prefs::getInt("Coins", 4), 4);
    EXPECT_EQ(log.count(log::Level::Warn), 1) << "each stretch without a store warns once";
}

// The child: one frame = a few writes and a commit, then the frame number goes up the pipe.
[[noreturn]] void crashChild(const fs::path& file, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a failed test
    log::setSink([](log::Level, std::string_view) {});
    auto store = PrefsStore::openFile(file);
    // Goes on from the last committed frame, so the numbering runs through all rounds.
    int frame = store->getInt("counter", 0);
    std::string blob;
    for (;;) {
        ++frame;
        store->setInt("counter", frame);
        store->setString("label", "frame " + std::to_string(frame));
        store->setFloat("half", static_cast<float>(frame) * 0.5f);
        // Odd frames set the key and even ones delete it, so commits mix writes with deletions,
        // and the key's presence must agree with the counter.
        if (frame % 2)
            store->setInt("odd", frame);
        else
            store->deleteKey("odd");
        // The size follows from the frame number, so the parent can check it: frame 3001 gives
        // 1501 characters.
        blob.assign(1500 + frame % 3000,
                    static_cast<char>('a' + frame % 26));  // grows the WAL to checkpoints
        store->setString("blob", blob);
        store->commit();
        // _exit skips destructors, so a store whose commit failed gets no second try at closing,
        // and the parent sees the exit code.
        if (store->dirty()) ::_exit(3);
        // Written only after the commit has succeeded, so a number the parent reads stands for a
        // frame that must be in the file.
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(4);
    }
}

TEST(PrefsCrash, KilledAtRandomMomentsNeverCorruptsOrLosesCommittedFrames) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Seeded differently on each run, so the kill moments vary between runs.
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int observed = 0;  // the counter found after the previous kill
    long totalReports = 0;

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Never returns, so the forked copy does not go on into the parent's checks.
            crashChild(file, fds[1]);
        }
        ::close(fds[1]);

        int reported = observed;
        // Takes in what the pipe holds and moves `reported` forward. It returns false on a
        // timeout, an error or the end of the pipe.
        auto readReports = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            // Holds a whole number of ints, so a full buffer does not split a report.
            int buf[256];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) return false;
            EXPECT_EQ(n % static_cast<ssize_t>(sizeof(int)), 0);  // 4-byte writes are atomic on a pipe
            for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(int)); ++i) {
                EXPECT_EQ(buf[i], reported + 1) << "frames are reported in order";
                reported = buf[i];
                ++totalReports;
            }
            return true;
        };
        // Counted from just after the fork, so short delays hit the child while it is still
        // opening the store and long ones hit it in the middle of its commits.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        while (std::chrono::steady_clock::now() < killAt) {
            // Rounded down to whole milliseconds. With less than one left the wait is 0 and the
            // loop polls until the moment comes.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                killAt - std::chrono::steady_clock::now());
            readReports(static_cast<int>(left.count()));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child has to die from the signal. An exit by itself means a failed commit (3) or a
        // failed report (4).
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
        // The parent has closed its own write end and the child is dead, so once the remaining
        // reports are read the pipe ends and the loop stops.
        while (readReports(0)) {
        }  // reports written before the kill count too
        ::close(fds[0]);

        if (!fs::exists(file)) {  // killed before the store first created its file
            // With no file there can have been no commit, so no frame may have been reported
            // either.
            ASSERT_EQ(reported, observed);
            continue;
        }
        // Asked through a plain connection before the store opens the file, because the store
        // would move a broken file aside and start afresh.
        EXPECT_EQ(RawDb(file).scalar("PRAGMA integrity_check"), "ok");
        LogCapture log;
        // Destroyed at the end of the round, so no open SQLite connection is carried across the
        // next fork.
        auto store = PrefsStore::openFile(file);
        EXPECT_EQ(log.count(log::Level::Error), 0);
        EXPECT_EQ(log.count(log::Level::Warn), 0);
        const int counter = store->getInt("counter");
        // With 41 as the last report, the file may hold 41, or 42 if the kill fell between the
        // commit and the write to the pipe.
        EXPECT_GE(counter, reported) << "a frame reported as committed was lost";
        EXPECT_LE(counter, reported + 1) << "at most the frame in flight may have landed unreported";
        // Every key comes from the same frame: a commit is one transaction.
        if (counter > 0) {
            EXPECT_EQ(store->getString("label"), "frame " + std::to_string(counter));
            EXPECT_EQ(store->getFloat("half"), static_cast<float>(counter) * 0.5f);
            EXPECT_EQ(store->hasKey("odd"), counter % 2 == 1);
            EXPECT_EQ(store->getString("blob").size(), static_cast<size_t>(1500 + counter % 3000));
        }
        // The next child starts from this counter, so its first report must be one higher.
        observed = counter;
        for (const auto& name : dir.entries()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    // Over 40 rounds this asks for more than one reported frame a round on average, so a child
    // killed each time before it did any work cannot pass.
    EXPECT_GT(totalReports, 40) << "the child hardly ran; the test proved little";
    EXPECT_GT(observed, 0);
}

}  // namespace
}  // namespace platform
