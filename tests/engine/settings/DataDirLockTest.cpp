/*
 * Checks that DataDirLock gives a folder to one holder at a time and explains a refusal in its
 * message. The constructor tries to take the lock and does not throw here; the outcome is read
 * from state() and message().
 */
#include "engine/settings/DataDirLock.h"

#include "engine/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace engine {
namespace {

using ::testing::HasSubstr;
using State = DataDirLock::State;

TEST(DataDirLockTest, OneHolderAtATimeAndTheSecondIsToldWhoHoldsTheFolder) {
    testing::TempDir dir;
    auto first = std::make_unique<DataDirLock>(dir.Path());
    ASSERT_EQ(first->state(), State::Held) << first->message();

    // A second open of the lock file conflicts just as another process's would.
    DataDirLock second(dir.Path());
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_THAT(second.message(), HasSubstr("data folder " + dir.Path().string()));
    EXPECT_THAT(second.message(), HasSubstr("(process " + std::to_string(::getpid()) + ")"));

    // Destroying the holder gives the lock up, so a third attempt succeeds although the refused
    // second object is still alive.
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

}  // namespace
}  // namespace engine
