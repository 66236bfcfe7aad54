#include "console/window/private/window_screen.h"

#include <cstring>

#include "console/window/private/sdl_library.h"
#include "console/window/private/window_icon.h"

bool window_screen::open(const char* title, int scale) {
  if (scale <= 0) {
    SDL_Rect usable;
    // Room left for the window's frame and title bar.
    constexpr int frame_allowance = 48;
    scale = sdl.GetDisplayUsableBounds(0, &usable) == 0
                ? fitting_scale(usable.w, usable.h - frame_allowance)
                : 1;
  }
  window_ = sdl.CreateWindow(title, SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, vga_width * scale,
                             vga_height * scale, SDL_WINDOW_RESIZABLE);
  if (!window_) return false;
  sdl.SetWindowMinimumSize(window_, vga_width, vga_height);
  // The icon on the window itself, for task bars and window lists that do
  // not look it up by the program's name.
  if (SDL_Surface* icon = sdl.CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(window_icon_pixels), window_icon_width,
          window_icon_height, 32, window_icon_width * 4,
          SDL_PIXELFORMAT_ARGB8888)) {
    sdl.SetWindowIcon(window_, icon);
    sdl.FreeSurface(icon);
  }
  resized_ = true;
  picture_.invalidate();
  return true;
}

void window_screen::close() {
  if (!window_) return;
  sdl.DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
}

void window_screen::toggle_full_screen() {
  if (!window_) return;
  const bool full = sdl.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  // The desktop's own mode: no mode change that could outlive the program.
  sdl.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  resized_ = true;
}

bool window_screen::show(const console_state& model, blink_phase phase) {
  if (!window_) return false;
  const dirty_rows dirty = picture_.update(model, phase);
  // A picture of another size (a cell layer's font) is placed afresh.
  if (picture_.width() != picture_width_ ||
      picture_.height() != picture_height_) {
    picture_width_ = picture_.width();
    picture_height_ = picture_.height();
    resized_ = true;
  }
  if (resized_) {
    surface_ = sdl.GetWindowSurface(window_);
    if (!surface_ || surface_->format->BytesPerPixel != 4) return false;
    resized_ = false;
    sdl.FillRect(surface_, nullptr, sdl.MapRGB(surface_->format, 0, 0, 0));
    place_ = place_picture(surface_->w, surface_->h, picture_width_,
                           picture_height_);
    send_rows(0, picture_height_);
    sdl.UpdateWindowSurface(window_);
    exposed_ = false;
    return true;
  }
  if (!surface_) return false;
  if (!dirty.empty()) send_rows(dirty.top, dirty.bottom);
  if (exposed_) {
    exposed_ = false;
    sdl.UpdateWindowSurface(window_);
    return true;
  }
  if (dirty.empty()) return false;
  SDL_Rect r = {place_.x, place_.y + dirty.top * place_.scale,
                picture_width_ * place_.scale,
                (dirty.bottom - dirty.top) * place_.scale};
  const SDL_Rect whole = {0, 0, surface_->w, surface_->h};
  if (sdl.IntersectRect(&r, &whole, &r))
    sdl.UpdateWindowSurfaceRects(window_, &r, 1);
  return true;
}

// Copies picture rows [top, bottom) into the surface, each pixel a square
// of scale x scale, in the surface's own pixel format.
void window_screen::send_rows(int top, int bottom) {
  const int f = place_.scale;
  const int width = picture_width_ * f;
  // The part of a scaled row that lies inside the surface.
  const int x0 = place_.x < 0 ? -place_.x : 0;
  const int x1 =
      place_.x + width > surface_->w ? surface_->w - place_.x : width;
  if (x0 >= x1) return;
  const Uint32 format = surface_->format->format;
  const bool native =
      format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  for (int y = top; y < bottom; ++y) {
    const uint32_t* src = picture_.pixels() + y * vga_picture::stride;
    uint32_t* out = scaled_row_;
    for (int x = 0; x < picture_width_; ++x)
      for (int i = 0; i < f; ++i) *out++ = src[x] | 0xFF000000u;
    const uint32_t* row = scaled_row_;
    if (!native) {
      sdl.ConvertPixels(width, 1, SDL_PIXELFORMAT_ARGB8888, scaled_row_,
                        width * 4, format, converted_row_, width * 4);
      row = converted_row_;
    }
    for (int i = 0; i < f; ++i) {
      const int sy = place_.y + y * f + i;
      if (sy < 0 || sy >= surface_->h) continue;
      std::memcpy(base + sy * surface_->pitch + (place_.x + x0) * 4, row + x0,
                  static_cast<std::size_t>(x1 - x0) * 4);
    }
  }
}
