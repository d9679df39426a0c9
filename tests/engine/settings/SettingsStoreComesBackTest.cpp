// The store when its file is not there for it: held by another program at the start, on a full
// disk, deleted while the game runs, found empty.
#include "engine/settings/SettingsStore.h"

#include "engine/io/File.h"
#include "engine/io/TempDir.h"
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"
#include "engine/settings/StoreFaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using State = SettingsStore::State;
using Reason = SettingsStore::Reason;

// Google Test builds a new fixture object for each test, so a test starts in its own temporary
// directory with no settings file in it.
class SettingsStoreComesBackTest : public ::testing::Test {
protected:
    // The errors these tests provoke are expected, so they are kept off stderr. LogCapture still
    // receives them, and TearDown turns the output back on for whatever test runs next.
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }

    // The store closes when this returns, so a lock or a second store set up afterwards does not
    // compete with it. A failed ASSERT leaves this helper but not the test that called it.
    void Save(std::int32_t gold) {
        SettingsStore store(path);
        store.SetInt("Gold", gold);
        ASSERT_TRUE(store.Flush());
    }
    // Reads through a second store on the same file, so the answer comes from disk and not from
    // the memory of the store under test. The default of -1 tells a missing key from a saved 0.
    std::int32_t SavedGold() { return SettingsStore(path).GetInt("Gold", -1); }

    // Must stay declared before `path`, whose initializer uses it.
    testing::TempDir dir;
    std::filesystem::path path = dir / SettingsStore::kFileName;
};

// Polls `done` for up to a few seconds (the background thread works a few times a second).
bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // The condition is tested before the clock, so it runs at least once even on a very slow
        // machine.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(SettingsStoreComesBackTest, AFileHeldAtTheStartIsLoadedWhenItIsFreeAndNeverShownEmpty) {
    Save(5000);
    LogCapture log;
    // The lock has to be taken before the store is constructed, because the constructor is what
    // tries to read the file.
    testing::LockHolder other(path, testing::LockHolder::Exclusive);
    SettingsStore store(path);
    EXPECT_EQ(store.GetStatus().state, State::Waiting);
    EXPECT_EQ(store.GetStatus().reason, Reason::FileBusy);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is held by another program"));
    // The lock is still held, so this wait has to run out and return false.
    EXPECT_FALSE(store.WaitUntilOpen(std::chrono::milliseconds(300)));

    other.Release();
    ASSERT_TRUE(store.WaitUntilOpen(std::chrono::seconds(5)));
    EXPECT_EQ(store.GetStatus().state, State::Saving);
    // Nothing was read or set while the file was held, so its values can still be taken over. The
    // next test does both during the wait and ends with StartedWithout instead.
    EXPECT_EQ(store.GetStatus().reason, Reason::LoadedLate);
    EXPECT_EQ(store.GetInt("Gold"), 5000) << "the stored progress, not a first run";
    EXPECT_TRUE(store.SetInt("Gold", 5100));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SavedGold(), 5100);
}

TEST_F(SettingsStoreComesBackTest, ARunThatWentOnWithoutTheHeldFileNeverWritesIntoIt) {
    Save(5000);
    testing::LockHolder other(path, testing::LockHolder::Exclusive);
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("Gold"), 0) << "nothing is loaded yet";
    EXPECT_FALSE(store.SetInt("Gold", 200)) << "a first run's gold over unread progress is not saved";

    // Capturing starts before the lock is released, since the background thread may report as soon
    // as the file is free.
    LogCapture log;
    other.Release();
    // True here means that the waiting is over, not that the store can save: the state that
    // follows is NotSaving.
    ASSERT_TRUE(store.WaitUntilOpen(std::chrono::seconds(5)));
    EXPECT_EQ(store.GetStatus().state, State::NotSaving);
    EXPECT_EQ(store.GetStatus().reason, Reason::StartedWithout);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "became free after this run had gone on without it"));
    EXPECT_EQ(store.GetInt("Gold"), 200) << "the run keeps the values it has shown";
    EXPECT_FALSE(store.SetInt("Gold", 300));
    EXPECT_FALSE(store.Flush());
    EXPECT_THAT(store.UnsavedKeys(), ElementsAre("Gold"));
    EXPECT_EQ(SavedGold(), 5000);
}

