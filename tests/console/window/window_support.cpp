#include "window_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/cell_layer.h"
#include "console/host.h"
#include "console/pictures/colours.h"
#include "console/pictures/glyph_faces.h"
#include "console/window/private/window_scale.h"

void use_test_drivers(const std::string& audio_file) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio_file.c_str(), 1);
}

namespace {

// A cell layer's picture: 80 cells of its font a row.
std::vector<uint32_t> expected_layer_picture(const console_state& model,
                                             blink_phase phase) {
  const cell_layer& layer = *model.layer;
  const int w = layer.font.width, h = layer.font.height;
  const int width = 80 * w;
  const int first = model.cursor_shape >> 4, last = model.cursor_shape & 15;
  std::vector<uint32_t> out(static_cast<std::size_t>(width * h * model.rows));
  for (int py = 0; py < h * model.rows; ++py)
    for (int px = 0; px < width; ++px) {
      const int column = px / w, row = py / h, gy = py % h;
      const layer_cell& c = layer.cells[row * 80 + column];
      const bool ink = (layer.font.rows[c.glyph()][gy] >> (w - 1 - px % w)) & 1;
      uint32_t p = ink && !(c.blinks() && !phase.text_shown) ? c.fg : c.bg;
      if (column + 1 == model.cur_x && row + 1 == model.cur_y &&
          first <= last && phase.cursor_shown && gy >= first * h / 8 &&
          gy < (last + 1) * h / 8)
        p = c.fg;
      out[static_cast<std::size_t>(py * width + px)] = p;
    }
  return out;
}

}  // namespace

std::vector<uint32_t> expected_picture(const console_state& model,
                                       blink_phase phase) {
  if (model.layer) return expected_layer_picture(model, phase);
  const glyph_face face =
      model.rows == 50 ? glyph_face::vga9x8 : glyph_face::vga9;
  const int h = size_of(face).height;
  auto colour = [&](int text_colour) {
    return resolve_text_colour(colour_depth::truecolor, model.palette,
                               text_colour);
  };
  const int first = model.cursor_shape >> 4, last = model.cursor_shape & 15;
  std::vector<uint32_t> out(vga_width * vga_height);
  for (int py = 0; py < vga_height; ++py) {
    for (int px = 0; px < vga_width; ++px) {
      const int column = px / 9, row = py / h;
      const int gx = px % 9, gy = py % h;
      const uint8_t* cell = &model.cells[(row * 80 + column) * 2];
      const uint8_t c = cell[0], attr = cell[1];
      const bool ink = (glyph_bits(face, c, gy) >> (8 - gx)) & 1;
      const bool hidden = (attr & 0x80) && !phase.text_shown;
      uint32_t p = ink && !hidden ? colour(attr & 15) : colour((attr >> 4) & 7);
      const bool cursor_here = column + 1 == model.cur_x &&
                               row + 1 == model.cur_y && first <= last &&
                               phase.cursor_shown;
      // The 8-line cursor shape scaled to the cell's height.
      if (cursor_here && gy >= first * h / 8 && gy < (last + 1) * h / 8)
        p = colour(attr & 15);
      out[py * vga_width + px] = p;
    }
  }
  return out;
}

std::string surface_mismatch(const window_screen& screen,
                             const std::vector<uint32_t>& picture) {
  const SDL_Surface* s = screen.surface();
  if (!s) return "no surface";
  if (s->format->BytesPerPixel != 4) return "not 32 bits a pixel";
  const placement at = screen.where();
  const int width = screen.picture().width(),
            height = screen.picture().height();
  if (picture.size() != static_cast<std::size_t>(width * height))
    return "a picture of " + std::to_string(width) + "x" +
           std::to_string(height) + " pixels, not of " +
           std::to_string(picture.size());
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const int vx = x - at.x, vy = y - at.y;
      const bool inside =
          vx >= 0 && vy >= 0 && vx < width * at.scale && vy < height * at.scale;
      const uint32_t want = inside
                                ? picture[static_cast<std::size_t>(
                                      (vy / at.scale) * width + vx / at.scale)]
                                : 0;
      Uint8 r, g, b;
      SDL_GetRGB(row[x], s->format, &r, &g, &b);
      const uint32_t got = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
      if (got != want) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "pixel (%d, %d) of %dx%d, picture (%d, %d): "
                      "wanted %06X, got %06X",
                      x, y, s->w, s->h, vx / at.scale, vy / at.scale, want,
                      got);
        return text;
      }
    }
  }
  return "";
}

SDL_Event key_down_event(SDL_Keycode sym, Uint16 mod) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event text_event(const char* utf8) {
  SDL_Event e = {};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event window_event(Uint8 which) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

SDL_Event wheel_event(int notches) {
  SDL_Event e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

scripted_probe::scripted_probe(std::vector<std::vector<SDL_Event>> script)
    : script_(script.begin(), script.end()) {
  set_window_probe(this);
}

scripted_probe::~scripted_probe() { set_window_probe(nullptr); }

void scripted_probe::frame_sent(const window_screen& screen,
                                blink_phase phase) {
  ++frames;
  const std::string m =
      surface_mismatch(screen, expected_picture(console, phase));
  if (!m.empty()) mismatches.push_back(m);
  if (at_frame) at_frame(screen, phase);
}

void scripted_probe::waiting_for_key(window_screen& screen) {
  const int wait = waits++;
  if (at_wait && !at_wait(screen, wait)) {
    const Uint64 now = SDL_GetTicks64();
    if (held_since_ == 0) held_since_ = now;
    if (now - held_since_ > give_up_seconds * 1000) end_program(gave_up);
    return;
  }
  held_since_ = 0;
  if (script_.empty()) end_program(script_done);
  for (SDL_Event e : script_.front()) SDL_PushEvent(&e);
  script_.pop_front();
}
