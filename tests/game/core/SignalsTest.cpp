#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Signals.h"

namespace game {
namespace {

// Listeners run at once, in the order they connected; one connected while the signal is raised
// (a view set up by an earlier listener) first hears the next raise.
TEST(SignalTest, ListenersRunInConnectionOrderAndALateOneHearsTheNextRaise) {
    Signal<int> signal;
    std::vector<std::string> heard;
    signal.Connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
    signal.Connect([&](int v) {
        heard.push_back("b" + std::to_string(v));
        if (v == 1) signal.Connect([&](int w) { heard.push_back("c" + std::to_string(w)); });
    });
    signal.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));
    signal.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "b2", "c2"}));
    EXPECT_EQ(signal.ListenerCount(), 3u);
}

}  // namespace
}  // namespace game
