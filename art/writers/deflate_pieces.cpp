#include "art/writers/deflate_pieces.h"

#include <libdeflate.h>

#include <algorithm>
#include <system_error>

namespace {

// The bits of a deflate stream, least significant first.
class bit_reader {
 public:
  bit_reader(const uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}

  // The next n bits (at most 16); failed() once they run out.
  unsigned bits(int n) {
    fill(n);
    if (have_ < n) {
      failed_ = true;
      return 0;
    }
    const auto v = static_cast<unsigned>(buffer_ & ((uint64_t{1} << n) - 1));
    buffer_ >>= n;
    have_ -= n;
    return v;
  }
  // The next n bits left where they are, zeros past the end.
  unsigned peek(int n) {
    fill(n);
    return static_cast<unsigned>(buffer_ & ((uint64_t{1} << n) - 1));
  }
  void skip(int n) { bits(n); }
  // On to the start of the next byte.
  void align() { skip(have_ % 8); }
  // n whole bytes passed over, once aligned.
  void skip_bytes(std::size_t n) {
    while (n > 0 && have_ > 0) {
      skip(8);
      --n;
    }
    if (n > size_ - next_) {
      failed_ = true;
      return;
    }
    next_ += n;
  }
  // Bits read so far.
  std::size_t at() const { return next_ * 8 - static_cast<std::size_t>(have_); }
  bool failed() const { return failed_; }

