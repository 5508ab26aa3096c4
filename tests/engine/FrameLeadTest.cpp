// The lead by which the windowed host runs and draws a frame ahead of its due time.
#include <gtest/gtest.h>

#include "engine/FrameLead.h"

namespace {

constexpr uint64_t kMs = 1000;  // ticks per millisecond at a frequency of 1,000,000

TEST(FrameLeadTest, FollowsTheLongestRecentFrameWithinItsBounds) {
  FrameLead lead(1000 * kMs, 75);
  EXPECT_EQ(lead.Ticks(), kMs / 2);  // nothing drawn yet: half a millisecond to spare

  struct Step {
    uint64_t took;      // the frame just drawn
    uint64_t expected;  // the lead after it
  } steps[] = {
      {2 * kMs, 2500},    // the longest frame and half a millisecond
      {1 * kMs, 2500},    // a shorter one does not lower it
      {5 * kMs, 5500},    // a longer one raises it at once
      {40 * kMs, 12333},  // never more than all but a millisecond of the 13.3 ms frame
      {0, 12333},
  };
  for (const Step& step : steps) {
    lead.Took(step.took);
    EXPECT_EQ(lead.Ticks(), step.expected) << "after a frame of " << step.took;
  }
}

TEST(FrameLeadTest, ALongFrameIsForgottenAfterTheFramesRemembered) {
  FrameLead lead(1000 * kMs, 75);
  lead.Took(8 * kMs);
  for (size_t i = 1; i < FrameLead::kRemembered; ++i) {
    lead.Took(2 * kMs);
    ASSERT_EQ(lead.Ticks(), 8500) << "still remembered after " << i << " frames";
  }
  lead.Took(2 * kMs);
  EXPECT_EQ(lead.Ticks(), 2500);
}

}  // namespace
