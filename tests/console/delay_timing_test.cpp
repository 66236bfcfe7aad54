#include "console/delay_timing.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t ms = 1'000'000;

TEST(DelayDeadline, FirstDelayCountsFromNow) {
  EXPECT_EQ(delay_deadline(0, 1000 * ms, 30), 1030 * ms);
}

TEST(DelayDeadline, FadeStepsDoNotAddTheDrawingTime) {
  // 64 steps of 30 ms, each after 4 ms of drawing past its deadline.
  int64_t now = 5000 * ms, last = 0;
  for (int step = 0; step < 64; ++step) {
    last = delay_deadline(last, now, 30);
    now = last + 4 * ms;
  }
  EXPECT_EQ(last, 5000 * ms + 64 * 30 * ms);
}

TEST(DelayDeadline, AfterAPauseCountsFromNowAgain) {
  EXPECT_EQ(delay_deadline(1000 * ms, 1000 * ms + delay_chain_ns, 30),
            1030 * ms);
  EXPECT_EQ(delay_deadline(1000 * ms, 1000 * ms + delay_chain_ns + 1, 30),
            1000 * ms + delay_chain_ns + 1 + 30 * ms);
  EXPECT_EQ(delay_deadline(1000 * ms, 9000 * ms, 30), 9030 * ms);
}

TEST(DelayDeadline, LongDelaysDoNotOverflow) {
  EXPECT_EQ(delay_deadline(0, 0, 4'000'000'000u), 4'000'000'000 * ms);
}

}  // namespace
