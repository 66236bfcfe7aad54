#include "art/readings/art_reading.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "art/formats/artworx.h"
#include "art/formats/binary_text.h"
#include "art/formats/icedraw.h"
#include "art/formats/pcboard.h"
#include "art/formats/tundra.h"
#include "art/formats/xbin.h"
#include "art/picture/picture_glyphs.h"
#include "art/readings/art_file.h"
#include "art/readings/scene_reading.h"

namespace {

// The scene's reading takes the text in blocks of this size.
constexpr std::size_t block_size = 1 << 16;

// What a failed read is called, as the gallery's reading says it.
std::string read_error(int e) {
  return e == EACCES ? "Permission denied" : "read error";
}

std::string gallery_failure(int io_error) {
  return io_error == io_access_denied ? "Permission denied" : "read error";
}

// Reads up to count bytes at offset, fewer only at the end of the file;
// -1 with errno set when it cannot.
ssize_t read_at(int fd, uint64_t offset, char* to, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n =
        pread(fd, to + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

scene_text_reading::scene_text_reading(art_input& in, const reading_plan& plan,
                                       packed_picture& p)
    : in_(in),
      plan_(plan),
      p_(p),
      reader_(p, {.ice = plan.ice}),
      block_(block_size) {}

// The text of the file up to the plan's end or the file's (a file may hold
// more than its size says, as some of /proc do).
bool scene_text_reading::read_block(std::string& reason) {
  if (done_) return false;
  const std::size_t asked = static_cast<std::size_t>(
      std::min<uint64_t>(block_size, plan_.text_size - at_));
  const ssize_t n = read_at(in_.file.fd, at_, block_.data(), asked);
  if (n < 0) {
    reason = read_error(errno);
    done_ = true;
    return false;
  }
  at_ += static_cast<uint64_t>(n);
  const std::string_view bytes(block_.data(), static_cast<std::size_t>(n));
  // Fewer bytes than asked for: the file's end.
  if (!reader_.feed(bytes) || bytes.size() < asked || at_ >= plan_.text_size) {
    finish();
    return false;
  }
  return true;
}

void scene_text_reading::finish() {
  reader_.finish();
  if (plan_.narrow) p_.narrow_to(std::max(1, reader_.columns_drawn()));
  done_ = true;
}

void set_plan_looks(picture& looks, const reading_plan& plan) {
  looks.font.face = plan.face;
  if (has_own_glyphs(looks.font) && plan.nine_wide)
    looks.font.nine_wide = *plan.nine_wide;
  else if (!has_own_glyphs(looks.font))
    looks.font.nine_wide = size_of(plan.face).width == 9;
  looks.dos_aspect = plan.dos_aspect;
}

namespace {

std::string read_scene_text(art_input& in, const reading_plan& plan,
                            packed_picture& p) {
  scene_text_reading reading(in, plan, p);
  std::string reason;
  while (reading.read_block(reason)) {
  }
  return reason;
}

// A file's bytes mapped into memory rather than read: a reader that stops
// at its last row leaves the rest of the file untouched.
class mapped_bytes {
 public:
  mapped_bytes(int fd, uint64_t size) : size_(static_cast<std::size_t>(size)) {
    if (size_ == 0) return;
    void* at = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) at_ = static_cast<const char*>(at);
  }
  mapped_bytes(const mapped_bytes&) = delete;
  mapped_bytes& operator=(const mapped_bytes&) = delete;
  ~mapped_bytes() {
    if (at_) munmap(const_cast<char*>(at_), size_);
  }
  bool failed() const { return size_ > 0 && !at_; }
  std::string_view bytes() const { return {at_ ? at_ : "", at_ ? size_ : 0}; }

 private:
  const char* at_ = nullptr;
  std::size_t size_;
};

// The file through its format's reader, whole, keeping max_rows rows.
std::string read_format(art_input& in, const reading_plan& plan, picture& p,
                        int max_rows = max_picture_rows) {
  const mapped_bytes data(in.file.fd, plan.data_size);
  if (data.failed()) return read_error(errno);
  const format_hints hints = {
      .width = plan.width, .ice = plan.ice, .max_rows = max_rows};
  const std::string_view bytes = data.bytes();
  switch (plan.format) {
    case art_format::binary_text:
      return read_binary_text(bytes, hints, p);
    case art_format::xbin:
      return read_xbin(bytes, hints, p);
    case art_format::artworx:
      return read_artworx(bytes, hints, p);
    case art_format::icedraw:
      return read_icedraw(bytes, hints, p);
    case art_format::pcboard:
      return read_pcboard(bytes, hints, p);
    case art_format::tundra:
      return read_tundra(bytes, hints, p);
    case art_format::ansi:
      break;
  }
  return "not a format of its own";
}

}  // namespace

int picture_rows_kept(int width) {
  return std::min(max_picture_rows, max_picture_cells / std::max(width, 1));
}

bool open_art_input(const std::string& path, art_input& in,
                    std::string& reason) {
  if (!open_art_file(in.file, path, reason)) return false;
  struct stat st;
  if (fstat(in.file.fd, &st) != 0) {
    reason = read_error(errno);
    close_art_input(in);
    return false;
  }
  in.size = static_cast<uint64_t>(st.st_size);
  in.sauce.reset();
  in.byte_before_sauce = -1;
  std::string tail(
      static_cast<std::size_t>(std::min<uint64_t>(in.size, sauce_tail_size)),
      '\0');
  const ssize_t got =
      read_at(in.file.fd, in.size - tail.size(), tail.data(), tail.size());
  if (got < 0) {
    reason = read_error(errno);
    close_art_input(in);
    return false;
  }
  tail.resize(static_cast<std::size_t>(got));
  in.head.resize(std::min<std::size_t>(in.size, format_head_size));
  if (read_at(in.file.fd, 0, in.head.data(), in.head.size()) < 0) {
    reason = read_error(errno);
    close_art_input(in);
    return false;
  }
  in.sauce = find_sauce(tail);
  if (in.sauce && tail.size() > in.sauce->size)
    in.byte_before_sauce =
        static_cast<uint8_t>(tail[tail.size() - in.sauce->size - 1]);
  return true;
}

void close_art_input(art_input& in) {
  if (is_open(in.file)) try_close(in.file);
}

reading_plan plan_for(const std::string& path, const art_input& in,
                      const reading_choices& c) {
  const bool named = path != standard_input;
  return plan_reading(named ? path : "", in.size, in.sauce,
                      in.byte_before_sauce, c, in.head);
}

std::string read_picture(art_input& in, const reading_plan& plan,
                         art_picture& out, int max_rows) {
  const auto kept = [&](int width) {
    return max_rows > 0 ? max_rows : picture_rows_kept(width);
  };
  out.packed.reset();
  if (plan.reading == art_reading::gallery) {
    out.packed.emplace(80, kept(80));
    if (const int e = read_gallery(in.file, plan.gallery, *out.packed))
      return gallery_failure(e);
  } else if (plan.format == art_format::ansi) {
    out.packed.emplace(plan.width, kept(plan.width));
    if (std::string reason = read_scene_text(in, plan, *out.packed);
        !reason.empty())
      return reason;
    // A file that draws nothing is one blank row.
    if (out.packed->rows() == 0) out.packed->row_to_draw(0);
  } else if (std::string reason =
                 read_format(in, plan, out.whole, kept(plan.width));
             !reason.empty()) {
    return reason;
  } else if (out.whole.rows() == 0) {
    out.whole.cells.assign(out.whole.width, {' ', 7, 0});
  }
  set_plan_looks(out.looks(), plan);
  return "";
}

std::string stream_picture(art_input& in, const reading_plan& plan,
                           picture_sink& sink, int& cut_at) {
  cut_at = 0;
  if (plan.reading == art_reading::gallery) {
    const int e = read_gallery(in.file, plan.gallery, sink);
    return e ? gallery_failure(e) : "";
  }
  if (plan.format != art_format::ansi) {
    picture whole;
    if (std::string reason = read_format(in, plan, whole); !reason.empty())
      return reason;
    if (whole.rows() == 0) whole.cells.assign(whole.width, {' ', 7, 0});
    set_plan_looks(whole, plan);
    if (whole.cut) cut_at = whole.rows();
    put_rows(whole_picture(whole), sink);
    return "";
  }
  packed_picture p(plan.width, picture_rows_kept(plan.width));
  set_plan_looks(p.looks(), plan);
  p.spill_to(sink, max_text_rows);
  if (std::string reason = read_scene_text(in, plan, p); !reason.empty())
    return reason;
  if (p.end_row() == 0) p.row_to_draw(0);
  p.flush();
  if (p.looks().cut) cut_at = p.first_row();
  return "";
}
