#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/StoreFaults.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/core/GameFixture.h"
#include "game/ui/SaveStatusBanner.h"

namespace game {
namespace {

class SaveStatusBannerTest : public testing::GameFixture {
protected:
    SaveStatusBanner& Banner() {
        auto* banner = engine::FindObjectOfType<SaveStatusBanner>(true);
        EXPECT_NE(banner, nullptr) << "the battle scene has no save status banner";
        return *banner;
    }
    bool Shown() { return Banner().label->gameObject()->activeSelf(); }
};

// A full disk: the player is told that saving is held up, with the text of the table; the word
// makes way for the battle's bars after a few seconds, and nothing shows once saving works.
TEST_F(SaveStatusBannerTest, AFullDiskIsToldForAFewSecondsAndNothingShowsWhileSavingWorks) {
    Launch();
    Frames(2);
    EXPECT_FALSE(Shown()) << "saving works";

    {
        engine::testing::WriteFault full(engine::testing::WriteFault::Mode::NoSpace);
        gm->MoreGems(5, CurrencySource::DeveloperKey);
        Frames(1);
        ASSERT_EQ(Banner().ShownKey(), "SAVE_RETRYING");
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Banner().label->text, engine::LocalizationManager::GetText("SAVE_RETRYING"));
        Frames(static_cast<int>(SaveStatusBanner::kShowSeconds * 60) + 2);
        EXPECT_FALSE(Shown()) << "still held up, but the message has been read";
    }
    // Space again: the kept write lands in the background and the status changes back.
    for (int i = 0; i < 100 && store_->PendingCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(store_->PendingCount(), 0u);
    EXPECT_EQ(Banner().ShownKey(), "");
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace game
