// Ctrl-Break during a fade: it ends the program at the delay it came in,
// not after the fade's last step.
#include <gtest/gtest.h>

#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "console/test_host/test_host.h"

namespace {

// The test host, with a Ctrl-Break pressed during delay number at (1-based).
class breaking_host : public test_host {
 public:
  explicit breaking_host(std::size_t at) : at_(at) {}
  void delay(unsigned ms) override {
    test_host::delay(ms);
    if (delays.size() == at_) request_break();
  }

 private:
  std::size_t at_;
};

struct fade_case {
  const char* name;
  bool fade_in;
  std::size_t break_at;
};

class BreakDuringFade : public testing::TestWithParam<fade_case> {};

TEST_P(BreakDuringFade, EndsAtThatStep) {
  const fade_case c = GetParam();
  reset_console();
  breaking_host h(c.break_at);
  bool went_on = false;
  const int status = run_program(h, [&] {
    save_palette();
    if (c.fade_in) {
      fade_in(100);
    } else {
      fade_out(100);
    }
    went_on = true;
  });
  EXPECT_EQ(status, 255);
  EXPECT_EQ(exit_message(), "^C");
  EXPECT_EQ(h.delays.size(), c.break_at);
  EXPECT_FALSE(went_on);
}

INSTANTIATE_TEST_SUITE_P(Steps, BreakDuringFade,
                         testing::Values(fade_case{"FadeOutFirstStep", false,
                                                   1},
                                         fade_case{"FadeOutMiddle", false, 20},
                                         fade_case{"FadeInLastStep", true, 64}),
                         [](const testing::TestParamInfo<fade_case>& p) {
                           return std::string(p.param.name);
                         });

// A break raised before a delay ends the program before it waits at all.
TEST(BreakBeforeDelay, WaitsNoTime) {
  reset_console();
  test_host h;
  const int status = run_program(h, [] {
    request_break();
    delay_millis(5000);
  });
  EXPECT_EQ(status, 255);
  EXPECT_TRUE(h.delays.empty());
}

}  // namespace