TEST_F(SettingsStoreComesBackTest, AFullDiskAtTheStartIsReadAndSavingStartsWhenThereIsSpace) {
    struct Case {
        const char* name;
        bool fileExists;
    };
    for (const Case c : {Case{"saved progress", true}, Case{"a first run", false}}) {
        SCOPED_TRACE(c.name);
        // Without this the second pass would find the 5100 saved by the first and would not be a
        // first run.
        std::filesystem::remove(path);
        if (c.fileExists) Save(5000);
        LogCapture log;
        // The fault comes after Save, whose flush has to succeed, and before the store, so that
        // opening already meets the full disk. The pointer lets the test end the fault while the
        // store lives on.
        auto fault = std::make_unique<testing::WriteFault>(testing::WriteFault::Mode::NoSpace);
        SettingsStore store(path);
        EXPECT_EQ(store.GetStatus().state, State::Retrying);
        EXPECT_EQ(store.GetStatus().reason, Reason::DiskFull);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "The disk is too full"));
        EXPECT_EQ(store.GetInt("Gold", -1), c.fileExists ? 5000 : -1);
        EXPECT_FALSE(store.SetInt("Gold", 5100));
        EXPECT_FALSE(store.SetInt("Gem", 7));
        // The keys come back in key order, not in the order they were written: Gold was set first.
        EXPECT_THAT(store.UnsavedKeys(), ElementsAre("Gem", "Gold"));

        fault->Heal();
        // No write or flush is made here, so only the background thread can bring the count to
        // zero.
        ASSERT_TRUE(Eventually([&] { return store.PendingCount() == 0; }));
        fault.reset();
        EXPECT_EQ(store.GetStatus().state, State::Saving);
        EXPECT_TRUE(store.SetInt("Gem", 8));
        EXPECT_TRUE(store.Flush());
        SettingsStore again(path);
        EXPECT_EQ(again.GetInt("Gold"), 5100);
        EXPECT_EQ(again.GetInt("Gem"), 8);
    }
}

TEST_F(SettingsStoreComesBackTest, ADeletedFolderIsMadeAgainWithEveryValueOfTheRun) {
    struct Case {
        const char* name;
        bool write;  // a write notices it, else the background check within a second
    };
    for (const Case c : {Case{"noticed by a write", true}, Case{"noticed while nothing is written", false}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dir / "data";
        const std::filesystem::path file = folder / SettingsStore::kFileName;
        std::filesystem::create_directories(folder);
        LogCapture log;
        SettingsStore store(file);
        int guardCalls = 0;
        // The guard counts its calls and agrees each time: ++guardCalls gives 1 on the first call,
        // which is already above 0.
        store.SetFolderGuard([&] { return ++guardCalls > 0; });
        store.SetInt("Gold", 5000);
        store.SetString("LuckyChest", "50 3");
        // From here the two values exist only in the store's memory, so a remade file that holds
        // them shows that the whole run was written again and not just the newest key.
        std::filesystem::remove_all(folder);

        if (c.write) {
            EXPECT_TRUE(store.SetInt("Gem", 9));
        } else {
            ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(file); }));
            EXPECT_TRUE(store.SetInt("Gem", 9));
        }
        EXPECT_GE(guardCalls, 1) << "the folder's lock is taken again before the store writes into it";
        EXPECT_EQ(store.GetStatus().state, State::Saving);
        EXPECT_EQ(store.GetStatus().reason, Reason::FolderRemade);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + " is gone"));
        EXPECT_TRUE(store.Flush());
        SettingsStore again(file);
        EXPECT_EQ(again.GetInt("Gold"), 5000);
        EXPECT_EQ(again.GetString("LuckyChest"), "50 3");
        EXPECT_EQ(again.GetInt("Gem"), 9);
    }
}

TEST_F(SettingsStoreComesBackTest, AFolderAnotherCopyTookIsNotWritten) {
    const std::filesystem::path folder = dir / "data";
    const std::filesystem::path file = folder / SettingsStore::kFileName;
    std::filesystem::create_directories(folder);
    SettingsStore store(file);
    store.SetFolderGuard([] { return false; });
    store.SetInt("Gold", 5000);
    // The folder is back with a foreign file in it, so finding a folder at the path is not enough
    // to go on: the guard's refusal has to decide.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(File::WriteAllText(folder / "theirs", "x"));

    LogCapture log;
    EXPECT_FALSE(store.SetInt("Gem", 9));
    EXPECT_EQ(store.GetStatus().reason, Reason::FolderTaken);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Another copy of the game took the data folder"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the other copy's folder is left alone";
    // Gold was set before the folder went, but the file that held it is gone, so it counts as
    // unsaved again beside Gem.
    EXPECT_THAT(store.UnsavedKeys(), ElementsAre("Gem", "Gold"));
}

TEST_F(SettingsStoreComesBackTest, AnEmptyFileIsReportedBeforeANewOneTakesItsPlace) {
    // SQLite opens a zero-byte file as a valid new database, so lost progress would look like a
    // first run if the store did not report the size itself.
    ASSERT_TRUE(File::WriteAllText(path, ""));
    LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string() + " is empty (0 bytes)"));
        EXPECT_TRUE(store.SetInt("Gold", 1));
    }
    // Drops the error about the empty file, so that the count below covers just the reopening in
    // SavedGold.
    log.Clear();
    EXPECT_EQ(SavedGold(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a file made by the store is not empty";
}

}  // namespace
}  // namespace engine
