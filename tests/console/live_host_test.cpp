// The timing the live hosts share, on a device with a fake clock: it
// records every frame, wait and sleep the policy asks for and hands out
// keys scripted at moments of that clock.
#include "console/live_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"

namespace {

constexpr int64_t us = 1'000;
constexpr int64_t ms = ms_ns;
constexpr int64_t start = 10'000 * ms;

// What the policy asked of the device, and when.
struct call {
  enum kind { present, wait, sleep, end } what;
  int64_t at;
  int64_t until;  // waits and sleeps
  friend bool operator==(const call&, const call&) = default;
};

void PrintTo(const call& c, std::ostream* os) {
  const char* names[] = {"present", "wait", "sleep", "end"};
  *os << names[c.what] << " at " << (c.at - start) / us << " us";
  if (c.what == call::wait || c.what == call::sleep)
    *os << " until " << (c.until - start) / us << " us";
}

call presented(int64_t at) { return {call::present, at, 0}; }
call waited(int64_t at, int64_t until) { return {call::wait, at, until}; }
call slept(int64_t at, int64_t until) { return {call::sleep, at, until}; }

// Keys (or Ctrl-Break) that come in at a moment.
struct arrival {
  int64_t at;
  std::string keys;
  bool ctrl_break = false;
};

class fake_device final : public live_host {
 public:
  fake_device() { take_keys_from(queue_); }

  // A wait for input with none to come: the program would hang.
  static constexpr int waited_for_ever = 99;

  int64_t now = start;
  std::deque<arrival> input;
  std::vector<call> calls;
  mutable int clock_reads = 0;
  // read_key's waits end this long after they start (-1: on input only).
  int64_t key_wait = -1;
  // The picture changes by itself at every multiple of this (0: never).
  int64_t change_period = 0;
  // Waits on a moment to come end this long after it.
  int64_t slack = 0;
  std::function<void()> at_end;

