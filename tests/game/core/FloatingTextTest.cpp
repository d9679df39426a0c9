/*
 * Spawns floating texts through the game manager and follows them from the pool to the screen and
 * back. Each test starts on a newly launched battle scene, steps the engine through the text's
 * life of 0.85 s (rise, wait, shrink) and reads the component itself or the frame's draw commands.
 * Finding a text relies on exactly one being out, so a test steps past that life before it spawns
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderHub.h"
#include "engine/time/Time.h"
#include "game/core/FloatingText.h"
#include "game/core/GameFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;
using TYPE = FloatingText::TYPE;

constexpr double kFrame = 1.0 / 60.0;

class FloatingTextTest : public testing::GameFixture {
protected:
    void SetUp() override { Launch(); }

    static FloatingText* Of(engine::GameObject* go) { return go ? go->GetComponent<FloatingText>() : nullptr; }
    // The one floating text that is out of the pool.
    static FloatingText* Shown() {
        // More than one text counts as none, so a text that failed to return to the pool shows up
        // as a null here. Instances idle in the pool are not found by the search.
        auto shown = engine::FindObjectsOfType<FloatingText>();
        return shown.size() == 1 ? shown[0] : nullptr;
    }

    // The text commands of a frame drawn now.
    static std::vector<engine::DrawText> DrawnTexts() {
        engine::RenderHub* hub = engine::RenderHub::Current();
        hub->Rebuild();
        std::vector<engine::DrawText> texts;
        for (const auto& c : hub->drawList().commands())
            if (c.kind == engine::DrawCommand::Kind::Text) texts.push_back(c.text);
        return texts;
    }
    // The result points into the given list and dies with it, so callers look again after
    // replacing the list.
    static const engine::DrawText* Find(const std::vector<engine::DrawText>& texts, const std::string& text,
                                        Color color) {
        for (const auto& t : texts)
            if (t.text == text && t.color == color) return &t;
        return nullptr;
    }
};

TEST_F(FloatingTextTest, EachTypeTakesItsOwnColourFromTheList) {
    struct Case {
        TYPE type;
        size_t colour;
    };
    for (const Case c : {Case{TYPE::CRIT, 2}, Case{TYPE::COIN, 1}, Case{TYPE::GOLD, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        for (bool effect : {true, false}) {
            if (effect)
                gm->SpawnEffectTxt("CRIT!", c.type, {0.f, 0.f, 0.f});
            else
                gm->SpawnFLoatingTxt("+3", c.type, {0.f, 0.f, 0.f});
            FloatingText* text = Shown();
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(text->colorArr.size(), 3u);
            EXPECT_EQ(text->contentText->color, text->colorArr[c.colour]);
            EXPECT_EQ(text->contentText->text, effect ? "CRIT!" : "+3");
            // Longer than the 0.85 s a text lives, so the next round finds one text alone.
            E().StepSeconds(1.0);
        }
    }
    // The scene's three colours are told apart.
    FloatingText* any = Of(engine::ObjectPool::Spawn(gm->giftFLoatingTxt, {}, 0.f));
    ASSERT_NE(any, nullptr);
    EXPECT_NE(any->colorArr[0], any->colorArr[1]);
    EXPECT_NE(any->colorArr[1], any->colorArr[2]);
    EXPECT_NE(any->colorArr[0], any->colorArr[2]);
}

TEST_F(FloatingTextTest, ATextRisesWaitsShrinksAwayAndIsBackInThePoolAfterPointEightFiveSeconds) {
    gm->SpawnFLoatingTxt("+5", TYPE::COIN, {1.f, 2.f, 0.f});
    FloatingText* text = Shown();
    ASSERT_NE(text, nullptr);
    engine::Transform* t = text->transform();
    EXPECT_EQ(t->localScale(), Vector3::One());

    // Half a frame past the end of the rise, so that the check does not hang on how the last frame
    // is rounded.
    E().StepSeconds(0.25 + kFrame / 2);
    EXPECT_NEAR(t->position().y, 2.25f, 1e-4f);  // risen by a quarter unit, linearly, and no further
    EXPECT_FLOAT_EQ(t->position().x, 1.f);
    E().StepSeconds(0.3);  // 0.55 s: still waiting at full size
    EXPECT_EQ(t->localScale(), Vector3::One());
    EXPECT_NEAR(t->position().y, 2.25f, 1e-4f);
    E().StepSeconds(0.2);  // 0.75 s: shrinking
    EXPECT_GT(t->localScale().x, 0.f);
    EXPECT_LT(t->localScale().x, 1.f);
    EXPECT_TRUE(text->gameObject()->activeSelf());

    // Counts on from the nominal 0.75 s since the spawn; the half frame stepped earlier and the
    // stepping in whole frames are covered by the tolerance of 1.5 frames, 0.025 s. The limit of 2
    // s ends the loop when a text never goes back.
    double more = 0.75;
    while (text->gameObject()->activeSelf() && more < 2.0) {
        E().Step();
        more += kFrame;
    }
    EXPECT_NEAR(more, 0.85, 1.5 * kFrame);
    EXPECT_EQ(t->localScale(), Vector3::Zero());

    // The pool hands the same instance out again at full size, from its new spot.
    gm->SpawnFLoatingTxt("+6", TYPE::GOLD, {-1.f, 0.f, 0.f});
    EXPECT_EQ(Shown(), text);
    EXPECT_EQ(engine::ObjectPool::Current()->InstanceCount(gm->giftFLoatingTxt), 1);
    // The shrink left the scale at zero, so a reused text would stay invisible unless its start
    // restores it.
    EXPECT_EQ(t->localScale(), Vector3::One());
    E().StepSeconds(0.25 + kFrame / 2);
    EXPECT_NEAR(t->position().y, 0.25f, 1e-4f);
}

TEST_F(FloatingTextTest, ATextInitialisedAgainMidwayStartsItsRiseAfreshAndLivesItsFullTime) {
    gm->SpawnFLoatingTxt("+1", TYPE::COIN, {0.f, 0.f, 0.f});
    FloatingText* text = Shown();
    ASSERT_NE(text, nullptr);
    // At 0.7 s the first run has 0.15 s left. Begun again here, the text lasts until 0.7 + 0.85 =
    // 1.55 s, so it is still out at 1.4 s.
    E().StepSeconds(0.7);
    text->InitText("+2", TYPE::GOLD);
    EXPECT_EQ(text->transform()->localScale(), Vector3::One());
    E().StepSeconds(0.7);  // the first run would have sent it back by now
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->contentText->text, "+2");
}

TEST_F(FloatingTextTest, AMissingColourIsReportedAndTheTextStillShows) {
    engine::LogCapture log;
    FloatingText* text = Of(engine::ObjectPool::Spawn(gm->effectFLoatingTxt, {}, 0.f));
    ASSERT_NE(text, nullptr);
    // Leaves index 0 alone, while CRIT asks for 2. The text must be set all the same and the old
    // colour kept, not read past the end of the list.
    text->colorArr.resize(1);
    const Color before = text->contentText->color;
    text->InitText("CRIT!", TYPE::CRIT);
    EXPECT_EQ(text->contentText->text, "CRIT!");
    EXPECT_EQ(text->contentText->color, before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no colour 2"));
}

TEST_F(FloatingTextTest, TheNumberIsDrawnInTheWorldWhereItStandsAndNotOnceShrunkAway) {
    gm->SpawnFLoatingTxt("+7", TYPE::COIN, {1.f, -2.f, 0.f});
    FloatingText* text = Shown();
    ASSERT_NE(text, nullptr);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    const engine::DrawText* drawn = nullptr;
    auto texts = DrawnTexts();
    drawn = Find(texts, "+7", text->colorArr[1]);
    ASSERT_NE(drawn, nullptr);
    const engine::Vector2 at = camera->WorldToDrawPoint(text->contentText->transform()->position());
    // The rectangle starts at the text's world position in draw-list pixels, and the size is the
    // font size in world units times the pixels per unit.
    EXPECT_NEAR(drawn->rect.x, at.x, 1e-3f);
    EXPECT_NEAR(drawn->rect.y, at.y, 1e-3f);
    EXPECT_NEAR(drawn->size, text->contentText->fontSize * camera->pixelsPerUnit(), 1e-3f);
    EXPECT_FALSE(drawn->wrap);

    E().StepSeconds(0.8);  // nearly shrunk: drawn smaller (its text scaled)
    texts = DrawnTexts();
    drawn = Find(texts, "+7", text->colorArr[1]);
    // So late in the shrink the text may already be left out of the list; if it is drawn, it has
    // to be below half its size.
    if (drawn) {
        EXPECT_LT(drawn->size * drawn->scale, text->contentText->fontSize * camera->pixelsPerUnit() / 2.f);
    }
    E().StepSeconds(0.2);  // back in the pool
    EXPECT_EQ(Find(DrawnTexts(), "+7", text->colorArr[1]), nullptr);
}

TEST_F(FloatingTextTest, TheNumbersAreDrawnAgainAfterTheGameIsStartedAnew) {
    // The world texts' pass belongs to one engine's render hub; the next engine needs its own.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        // SetUp has made the first launch; this one closes that engine before building the next.
        if (launch > 0) Launch();
        gm->SpawnFLoatingTxt("+8", TYPE::GOLD, {0.f, 0.f, 0.f});
        FloatingText* text = Shown();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(Find(DrawnTexts(), "+8", text->colorArr[0]), nullptr);
    }
}

}  // namespace
}  // namespace game
