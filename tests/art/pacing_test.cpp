// Pacing on the test host's virtual clock: bytes stream at baud / 10 a
// second in waits of a frame at most, keys act within a frame, pauses lose
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <numeric>

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "art/readings/art_file.h"
#include "art_support.h"
#include "console/files.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/temp_dir.h"

using namespace art_support;

namespace {

// Keys typed at moments of the virtual clock (key_waiting sees each from
// its moment on; a blocking read takes the next at once), and at every
// delay how many bytes of the file shown had been read.
class clock_host : public test_host {
 public:
  void type_at(unsigned long long ms, std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) typed_at_.push_back(ms);
    push_keys(keys);
  }
  bool key_waiting() override {
    return test_host::key_waiting() &&
           typed_at_[typed_at_.size() - keys_left()] <= now_ms;
  }
  void delay(unsigned ms) override {
    test_host::delay(ms);
    bytes_at_delay.push_back(bytes_read());
  }

  const pc_file* shown = nullptr;
  std::vector<long> bytes_at_delay;

 private:
  long bytes_read() const {
    return static_cast<long>(lseek(shown->fd, 0, SEEK_CUR)) -
           static_cast<long>(shown->len) + static_cast<long>(shown->pos);
  }
  std::vector<unsigned long long> typed_at_;
};

pc_file shown;

// Never seen waiting: a key only the wait at the end takes.
constexpr unsigned long long at_the_end = ~0ull;

class Pacing : public testing::Test {
 protected:
  void SetUp() override {
    reset_console();
    ansi_init();
    host.shown = &shown;
  }
  void TearDown() override { set_pacing(0); }

  // Shows bytes at baud; the key that ended the display.
  int show(const std::string& bytes, unsigned baud) {
    write_file("ART.ANS", bytes);
    std::string reason;
    EXPECT_TRUE(open_art_file(shown, "ART.ANS", reason));
    set_pacing(baud);
    int key = -1;
    EXPECT_EQ(run_program(host, [&] { key = page_open_file(shown, 0); }), 0);
    close(shown.fd);
    shown.fd = -1;
    return key;
  }
  unsigned long long waited() const {
    return std::accumulate(host.delays.begin(), host.delays.end(), 0ull);
  }

  temp_dir dir;
  clock_host host;
};

std::string text_bytes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

TEST_F(Pacing, TwelveHundredBytesAt2400BaudTakeFiveSeconds) {
  host.type_at(at_the_end, "\r");
  EXPECT_EQ(show(text_bytes(1200), 2400), '\r');
  EXPECT_EQ(waited(), 5000u);
  // In waits of a frame of 60 a second at most, each showing the bytes
  // then due.
  for (std::size_t i = 0; i < host.delays.size(); ++i) {
    EXPECT_GT(host.delays[i], 0u);
    EXPECT_LE(host.delays[i], 17u);
  }
  EXPECT_EQ(host.delays.size(), 300u);
  unsigned long long t = 0;
  for (std::size_t i = 0; i < host.delays.size(); ++i) {
    t += host.delays[i];
    const long due_ms = host.bytes_at_delay[i] * 10 * 1000 / 2400;
    EXPECT_LE(static_cast<long long>(t), due_ms) << "ahead at " << t;
    EXPECT_GT(static_cast<long long>(t), due_ms - 17 - 5) << "behind at " << t;
  }
}

TEST_F(Pacing, NoPacingNoDelays) {
  host.type_at(at_the_end, "\r");
  show(text_bytes(1200), 0);
  EXPECT_TRUE(host.delays.empty());
}

TEST_F(Pacing, EscStopsAtOnce) {
  host.type_at(2000, "\x1b");
  host.type_at(2000, "\r");
  EXPECT_EQ(show(text_bytes(1200), 2400), '\r');
  // The display stopped with the wait that saw the key: no more time.
  EXPECT_GE(waited(), 2000u);
  EXPECT_LE(waited(), 2017u);
  EXPECT_GE(host.bytes_at_delay.back(), 475);
  EXPECT_LE(host.bytes_at_delay.back(), 485);
  EXPECT_EQ(host.keys_left(), 0u);
}

// At 300 baud a byte takes 33 ms, two frames: the key is looked at after
// each frame all the same.
TEST_F(Pacing, KeysActWithinAFrameAtTheSlowestSpeed) {
  host.type_at(50, "\x1b");
  host.type_at(50, "\r");
  show(text_bytes(100), 300);
  EXPECT_GE(waited(), 50u);
  EXPECT_LE(waited(), 67u);
}

// A key pauses the display until the next; the time due is still all
// waited, none of it twice.
TEST_F(Pacing, APauseLosesNothing) {
  host.type_at(1000, "p");
  host.type_at(at_the_end, "g\r");
  show(text_bytes(1200), 2400);
  EXPECT_EQ(waited(), 5000u);
  EXPECT_EQ(host.key_reads, 3);
}

// The viewer's documents and gallery are paced through page_file.
TEST_F(Pacing, PageFileIsPacedToo) {
  write_file("DOC.ANS", text_bytes(240) + "\x1a" + text_bytes(2000));
  set_pacing(14400);
  host.type_at(at_the_end, "\r");
  test_host& h = host;
  EXPECT_EQ(run_program(h, [] { page_file("DOC.ANS", 0); }), 0);
  // 240 bytes at 1440 a second; the bytes after the end of text are not
  // paced, as they are not shown.
  EXPECT_EQ(waited(), 166u);
}

TEST(Baud, CommandLineSpeeds) {
  struct baud_case {
    const char* text;
    bool ok;
    unsigned baud;
  };
  for (const baud_case& c : {baud_case{"0", true, 0},
                             {"300", true, 300},
                             {"2400", true, 2400},
                             {"115200", true, 115200},
                             {"299", false, 0},
                             {"115201", false, 0},
                             {"1000000", false, 0},
                             {"", false, 0},
                             {"-300", false, 0},
                             {"24OO", false, 0},
                             {"2400 ", false, 0}}) {
    unsigned baud = 7;
    EXPECT_EQ(parse_baud(c.text, baud), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(baud, c.ok ? c.baud : 7u) << '"' << c.text << '"';
  }
}

}  // namespace
