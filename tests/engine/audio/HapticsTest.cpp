/*
 * Checks that haptic presets reach the installed backend with the right type, order and frame, and
 * that the strength patterns behind the presets are sensible. The first test swaps in a recording
 * backend, plays across frames and puts the built-in one back at its end, since the backend is
 * shared by the whole process. The second reads the pattern table and needs no engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Haptics.h"
#include "engine/audio/NullHapticsBackend.h"
#include "engine/core/Engine.h"

using namespace engine;

TEST(Haptics, PresetsReachTheInstalledBackendInOrder) {
    Engine e;
    auto* rumble = static_cast<NullHapticsBackend*>(Haptics::Install(std::make_unique<NullHapticsBackend>()));
    Haptics::Play(HapticType::LightImpact);
    e.StepFrames(2);
    Haptics::Play(HapticType::MediumImpact);
    Haptics::Play(HapticType::MediumImpact);

    ASSERT_EQ(rumble->records().size(), 3u);
    EXPECT_EQ(rumble->records()[0].type, HapticType::LightImpact);
    EXPECT_EQ(rumble->records()[0].frame, 0);
    EXPECT_EQ(rumble->records()[1].frame, 2);
    EXPECT_EQ(rumble->Count(HapticType::MediumImpact), 2);
    EXPECT_EQ(rumble->Count(HapticType::HeavyImpact), 0);

    // `rumble` is compared by address from here on and not dereferenced, because its backend has
    // been replaced.
    HapticsBackend* restored = Haptics::Install(nullptr);
    EXPECT_NE(restored, rumble);
    EXPECT_NE(dynamic_cast<NullHapticsBackend*>(restored), nullptr);
}

TEST(Haptics, ImpactPatternsGrowInStrength) {
    const HapticPattern light = Haptics::Pattern(HapticType::LightImpact);
    const HapticPattern medium = Haptics::Pattern(HapticType::MediumImpact);
    const HapticPattern heavy = Haptics::Pattern(HapticType::HeavyImpact);
    // Strength is taken as the sum of both frequency parts, so one part may stay level between
    // presets as long as the sum strictly rises.
    EXPECT_LT(light.lowFrequency + light.highFrequency, medium.lowFrequency + medium.highFrequency);
    EXPECT_LT(medium.lowFrequency + medium.highFrequency, heavy.lowFrequency + heavy.highFrequency);
    for (auto t : {HapticType::Selection, HapticType::Success, HapticType::Warning, HapticType::Failure,
                   HapticType::LightImpact, HapticType::MediumImpact, HapticType::HeavyImpact}) {
        const HapticPattern p = Haptics::Pattern(t);
        EXPECT_GT(p.durationMs, 0) << Haptics::Name(t);
        EXPECT_LE(p.lowFrequency, 1.f);
        EXPECT_LE(p.highFrequency, 1.f);
    }
}
