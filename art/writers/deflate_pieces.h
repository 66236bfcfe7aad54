// One zlib stream made of pieces deflated apart, so that a picture of any
// height is compressed a piece at a time in bounded memory by a compressor
// that takes whole buffers only (libdeflate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
  // level: libdeflate's, 1 to 12; piece: the most bytes a piece holds.
  deflate_pieces(int level, std::size_t piece);
  deflate_pieces(const deflate_pieces&) = delete;
  deflate_pieces& operator=(const deflate_pieces&) = delete;
  ~deflate_pieces();

  bool ready() const { return compressor_ != nullptr; }
  // Room left in the piece being filled.
  std::size_t room() const { return piece_ - filled_; }
  // Bytes taken into the piece (at most room()).
  void take(const uint8_t* bytes, std::size_t size);
  // The piece deflated and its bytes appended to out: the zlib header
  // before the first, the checksum after the last. False when the
  // compressor failed.
  bool flush(bool last, std::string& out);

 private:
  libdeflate_compressor* compressor_;
  std::size_t piece_;
  std::unique_ptr<uint8_t[]> in_;
  std::size_t filled_ = 0;
  std::size_t out_size_;
  std::unique_ptr<uint8_t[]> out_;
  uint32_t adler_ = 1;
  bool started_ = false;
};
