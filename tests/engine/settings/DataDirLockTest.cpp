/*
 * Exercises a lock on a data folder through real directories, checking both the reported state and
 * the message text. Two lock objects in one process stand in for two copies of the program, so
 * most cases need no second process. Recheck is driven by deleting the lock file or the folder
 * under a live holder and then asking what it found. The permission cases fork instead, because a
 * process that gives up its user id cannot take it back for later tests.
 */
#include "engine/settings/DataDirLock.h"

#include "engine/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <memory>
#include <string>

namespace engine {
namespace {

using ::testing::HasSubstr;
using State = DataDirLock::State;
using Check = DataDirLock::Check;
namespace fs = std::filesystem;

TEST(DataDirLockTest, OneHolderAtATimeAndTheSecondIsToldWhoHoldsTheFolder) {
    testing::TempDir dir;
    auto first = std::make_unique<DataDirLock>(dir.Path());
    ASSERT_EQ(first->state(), State::Held) << first->message();

    // A second open of the lock file conflicts just as another process's would.
    DataDirLock second(dir.Path());
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_THAT(second.message(), HasSubstr("data folder " + dir.Path().string()));
    EXPECT_THAT(second.message(), HasSubstr("(process " + std::to_string(::getpid()) + ")"));

    // Destroying the holder is what releases the folder; the refused second object is still alive
    // here and must not block the third.
    first.reset();
    DataDirLock third(dir.Path());
    EXPECT_EQ(third.state(), State::Held);
}

TEST(DataDirLockTest, AFolderThatIsNotThereCannotBeLockedAndSaysSo) {
    testing::TempDir dir;
    DataDirLock lock(dir / "missing");
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_THAT(lock.message(), HasSubstr((dir / "missing").string()));
}

TEST(DataDirLockTest, RemovingTheLockFileByHandDoesNotFreeTheFolder) {
    testing::TempDir dir;
    DataDirLock first(dir.Path());
    ASSERT_EQ(first.state(), State::Held);
    fs::remove(dir / DataDirLock::kFileName);
    DataDirLock second(dir.Path());
    EXPECT_EQ(second.state(), State::HeldElsewhere) << "the folder itself is held";
    EXPECT_FALSE(fs::exists(dir / DataDirLock::kFileName)) << "a copy that may not run touches nothing";

    EXPECT_EQ(first.Recheck(), Check::LockFileRemade);
    EXPECT_THAT(first.message(), HasSubstr("was removed while the game ran"));
    // The repair is reported once: with the file back in place, the next call finds nothing to do.
    EXPECT_EQ(first.Recheck(), Check::Held);
    DataDirLock third(dir.Path());
    EXPECT_THAT(third.message(), HasSubstr("(process " + std::to_string(::getpid()) + ")"));
}

TEST(DataDirLockTest, ADeletedFolderIsMadeAgainAndHeldUnlessAnotherCopyGotThereFirst) {
    testing::TempDir dir;
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    DataDirLock first(folder);
    fs::remove_all(folder);
    EXPECT_EQ(first.Recheck(), Check::FolderRemade);
    EXPECT_TRUE(fs::exists(folder / DataDirLock::kFileName));
    EXPECT_EQ(DataDirLock(folder).state(), State::HeldElsewhere);

    // This time another lock takes the new folder before the first one rechecks, so the result is
    // Lost instead of FolderRemade.
    fs::remove_all(folder);
    fs::create_directory(folder);
    DataDirLock other(folder);
    ASSERT_EQ(other.state(), State::Held);
    EXPECT_EQ(first.Recheck(), Check::Lost);
    EXPECT_THAT(first.message(), HasSubstr("is using the data folder"));
}

// Run as a user who may not write (or enter) the folder: the message gives the system's cause.
TEST(DataDirLockTest, ALockErrorSaysTheRealCause) {
    struct Case {
        const char* name;
        fs::perms perms;
        State state;
        const char* message;
    };
    // To a user who is neither owner nor in the group, mode 0705 can be opened but not written, so
    // the lock is held yet still carries a message; mode 0700 cannot be opened at all.
    const Case cases[] = {
        {"a folder it cannot write", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec,
         State::Held, "cannot write"},
        {"a folder it cannot open", fs::perms::owner_all, State::Unavailable, "cannot lock the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        // Others need execute permission here to reach the inner folder, or both cases would fail
        // on the path instead of on the mode under test.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const fs::path folder = dir / "data";
        fs::create_directory(folder);
        fs::permissions(folder, c.perms);
        const pid_t child = fork();
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            // The group goes first, since after setuid the process may no longer change it. Exit
            // code 2 keeps a failed switch apart from a failed expectation.
            if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
            DataDirLock lock(folder);
            EXPECT_EQ(lock.state(), c.state);
            EXPECT_THAT(lock.message(), HasSubstr(c.message));
            EXPECT_THAT(lock.message(), HasSubstr("Permission denied"));
            // Expectation failures are recorded in the child's own memory, so the exit status
            // carries them to the parent. Using _exit also skips the destructors, leaving the
            // temporary folder to the parent.
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace
}  // namespace engine
