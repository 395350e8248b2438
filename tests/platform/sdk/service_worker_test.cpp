/*
 * Checks when, where and in what order ServiceWorker delivers answers. Submit takes work that runs
 * off the main thread and returns a continuation for the main thread, while Schedule takes just a
 * callback. Due times are measured on Time::RealTime, which the tests advance by stepping frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/service_worker.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

using ServiceWorkerTest = EngineTest;

TEST_F(ServiceWorkerTest, AnswersRunOnTheMainThreadInTheFrameTheirTimeCame) {
    ServiceWorker& worker = ServiceWorker::Current();
    std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id workedOn;
    std::vector<uint64_t> answeredAt;
    double due = Time::RealTime() + 0.5;
    worker.Submit(due, [&workedOn, &answeredAt, mainThread] {
        // Written on the other thread; the test reads it only after the answer has arrived.
        workedOn = std::this_thread::get_id();
        return ServiceWorker::Continuation([&answeredAt, mainThread] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answeredAt.push_back(Time::FrameCount());
        });
    });
    EXPECT_EQ(worker.Pending(), 1);
    // Stops one frame short of the due time: at 1/60 s a frame, 0.5 s is 30 frames, so 29 run here
    // and the answer belongs to the next. The 1e-9 absorbs rounding.
    while (Time::RealTime() + 1.0 / 60.0 < due - 1e-9) {
        Frames(1);
        ASSERT_TRUE(answeredAt.empty()) << "answered early, at " << Time::RealTime();
    }
    Frames(1);
    ASSERT_EQ(answeredAt.size(), 1u);
    EXPECT_EQ(answeredAt[0], Time::FrameCount());
    EXPECT_NE(workedOn, mainThread);
    EXPECT_EQ(worker.Pending(), 0);
}

TEST_F(ServiceWorkerTest, AnswersComeInTheOrderTheyFellDueThenTheOrderTheyWereSent) {
    ServiceWorker& worker = ServiceWorker::Current();
    std::string order;
    double now = Time::RealTime();
    // Sent out of order, with two pairs of equal delays: e at 0.0, then a before b at 0.1, then c
    // before d at 0.3.
    for (auto [label, delay] : std::vector<std::pair<char, double>>{
             {'c', 0.3}, {'a', 0.1}, {'b', 0.1}, {'d', 0.3}, {'e', 0.0}}) {
        worker.Schedule(now + delay, [&order, label = label] { order += label; });
    }
    Frames(30);
    EXPECT_EQ(order, "eabcd");
}

TEST_F(ServiceWorkerTest, WhatIsStillWaitingWhenTheEngineEndsIsDroppedUnrun) {
    bool ran = false;
    ServiceWorker::Current().Schedule(Time::RealTime() + 10.0, [&ran] { ran = true; });
    Frames(2);
    engine_.reset();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace bv::test
