// qorart png on any file: a PNG that libpng reads back, as large as the
// picture's cells make it, in the 16 standard colours only.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "art/picture/packed_picture.h"
#include "art/writers/png_writer.h"
#include "art_fuzz.h"

using namespace art_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_work_dir("qor_art_png_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr glyph_face faces[4] = {glyph_face::vga9, glyph_face::vga8,
                                   glyph_face::cga, glyph_face::vga9};
  const glyph_face face = faces[(data[0] >> 3) & 3];
  packed_picture picture(80, 10000);
  draw(data, size, picture);
  check(picture.rows() >= 1 && picture.rows() <= 10000);
  if (data[0] & 2) check(picture.rows() == ((data[0] & 1) ? 50 : 25));
  picture.looks().font.face = face;

  char* bytes = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&bytes, &length);
  check(write_png(out, picture));
  std::fclose(out);

  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  check(png_image_begin_read_from_memory(&image, bytes, length) != 0);
  const face_size s = size_of(face);
  check(image.width == static_cast<png_uint_32>(80 * s.width));
  check(image.height == static_cast<png_uint_32>(picture.rows() * s.height));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  check(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0);
  // Only the standard colours: each component 0, 85, 170 or 255.
  for (uint8_t v : pixels) check(v % 85 == 0);
  png_image_free(&image);
  std::free(bytes);
  return 0;
}
