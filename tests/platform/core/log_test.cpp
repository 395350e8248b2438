#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace bv {
namespace {

TEST(LogTest, TextsReachStderrAndEveryCaptureExactly) {
    LogCapture outer;
    testing::internal::CaptureStderr();
    Log::Info("<color=red>Request: </color> 0");
    {
        LogCapture inner;
        Log::Error("Banner  missing:\tslot 2 ");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Error);
    }
    Log::Info("after");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "<color=red>Request: </color> 0\n[error] Banner  missing:\tslot 2 \nafter\n");

    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(outer.Lines()[0].text, "<color=red>Request: </color> 0");
    EXPECT_EQ(outer.Lines()[1].text, "Banner  missing:\tslot 2 ");  // blanks kept as written
    EXPECT_EQ(outer.Count("after"), 1);
    EXPECT_EQ(outer.Count("afte"), 0);
    EXPECT_EQ(outer.CountContaining("Request"), 1);
}

TEST(LogTest, ErrorOnceAndQuiet) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) Log::ErrorOnce("log-test-once", "said once");
    Log::ErrorOnce("log-test-other", "said once");  // another key speaks again
    EXPECT_EQ(log.Count("said once"), 2);

    testing::internal::CaptureStderr();
    Log::SetQuiet(true);
    Log::Info("kept in the capture only");
    Log::SetQuiet(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.Has("kept in the capture only"));
}

}  // namespace
}  // namespace bv
