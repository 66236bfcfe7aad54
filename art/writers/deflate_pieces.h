// One zlib stream made of pieces deflated apart, so that a picture of any
// height is compressed a piece at a time in bounded memory by a compressor
// that takes whole buffers only (libdeflate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

struct libdeflate_compressor;

// Where a raw deflate stream's last block starts and where its end-of-block
// ends, in bits from its start; found false when the bytes are not a whole
// stream.
struct deflate_ends {
  bool found = false;
  std::size_t last_block = 0;
  std::size_t end = 0;
};
deflate_ends find_deflate_ends(const uint8_t* data, std::size_t size);

class deflate_pieces {
 public:
  // level: libdeflate's, 1 to 12; piece: the most bytes a piece holds;
  // parallel: every other piece deflated on a thread of its own while the
  // next is deflated on the caller's (twice the memory).
  deflate_pieces(int level, std::size_t piece, bool parallel);
  deflate_pieces(const deflate_pieces&) = delete;
  deflate_pieces& operator=(const deflate_pieces&) = delete;
  ~deflate_pieces();

  bool ready() const;
  // Room left in the piece being filled.
  std::size_t room() const;
  // Bytes taken into the piece (at most room()).
  void take(const uint8_t* bytes, std::size_t size);
  // The piece deflated and the stream's bytes so far handed to put: the
  // zlib header before the first piece, the checksum after the last.
  // False when the compressor or put failed.
  using put_bytes = std::function<bool(std::string_view)>;
  bool flush(bool last, const put_bytes& put);

 private:
  struct slot {
    libdeflate_compressor* compressor = nullptr;
    std::unique_ptr<uint8_t[]> in;
    std::size_t filled = 0;
    std::size_t out_size = 0;
    std::unique_ptr<uint8_t[]> out;
    std::size_t deflated = 0;  // bytes of out, 0 when it failed
  };
  static void deflate(slot& s);
  bool append(slot& s, bool last, const put_bytes& put);

  std::size_t piece_;
  bool parallel_;
  slot slots_[2];
  int filling_ = 0;
  // The other slot's piece, handed to worker_ and not yet appended.
  bool pending_ = false;
  std::thread worker_;
  uint32_t adler_ = 1;
  bool started_ = false;
};
