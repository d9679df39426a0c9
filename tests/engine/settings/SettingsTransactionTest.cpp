/*
 * Checks that writes grouped in a SettingsStore::Transaction reach the file together or not at
 * all. The tests start from a known state written by WriteBefore, change it inside a transaction,
 * and compare what the store answers with what InTheFile reads over an SQLite connection of its
 * own. The two may differ while the outermost transaction is open and have to agree once it has
 * been saved. The kill test repeats one purchase in forked children, killing each at a later write
 * call, until one reaches the end.
 */
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

#include "engine/io/TempDir.h"
#include "engine/log/Debug.h"
#include "engine/settings/StoreFaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace engine {
namespace {

using State = std::map<std::string, std::string>;

// What the file itself holds, read by another connection: key -> value as text.
State InTheFile(const std::filesystem::path& file) {
    State state;
    sqlite3* db = nullptr;
    // The map returned on failure equals neither kBefore nor kAfter, so a file that cannot be
    // opened fails the comparison instead of passing for an empty one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {{"error", "cannot open"}};
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &rows, nullptr);
    // `rows` stays null when the query cannot be prepared, for instance without a settings table,
    // and the result is then empty. SQLite converts numbers to text here: 5000 reads as "5000" and
    // 12.5 as "12.5".
    while (rows && sqlite3_step(rows) == SQLITE_ROW)
        state[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return state;
}

class SettingsTransactionTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }

    testing::TempDir dir;
    std::filesystem::path path = dir / SettingsStore::kFileName;
};

// A purchase: the level goes up, the gold goes down, the chest's text is kept.
void Buy(SettingsStore& store) {
    // Commits when it goes out of scope, after the last change below, so the three writes and the
    // deletion go to the file as one.
    SettingsStore::Transaction saving(store);
    store.SetInt("ATK", 1);
    store.SetInt("Gold", 4900);
    store.SetString("LuckyChest", "50 3");
    store.DeleteKey("ClaimTimer");
}
// The two states differ in each key: Buy changes ATK and Gold, adds LuckyChest and removes
// ClaimTimer. A mix of them therefore equals neither.
const State kBefore = {{"ATK", "0"}, {"ClaimTimer", "12.5"}, {"Gold", "5000"}};
const State kAfter = {{"ATK", "1"}, {"Gold", "4900"}, {"LuckyChest", "50 3"}};

void WriteBefore(const std::filesystem::path& file) {
    SettingsStore store(file);
    store.SetInt("ATK", 0);
    store.SetInt("Gold", 5000);
    store.SetFloat("ClaimTimer", 12.5f);
    ASSERT_TRUE(store.Flush());
}

TEST_F(SettingsTransactionTest, WritesStayOutOfTheFileUntilTheOutermostTransactionEnds) {
    WriteBefore(path);
    SettingsStore store(path);
    {
        SettingsStore::Transaction action(store);
        EXPECT_TRUE(store.SetInt("Gold", 4900)) << "a held write is not a failure";
        {
            SettingsStore::Transaction inner(store);
            store.SetInt("ATK", 1);
            // Commit on an inner transaction returns true without writing anything, so true does
            // not yet mean that the value is in the file.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(store.GetInt("Gold"), 4900) << "reads see the transaction's writes at once";
        EXPECT_EQ(store.GetInt("ATK"), 1);
        EXPECT_EQ(InTheFile(path), kBefore) << "an inner transaction leaves the writing to the outer one";
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(InTheFile(path), kBefore) << "a flush inside the action does not save half of it";
    }
    EXPECT_EQ(InTheFile(path), (State{{"ATK", "1"}, {"ClaimTimer", "12.5"}, {"Gold", "4900"}}));
}

TEST_F(SettingsTransactionTest, PlayerPrefsWrapsAnActionInOneLine) {
    WriteBefore(path);
    SettingsStore store(path);
    // Use returns the store that was in place before. It is put back at the end, because
    // PlayerPrefs would otherwise go on pointing at a local store that no longer exists.
    SettingsStore* before = PlayerPrefs::Use(&store);
    {
        PlayerPrefs::Transaction saving;
        PlayerPrefs::SetInt("Gold", 1);
        EXPECT_EQ(InTheFile(path).at("Gold"), "5000");
    }
    EXPECT_EQ(InTheFile(path).at("Gold"), "1");
    PlayerPrefs::Use(before);
}

// The process is killed at each write call SQLite makes while the store commits the action (and
// once inside the action, before its commit): the file always holds all of it or none of it.
TEST_F(SettingsTransactionTest, AKillAtAnyMomentLeavesAllOfTheActionOrNone) {
    WriteBefore(path);
    const std::filesystem::path original = dir / "original";
    std::filesystem::create_directory(original);
    // Copies the files but skips directories, since `original` itself lies in the directory being
    // listed.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), original / entry.path().filename());

    int sawBefore = 0, sawAfter = 0;
    // Round 0 dies inside the action, and round n dies at the n-th write call. The loop ends with
    // the first child that finishes before its call is reached.
    for (long killAt = 0;; ++killAt) {
        SCOPED_TRACE("killed at write call " + std::to_string(killAt));
        std::filesystem::remove_all(dir / "run");
        std::filesystem::copy(original, dir / "run");
        const std::filesystem::path file = dir / "run" / SettingsStore::kFileName;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Opened before the fault is set, so the write calls made while opening are not
            // counted.
            auto* store = new SettingsStore(file);  // never destroyed: the process dies
            if (killAt == 0) {
                SettingsStore::Transaction saving(*store);
                store->SetInt("ATK", 1);
                store->SetInt("Gold", 4900);
                // SIGKILL cannot be caught and runs no destructor, so `saving` gets no chance to
                // commit.
                std::raise(SIGKILL);
            }
            testing::WriteFault fault(testing::WriteFault::Mode::KillAtCall, killAt);
            Buy(*store);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const State state = InTheFile(file);
        EXPECT_TRUE(state == kBefore || state == kAfter) << "a torn action";
        sawBefore += state == kBefore;
        sawAfter += state == kAfter;
        // A normal exit means that the commit needed fewer write calls than killAt, so the whole
        // action must be in the file and there is no later moment left to try.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(state, kAfter);
            break;
        }
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        ASSERT_LT(killAt, 50) << "the commit never ended";
    }
    // Round 0 accounts for one of these, so at least one kill during a write call must also have
    // left the old state.
    EXPECT_GE(sawBefore, 2) << "kills before the commit landed";
    EXPECT_GE(sawAfter, 1);
}

TEST_F(SettingsTransactionTest, AnActionTheFileRefusesIsKeptWholeAndSavedWhole) {
    WriteBefore(path);
    SettingsStore store(path);
    {
        // Declared before `saving`, so it is destroyed after it: the lock outlasts the whole
        // transaction and is gone by the Flush below.
        testing::LockHolder other(path, testing::LockHolder::Write);
        SettingsStore::Transaction saving(store);
        store.SetInt("ATK", 1);
        store.SetInt("Gold", 4900);
        EXPECT_FALSE(saving.Commit()) << "the file is held: the action is kept for later";
        EXPECT_EQ(store.PendingCount(), 2u);
        EXPECT_THAT(store.UnsavedKeys(), ::testing::ElementsAre("ATK", "Gold"));
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(InTheFile(path), (State{{"ATK", "1"}, {"ClaimTimer", "12.5"}, {"Gold", "4900"}}));
    EXPECT_TRUE(store.UnsavedKeys().empty());
}

}  // namespace
}  // namespace engine