 private:
  void fill(int n) {
    while (have_ < n && next_ < size_) {
      buffer_ |= uint64_t{data_[next_++]} << have_;
      have_ += 8;
    }
  }

  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;  // the next byte to take into buffer_
  uint64_t buffer_ = 0;
  int have_ = 0;  // bits in buffer_
  bool failed_ = false;
};

constexpr int max_bits = 15;
constexpr int fast_bits = 9;

// A canonical Huffman code: codes up to fast_bits long are looked up at
// once in the next bits, longer ones read a bit at a time.
struct huffman {
  uint16_t fast[1 << fast_bits];  // symbol << 4 | length, 0: a longer code
  uint16_t count[max_bits + 1];   // codes of each length
  uint16_t symbol[288];           // by code
};

// False when the lengths make no code (more codes than fit).
bool build(huffman& h, const uint8_t* lengths, int n) {
  std::fill(std::begin(h.count), std::end(h.count), uint16_t{0});
  for (int s = 0; s < n; ++s) ++h.count[lengths[s]];
  h.count[0] = 0;
  int left = 1;
  for (int len = 1; len <= max_bits; ++len) {
    left = left * 2 - h.count[len];
    if (left < 0) return false;
  }
  uint16_t offset[max_bits + 2] = {};
  unsigned next_code[max_bits + 1] = {};
  for (int len = 1; len <= max_bits; ++len) {
    offset[len + 1] = static_cast<uint16_t>(offset[len] + h.count[len]);
    next_code[len] = (next_code[len - 1] + h.count[len - 1]) << 1;
  }
  std::fill(std::begin(h.fast), std::end(h.fast), uint16_t{0});
  for (int s = 0; s < n; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    h.symbol[offset[len]++] = static_cast<uint16_t>(s);
    const unsigned code = next_code[len]++;
    if (len > fast_bits) continue;
    unsigned reversed = 0;  // deflate sends codes from their top bit
    for (int i = 0; i < len; ++i) reversed |= (code >> i & 1) << (len - 1 - i);
    for (unsigned k = reversed; k < (1u << fast_bits); k += 1u << len)
      h.fast[k] = static_cast<uint16_t>(s << 4 | len);
  }
  return true;
}

// The next symbol, or -1.
int decode(bit_reader& in, const huffman& h) {
  if (const unsigned e = h.fast[in.peek(fast_bits)]) {
    in.skip(static_cast<int>(e & 15));
    return in.failed() ? -1 : static_cast<int>(e >> 4);
  }
  int code = 0, first = 0, index = 0;
  for (int len = 1; len <= max_bits; ++len) {
    code |= static_cast<int>(in.bits(1));
    const int count = h.count[len];
    if (code - count < first) return h.symbol[index + (code - first)];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

bool fixed_codes(huffman& lit, huffman& dist) {
  uint8_t lengths[288];
  std::fill(lengths, lengths + 144, uint8_t{8});
  std::fill(lengths + 144, lengths + 256, uint8_t{9});
  std::fill(lengths + 256, lengths + 280, uint8_t{7});
  std::fill(lengths + 280, lengths + 288, uint8_t{8});
  const uint8_t five[30] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                            5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  return build(lit, lengths, 288) && build(dist, five, 30);
}

bool dynamic_codes(bit_reader& in, huffman& lit, huffman& dist) {
  const int lits = static_cast<int>(in.bits(5)) + 257;
  const int dists = static_cast<int>(in.bits(5)) + 1;
  const int code_lengths = static_cast<int>(in.bits(4)) + 4;
  if (lits > 286 || dists > 30) return false;
  static constexpr uint8_t order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
  uint8_t lengths[286 + 30] = {};
  for (int i = 0; i < code_lengths; ++i)
    lengths[order[i]] = static_cast<uint8_t>(in.bits(3));
  huffman lengths_code;
  if (!build(lengths_code, lengths, 19)) return false;
  std::fill(std::begin(lengths), std::end(lengths), uint8_t{0});
  for (int i = 0; i < lits + dists;) {
    const int s = decode(in, lengths_code);
    if (s < 0 || in.failed()) return false;
    if (s < 16) {
      lengths[i++] = static_cast<uint8_t>(s);
      continue;
    }
    uint8_t v = 0;
    int repeat = 0;
    if (s == 16) {
      if (i == 0) return false;
      v = lengths[i - 1];
      repeat = 3 + static_cast<int>(in.bits(2));
    } else if (s == 17) {
      repeat = 3 + static_cast<int>(in.bits(3));
    } else {
      repeat = 11 + static_cast<int>(in.bits(7));
    }
    if (i + repeat > lits + dists) return false;
    while (repeat-- > 0) lengths[i++] = v;
  }
  return lengths[256] != 0 && build(lit, lengths, lits) &&
         build(dist, lengths + lits, dists);
}

// A block's symbols passed over, to its end-of-block.
bool skip_symbols(bit_reader& in, const huffman& lit, const huffman& dist) {
  for (;;) {
    int s = decode(in, lit);
    if (s < 0 || in.failed()) return false;
    if (s == 256) return true;
    if (s < 256) continue;
    s -= 257;
    if (s >= 29) return false;
    in.skip(s < 8 || s == 28 ? 0 : s / 4 - 1);  // the length's extra bits
    const int d = decode(in, dist);
    if (d < 0 || d >= 30) return false;
    in.skip(d < 4 ? 0 : d / 2 - 1);  // the distance's
  }
}

}  // namespace

deflate_ends find_deflate_ends(const uint8_t* data, std::size_t size) {
  bit_reader in(data, size);
  for (;;) {
    const std::size_t start = in.at();
    const bool last = in.bits(1) != 0;
    const unsigned type = in.bits(2);
    if (type == 0) {
      in.align();
      const unsigned length = in.bits(16);
      if (in.bits(16) != (~length & 0xFFFF)) return {};
      in.skip_bytes(length);
    } else if (type == 1 || type == 2) {
      huffman lit, dist;
      if (!(type == 1 ? fixed_codes(lit, dist)
                      : dynamic_codes(in, lit, dist)) ||
          !skip_symbols(in, lit, dist))
        return {};
    } else {
      return {};
    }
    if (in.failed()) return {};
    if (last) return {true, start, in.at()};
  }
}

deflate_pieces::deflate_pieces(int level, std::size_t piece, bool parallel)
    : piece_(piece), parallel_(parallel) {
  for (slot& s : slots_) {
    s.compressor = libdeflate_alloc_compressor(level);
    if (!s.compressor) return;
    // Left uninitialised: pages not written stay out of memory.
    s.in.reset(new uint8_t[piece]);
    s.out_size = libdeflate_deflate_compress_bound(s.compressor, piece);
    s.out.reset(new uint8_t[s.out_size]);
    if (!parallel) break;
  }
}

deflate_pieces::~deflate_pieces() {
  if (pending_) worker_.join();
  for (slot& s : slots_)
    if (s.compressor) libdeflate_free_compressor(s.compressor);
}

bool deflate_pieces::ready() const {
  return slots_[0].compressor && (!parallel_ || slots_[1].compressor);
}

std::size_t deflate_pieces::room() const {
  return piece_ - slots_[filling_].filled;
}

void deflate_pieces::take(const uint8_t* bytes, std::size_t size) {
  slot& s = slots_[filling_];
  std::copy(bytes, bytes + size, s.in.get() + s.filled);
  s.filled += size;
}

void deflate_pieces::deflate(slot& s) {
  s.deflated = libdeflate_deflate_compress(s.compressor, s.in.get(), s.filled,
                                           s.out.get(), s.out_size);
  s.filled = 0;
}

bool deflate_pieces::flush(bool last, const put_bytes& put) {
  slot& s = slots_[filling_];
  adler_ = libdeflate_adler32(adler_, s.in.get(), s.filled);
  if (parallel_ && !pending_ && !last) {
    try {
      worker_ = std::thread(deflate, std::ref(s));
      pending_ = true;
      filling_ ^= 1;
      return true;
    } catch (const std::system_error&) {
      // No thread to be had: the piece is deflated here.
    }
  }
  deflate(s);
  bool ok = true;
  if (pending_) {
    worker_.join();
    pending_ = false;
    ok = append(slots_[filling_ ^ 1], false, put);
  }
  return ok && append(s, last, put);
}

bool deflate_pieces::append(slot& s, bool last, const put_bytes& put) {
  if (s.deflated == 0) return false;
  if (!started_) {
    started_ = true;
    if (!put("\x78\xda")) return false;  // deflate, a 32 KB window, hard
  }
  const auto* bytes = reinterpret_cast<const char*>(s.out.get());
  if (last) {
    char adler[4];
    for (int i = 0; i < 4; ++i)
      adler[i] = static_cast<char>(adler_ >> (24 - 8 * i) & 0xFF);
    return put({bytes, s.deflated}) && put({adler, 4});
  }
  // The piece's last block made not the last, then an empty stored block
  // after its end-of-block, which brings the next piece to a byte's start.
  const deflate_ends ends = find_deflate_ends(s.out.get(), s.deflated);
  if (!ends.found) return false;
  s.out[ends.last_block / 8] &=
      static_cast<uint8_t>(~(1u << (ends.last_block % 8)));
  const std::size_t whole = ends.end / 8;
  const auto rest = static_cast<unsigned>(ends.end % 8);
  // The stored block's three header bits, all zero, and zeros to the
  // byte's end; then its length, none, and the length's inverse.
  char tail[6];
  std::size_t n = 0;
  if (rest == 0) {
    tail[n++] = 0;
  } else {
    tail[n++] = static_cast<char>(s.out[whole] & ((1u << rest) - 1));
    if (rest > 5) tail[n++] = 0;
  }
  for (const char c : {'\0', '\0', '\xff', '\xff'}) tail[n++] = c;
  return put({bytes, whole}) && put({tail, n});
}
