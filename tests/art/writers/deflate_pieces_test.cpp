// Pieces deflated apart and joined into one zlib stream, read back by a
// decompressor of its own; and the end of a raw deflate stream found.
#include "art/writers/deflate_pieces.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Lines of 8-byte cells a few of which change from line to line, as
// pictures of glyph cells have them: long matches, dynamic codes.
bytes cell_lines(std::size_t size) {
  bytes b(size);
  std::mt19937 random(3);
  for (std::size_t i = 0; i < size; ++i)
    b[i] = i >= 321 && random() % 40 != 0 ? b[i - 321]
                                          : static_cast<uint8_t>(i / 8 % 7);
  return b;
}

// Bytes no deflate can shorten: stored blocks.
bytes noise(std::size_t size) {
  bytes b(size);
  std::mt19937 random(5);
  for (uint8_t& v : b) v = static_cast<uint8_t>(random());
  return b;
}

bytes words(std::size_t size) {
  static const char text[] = "the quick brown fox jumps over the lazy dog ";
  bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = text[i * 7 % 44];
  return b;
}

// data through deflate_pieces, taken in takes of take bytes.
std::string joined(const bytes& data, int level, std::size_t piece,
                   std::size_t take, bool parallel) {
  deflate_pieces z(level, piece, parallel);
  EXPECT_TRUE(z.ready());
  std::string out;
  const auto put = [&](std::string_view b) {
    out += b;
    return true;
  };
  for (std::size_t at = 0; at < data.size();) {
    if (z.room() == 0) {
      EXPECT_TRUE(z.flush(false, put));
    }
    const std::size_t n = std::min({take, z.room(), data.size() - at});
    z.take(data.data() + at, n);
    at += n;
  }
  EXPECT_TRUE(z.flush(true, put));
  return out;
}

// A zlib stream inflated, its checksum checked; empty when it is broken.
bytes inflated(const std::string& stream, std::size_t size) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  bytes out(size + 1);
  std::size_t got = 0;
  const libdeflate_result r = libdeflate_zlib_decompress(
      d, stream.data(), stream.size(), out.data(), out.size(), &got);
  libdeflate_free_decompressor(d);
  if (r != LIBDEFLATE_SUCCESS) return {};
  out.resize(got);
  return out;
}

TEST(DeflatePieces, JoinedPiecesInflateToTheBytesTaken) {
  struct join_case {
    const char* what;
    bytes data;
    int level;
    std::size_t piece, take;
  };
  const join_case cases[] = {
      {"one piece", cell_lines(50000), 9, 1 << 16, 4096},
      {"cell lines in pieces", cell_lines(300000), 8, 40000, 321},
      {"cell lines, fast level", cell_lines(300000), 1, 65536, 65536},
      {"stored blocks", noise(100000), 7, 30000, 7000},
      {"short pieces, fixed codes", words(3000), 6, 37, 5},
      {"pieces of one byte", words(40), 9, 1, 1},
      {"the deepest level", words(20000), 12, 4000, 999},
  };
  for (const join_case& c : cases)
    for (const bool parallel : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.what << (parallel ? ", two at once" : ""));
      const std::string stream =
          joined(c.data, c.level, c.piece, c.take, parallel);
      EXPECT_EQ(inflated(stream, c.data.size()), c.data);
    }
  // A piece's stream ends at any bit of its last byte: pieces of every
  // size from 1 to 64 bytes join there (every other size two at once).
  for (std::size_t piece = 1; piece <= 64; ++piece) {
    SCOPED_TRACE(piece);
    const bytes data = words(piece * 5 + 3);
    EXPECT_EQ(inflated(joined(data, 6, piece, 3, piece % 2 == 0), data.size()),
              data);
  }
}

// What libdeflate makes of data at a level, raw.
bytes deflated(const bytes& data, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  bytes out(libdeflate_deflate_compress_bound(c, data.size()));
  out.resize(libdeflate_deflate_compress(c, data.data(), data.size(),
                                         out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

bool inflates(const bytes& raw, std::size_t size) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  bytes out(size);
  const libdeflate_result r = libdeflate_deflate_decompress(
      d, raw.data(), raw.size(), out.data(), out.size(), nullptr);
  libdeflate_free_decompressor(d);
  return r == LIBDEFLATE_SUCCESS;
}

// The end found is the stream's last byte, the last block's first bit its
// final flag: cleared, the stream no longer ends.
TEST(DeflateEnds, TheLastBlockAndTheEnd) {
  const std::pair<bytes, int> streams[] = {
      {{}, 6},
      {words(10), 1},
      {words(100000), 6},
      {cell_lines(700000), 9},
      {cell_lines(200000), 12},
      {noise(70000), 7},
  };
  for (const auto& [data, level] : streams) {
    SCOPED_TRACE(testing::Message() << data.size() << " at " << level);
    bytes raw = deflated(data, level);
    ASSERT_FALSE(raw.empty());
    const deflate_ends ends = find_deflate_ends(raw.data(), raw.size());
    ASSERT_TRUE(ends.found);
    EXPECT_EQ((ends.end + 7) / 8, raw.size());
    EXPECT_LT(ends.last_block, ends.end);
    uint8_t& flag = raw[ends.last_block / 8];
    const auto bit = static_cast<uint8_t>(1u << (ends.last_block % 8));
    EXPECT_TRUE(flag & bit);
    EXPECT_TRUE(inflates(raw, data.size()));
    flag = static_cast<uint8_t>(flag & ~bit);
    EXPECT_FALSE(inflates(raw, data.size()));
  }
}

TEST(DeflateEnds, NotAWholeStream) {
  const bytes whole = deflated(cell_lines(100000), 9);
  const bytes broken[] = {
      {},
      bytes(whole.begin(), whole.begin() + whole.size() / 2),
      {0x07},                          // a block of the reserved type
      {0x01, 0x03, 0x00, 0xFC, 0xFE},  // stored, its length's inverse wrong
      {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a'},  // stored, shorter than it says
  };
  for (const bytes& b : broken) {
    SCOPED_TRACE(b.size());
    EXPECT_FALSE(find_deflate_ends(b.data(), b.size()).found);
  }
}

}  // namespace
