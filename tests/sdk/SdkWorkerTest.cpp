#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/LogCapture.h"
#include "sdk/host/SdkWorker.h"

namespace sdk {
namespace {

// The virtual clock: the worker runs nothing between frames and everything due once the frame has
// published a time, in time order (equal times in the order given), on its own thread.
TEST(SdkWorker, OnTheVirtualClockWorkRunsOnlyWhenTheFrameCatchesUp) {
    double frameNow = 10.0;
    SdkWorker worker("test", SdkWorker::Clock::Virtual, [&] { return frameNow; });
    std::vector<std::string> ran;  // written on the worker while the frame waits in AdvanceTo
    std::thread::id workerThread;
    worker.After(0.5, [&] { ran.push_back("b"); });
    worker.After(0.2, [&] {
        ran.push_back("a");
        workerThread = std::this_thread::get_id();
        // Counts from the time this work was due (10.2), not from the frame's: due at 10.5 too,
        // and after "b", which was handed over first.
        worker.After(0.3, [&] { ran.push_back("chained"); });
    });
    worker.After(0.5, [&] { ran.push_back("c"); });

    worker.AdvanceTo(10.1);
    EXPECT_TRUE(ran.empty());
    worker.AdvanceTo(10.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_NE(workerThread, std::this_thread::get_id());
    worker.AdvanceTo(10.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "chained"}));
    EXPECT_EQ(worker.pending(), 0u);
}

TEST(SdkWorker, StoppingDropsWhatIsLeftAndJoins) {
    double frameNow = 0.0;
    auto worker = std::make_unique<SdkWorker>("test", SdkWorker::Clock::Virtual, [&] { return frameNow; });
    bool ran = false;
    worker->After(1.0, [&] { ran = true; });
    worker->Stop();
    worker->AdvanceTo(5.0);
    worker->After(0.0, [&] { ran = true; });
    worker.reset();
    EXPECT_FALSE(ran);
}

TEST(SdkWorker, OnTheWallClockWorkRunsByItself) {
    SdkWorker worker("test", SdkWorker::Clock::Wall, [] { return 0.0; });
    std::promise<std::thread::id> done;
    worker.After(0.0, [&] { done.set_value(std::this_thread::get_id()); });
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

TEST(SdkWorker, AnExceptionInTheWorkIsLoggedAndTheWorkerGoesOn) {
    engine::LogCapture log;
    double frameNow = 0.0;
    SdkWorker worker("test", SdkWorker::Clock::Virtual, [&] { return frameNow; });
    bool after = false;
    worker.After(0.1, [] { throw std::runtime_error("listener failed"); });
    worker.After(0.2, [&] { after = true; });
    worker.AdvanceTo(1.0);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "[test] listener failed"));
}

}  // namespace
}  // namespace sdk
