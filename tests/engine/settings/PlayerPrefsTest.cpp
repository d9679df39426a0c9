/*
 * Checks that the static PlayerPrefs calls go to the store installed with Use, and to a store in
 * memory when there is none. The installed store is state shared by the whole process, so each
 * test leaves none installed.
 */
#include "engine/settings/PlayerPrefs.h"

#include "engine/log/Debug.h"

#include "engine/io/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

TEST(PlayerPrefsTest, WithoutAnInstalledStoreAMemoryStoreAnswers) {
    // Use returns the store that was installed before, so this also proves that no earlier test
    // left one behind.
    ASSERT_EQ(PlayerPrefs::Use(nullptr), nullptr);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("ClaimTimer"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Lang"), "");
    PlayerPrefs::SetInt("Gold", 200);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 200);
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
    PlayerPrefs::DeleteAll();
}

TEST(PlayerPrefsTest, CallsGoToTheInstalledStoreAndPersist) {
    testing::TempDir dir;
    {
        auto store = SettingsStore::OpenInDir(dir.Path());
        EXPECT_EQ(PlayerPrefs::Use(store.get()), nullptr);
        PlayerPrefs::SetInt("Gold", 200);
        PlayerPrefs::SetFloat("ClaimTimer", 60.5f);
        PlayerPrefs::SetString("Lang", "zh");
        PlayerPrefs::SetInt("Tut1", 1);
        PlayerPrefs::DeleteKey("Tut1");
        EXPECT_TRUE(PlayerPrefs::HasKey("Gold"));
        EXPECT_FALSE(PlayerPrefs::HasKey("Tut1"));
        // "Lang" holds a string, so the integer read gives the default, 7.
        EXPECT_EQ(PlayerPrefs::GetInt("Lang", 7), 7);
        PlayerPrefs::Save();
        // Uninstalled before the block ends, because the unique_ptr then destroys the store.
        EXPECT_EQ(PlayerPrefs::Use(nullptr), store.get());
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold")) << "the memory store must not see the file store's keys";

    SettingsStore reopened(dir / SettingsStore::kFileName);
    EXPECT_EQ(reopened.GetInt("Gold"), 200);
    EXPECT_EQ(reopened.GetFloat("ClaimTimer"), 60.5f);
    EXPECT_EQ(reopened.GetString("Lang"), "zh");
    EXPECT_FALSE(reopened.HasKey("Tut1"));
}

}  // namespace
}  // namespace engine
