// Turns what a terminal sends for a key press into the bytes a PC keyboard
// read yields: a character as its code page 437 byte, a key without one as 0
// and its scan code. Ctrl-C is Ctrl-Break: it raises the break request and
// yields nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/pc_keyboard.h"
#include "console/utf8.h"

struct TermKey;

class key_decoder {
 public:
  // term names the terminal type whose key sequences to know (TERM); the
  // common CSI and SS3 forms are known whatever it is.
  explicit key_decoder(const char* term);
  ~key_decoder();
  key_decoder(const key_decoder&) = delete;
  key_decoder& operator=(const key_decoder&) = delete;

  // Hands the decoder terminal input; returns how many bytes it took (its
  // buffer is bounded: feed the rest after decode).
  std::size_t push(const char* bytes, std::size_t n);
  // Decodes every complete key into the queue. Returns true when the input
  // ends in what may be the start of a longer sequence (Esc alone): if no
  // more input comes within wait_ms(), call decode_pending.
  bool decode();
  // Takes what is still buffered as keys typed on their own.
  // (Also what push is still holding back.)
  void decode_pending();
  int wait_ms() const;
  // Whether the mouse wheel's reports are keys (0 and scan_wheel_up or
  // scan_wheel_down); off, they are dropped as every other mouse report.
  void take_wheel(bool on) { wheel_ = on; }

  // Where the keys go.
  pc_key_queue& queue() { return queue_; }
  bool has_key() const { return queue_.has_key(); }
  uint8_t pop_key() { return queue_.pop_key(); }
  // Queue space left, in PC bytes; a terminal key yields at most two.
  std::size_t free_space() const { return queue_.free_space(); }
  static constexpr std::size_t queue_size = pc_key_queue::size;

 private:
  void take(const void* decoded);  // a TermKeyKey
  bool screen_byte(uint8_t b);
  bool pass(const uint8_t* bytes, std::size_t n);
  bool flush_held();
  void mouse_report(uint8_t final_byte);
  bool osc_byte(uint8_t b);

  TermKey* tk_;
  // A control sequence being held back until its final byte shows whether
  // libtermkey may see it (see screen_byte).
  uint8_t held_[32];
  std::size_t held_len_ = 0;
  bool held_bad_ = false;
  int held_digits_ = 0;
  // The held sequence is a mouse report in the SGR form, ESC [ <.
  bool held_mouse_ = false;
  bool wheel_ = false;
  // An operating system command being dropped (see osc_byte).
  bool osc_ = false;
  bool osc_esc_ = false;  // its last byte was ESC
  std::size_t osc_length_ = 0;
  static constexpr std::size_t max_osc_length = 4096;
  // A UTF-8 character being gathered.
  uint8_t utf8_[utf8_max_bytes];
  std::size_t utf8_len_ = 0;
  pc_key_queue queue_;
};
