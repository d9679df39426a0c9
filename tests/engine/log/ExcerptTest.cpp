#include "engine/log/Excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Excerpt, ShortValuesStayWholeLongOnesAreCutOnACharacterWithTheirLength) {
    EXPECT_EQ(Excerpt("Gold"), "Gold");
    EXPECT_EQ(Excerpt(std::string(200, 'x')), std::string(200, 'x'));
    EXPECT_EQ(Excerpt(std::string(16u << 20, 'x')), std::string(200, 'x') + "... (16777216 bytes)");
    // "金" is three bytes: a cut at 4 would split the second one.
    EXPECT_EQ(Excerpt("金金金", 4), "金... (9 bytes)");
}

}  // namespace
}  // namespace engine