  std::vector<call> of(call::kind what) const {
    std::vector<call> out;
    for (const call& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }

  void tone(unsigned) override {}
  void silence() override {}
  void beep() override {}

 private:
  int64_t clock_ns() const override {
    ++clock_reads;
    return now;
  }
  void sleep_until(int64_t moment) override {
    calls.push_back(slept(now, moment));
    now = std::max(now, moment);
  }
  void show_frame() override { calls.push_back(presented(now)); }
  void wait_input(int64_t until) override {
    calls.push_back(waited(now, until));
    if (!input.empty() && (until < 0 || input.front().at <= until + slack)) {
      const arrival a = input.front();
      input.pop_front();
      now = std::max(now, a.at);
      for (char c : a.keys)
        queue_.take({{static_cast<uint8_t>(c), 0}, 1, false});
      if (a.ctrl_break) queue_.take({{0, 0}, 0, true});
      return;
    }
    if (until < 0) end_program(waited_for_ever);
    if (until > now) now = until + slack;
  }
  int64_t key_wait_until() override {
    return key_wait < 0 ? -1 : now + key_wait;
  }
  int64_t picture_changes_at(int64_t t) const override {
    return change_period == 0 ? -1 : (t / change_period + 1) * change_period;
  }
  int64_t wait_slack_ns() const override { return slack; }
  void end() override {
    calls.push_back({call::end, now, 0});
    if (at_end) at_end();
  }

  pc_key_queue queue_;
};

// Runs f as a program on d: d is the console's host, no Ctrl-Break is left
// from before.
template <typename F>
void on(fake_device& d, F f) {
  EXPECT_EQ(run_program(d, f), 0);
}

TEST(LiveHostStreaming, LooksAtTheDeviceOnlyEvery64thCall) {
  fake_device d;
  d.input.push_back({start, "k"});
  on(d, [&] {
    for (int i = 1; i < 64; ++i) {
      EXPECT_FALSE(d.key_waiting()) << i;
      d.now += 1 * ms;
    }
    EXPECT_EQ(d.clock_reads, 0);
    EXPECT_TRUE(d.calls.empty());
    // The 64th: the clock, the input taken, a frame.
    EXPECT_TRUE(d.key_waiting());
    EXPECT_EQ(d.calls,
              (std::vector<call>{waited(d.now, d.now), presented(d.now)}));
    // A key there is seen at once, on the fast path.
    d.calls.clear();
    EXPECT_TRUE(d.key_waiting());
    EXPECT_TRUE(d.calls.empty());
  });
}

// Bytes streamed at a steady pace, a call for each.
TEST(LiveHostStreaming, PollsAboutEveryMillisecondAndFramesEvery16) {
  for (int64_t per_byte : {1 * us, 10 * us, 100 * us}) {
    SCOPED_TRACE(per_byte);
    fake_device d;
    on(d, [&] {
      while (d.now < start + 200 * ms) {
        d.key_waiting();
        d.now += per_byte;
      }
    });
    // The clock is looked at every 64 bytes: that much later at most.
    const int64_t late = 64 * per_byte;
    auto spaced = [&](const std::vector<call>& cs, int64_t least) {
      ASSERT_GE(cs.size(), 2u);
      EXPECT_LE(cs.front().at, start + late);
      for (std::size_t i = 1; i < cs.size(); ++i) {
        EXPECT_GE(cs[i].at - cs[i - 1].at, least) << i;
        EXPECT_LE(cs[i].at - cs[i - 1].at, std::max(least + late, late)) << i;
      }
    };
    spaced(d.of(call::wait), 1 * ms);
    spaced(d.of(call::present), 16 * ms);
    // A poll takes what is there and waits for nothing.
    for (const call& c : d.of(call::wait)) EXPECT_EQ(c.until, c.at);
  }
}

TEST(LiveHostStreaming, KeysTypedMeanwhileAreSeenAtTheNextPoll) {
  fake_device d;
  d.input.push_back({start + 5 * ms, "ab"});
  on(d, [&] {
    while (!d.key_waiting()) d.now += 10 * us;
    // 5 ms of bytes, then up to a millisecond and 64 bytes more.
    EXPECT_GE(d.now, start + 5 * ms);
    EXPECT_LE(d.now, start + 6 * ms + 64 * 10 * us);
    EXPECT_EQ(d.read_key(), 'a');
    EXPECT_EQ(d.read_key(), 'b');
  });
}

TEST(LiveHostDelay, PresentsThenWaitsToDeadlinesChainedOneToTheNext) {
  fake_device d;
  on(d, [&] {
    // A fade: 64 steps of 30 ms, each after 4 ms of drawing.
    for (int step = 0; step < 64; ++step) {
      const std::size_t before = d.calls.size();
      const int64_t began = d.now;
      d.delay(30);
      // A frame, the input taken, the wait.
      const std::vector<call> these(d.calls.begin() + before, d.calls.end());
      EXPECT_EQ(these, (std::vector<call>{
                           presented(began), waited(began, began),
                           waited(began, start + (step + 1) * 30 * ms)}))
          << step;
      d.now += 4 * ms;
    }
    EXPECT_EQ(d.now, start + 64 * 30 * ms + 4 * ms);
    // After a pause a delay counts from now again.
    d.now += 500 * ms;
    const int64_t resumed = d.now;
    d.delay(30);
    EXPECT_EQ(d.calls.back(), waited(resumed, resumed + 30 * ms));
    EXPECT_EQ(d.now, resumed + 30 * ms);
  });
}

TEST(LiveHostDelay, KeysDuringItAreTakenAndItGoesOn) {
  fake_device d;
  d.input.push_back({start + 10 * ms, "x"});
  on(d, [&] {
    d.delay(100);
    EXPECT_EQ(d.now, start + 100 * ms);
    EXPECT_EQ(d.read_key(), 'x');
  });
}

TEST(LiveHostDelay, CtrlBreakEndsItEarly) {
  fake_device d;
  d.input.push_back({start + 10 * ms, "", true});
  on(d, [&] {
    d.delay(1000);
    EXPECT_TRUE(break_requested());
    EXPECT_EQ(d.now, start + 10 * ms);
  });
}

TEST(LiveHostDelay, PresentsWhenThePictureChangesByItself) {
  fake_device d;
  d.change_period = 40 * ms;
  d.now = 0;
  on(d, [&] { d.delay(100); });
  EXPECT_EQ(d.calls,
            (std::vector<call>{presented(0), waited(0, 0), waited(0, 40 * ms),
                               presented(40 * ms), waited(40 * ms, 80 * ms),
                               presented(80 * ms), waited(80 * ms, 100 * ms)}));
}

TEST(LiveHostDelay, OnADeviceThatWaitsLateTheLastStretchIsSlept) {
  fake_device d;
  d.slack = 1 * ms;
  on(d, [&] {
    d.delay(30);
    // The wait ends a millisecond early, the device's lateness on top.
    EXPECT_EQ(d.calls.back(), waited(start, start + 29 * ms));
    EXPECT_EQ(d.now, start + 30 * ms);
    // Too short to wait in: slept exactly.
    d.calls.clear();
    const int64_t began = d.now;
    d.delay(2);
    EXPECT_EQ(d.calls.back(), slept(began, began + 2 * ms));
    EXPECT_EQ(d.of(call::wait), (std::vector<call>{waited(began, began)}));
  });
}

TEST(LiveHostDelay, StreamingAfterItIsDueAFrameOnlyAFrameLater) {
  fake_device d;
  on(d, [&] {
    d.delay(40);
    d.calls.clear();
    // 15 ms of bytes, 64 to the millisecond: no frame yet.
    for (int i = 0; i < 64 * 15; ++i) {
      d.key_waiting();
      if (i % 64 == 0) d.now += 1 * ms;
    }
    EXPECT_TRUE(d.of(call::present).empty());
    for (int i = 0; i < 64 * 2; ++i) {
      d.key_waiting();
      if (i % 64 == 0) d.now += 1 * ms;
    }
    EXPECT_EQ(d.of(call::present).size(), 1u);
  });
}

TEST(LiveHostReadKey, PresentsBeforeEachWaitUntilAKeyComes) {
  fake_device d;
  d.key_wait = 50 * ms;  // as a terminal waits for the rest of an Esc
  d.input.push_back({start + 120 * ms, "\x1b"});
  on(d, [&] { EXPECT_EQ(d.read_key(), 0x1b); });
  const int64_t t0 = start, t1 = start + 50 * ms, t2 = start + 100 * ms;
  EXPECT_EQ(d.calls,
            (std::vector<call>{presented(t0), waited(t0, t1), presented(t1),
                               waited(t1, t2), presented(t2),
                               waited(t2, t2 + 50 * ms)}));
}

TEST(LiveHostReadKey, AKeyThereIsReadWithoutAFrameOrAWait) {
  fake_device d;
  d.input.push_back({start, "yz"});
  on(d, [&] {
    EXPECT_EQ(d.read_key(), 'y');
    const std::size_t calls = d.calls.size();
    EXPECT_EQ(d.read_key(), 'z');
    EXPECT_EQ(d.calls.size(), calls);
  });
  EXPECT_EQ(d.calls, (std::vector<call>{presented(start), waited(start, -1)}));
}

TEST(LiveHostReadKey, CtrlBreakWhileWaitingReadsNothing) {
  fake_device d;
  d.input.push_back({start + 30 * ms, "", true});
  on(d, [&] { EXPECT_EQ(d.read_key(), 0); });
  EXPECT_EQ(d.calls, (std::vector<call>{presented(start), waited(start, -1)}));
}

fake_device* device = nullptr;

TEST(LiveHostRun, FromAFreshConsoleToTheLastFrameTheEndAndTheMessage) {
  fake_device d;
  device = &d;
  set_text_mode(50);
  off_t written_at_end = -1;
  d.at_end = [&] {
    struct stat st;
    if (fstat(STDOUT_FILENO, &st) == 0) written_at_end = st.st_size;
  };
  testing::internal::CaptureStdout();
  const int status = d.run([] {
    if (console.rows != 25) end_program(1);
    device->delay(10);
    write_text("last");
    fatal_io_stop(5, "create", "QORVIEW.CFG");
  });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 5);
  EXPECT_EQ(out, "Runtime error 5 at create QORVIEW.CFG.\n");
  // The message follows the device's end, on the user's screen.
  EXPECT_EQ(written_at_end, 0);
  const int64_t t = start + 10 * ms;
  ASSERT_GE(d.calls.size(), 2u);
  EXPECT_EQ(d.calls[d.calls.size() - 2], presented(t));
  EXPECT_EQ(d.calls.back(), (call{call::end, t, 0}));
}

TEST(LiveHostRun, EachRunStartsTheTimingAfresh) {
  fake_device d;
  device = &d;
  EXPECT_EQ(d.run([] {
    device->delay(30);
    for (int i = 0; i < 10; ++i) device->key_waiting();
  }),
            0);
  // Within a delay's chaining time of the last deadline: the next run's
  // first delay still counts from now, its 64th byte is the first looked at.
  d.now += 10 * ms;
  const int64_t second = d.now;
  d.calls.clear();
  testing::internal::CaptureStdout();
  EXPECT_EQ(d.run([] {
    for (int i = 1; i < 64; ++i) device->key_waiting();
    if (!device->calls.empty()) end_program(1);
    device->key_waiting();
    device->delay(30);
  }),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(d.of(call::wait).back(), waited(second, second + 30 * ms));
}

}  // namespace
