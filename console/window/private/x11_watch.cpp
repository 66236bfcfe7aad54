#include "console/window/private/x11_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "console/window/private/sdl_library.h"

namespace {

void (*on_gone)() = nullptr;
Window watched = 0;
// The handler before ours (SDL's, which puts the display's mode back
// before Xlib's own reports the error).
XErrorHandler next_handler = nullptr;

int on_error(Display* display, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) &&
      e->resourceid == watched)
    on_gone();
  return next_handler ? next_handler(display, e) : 0;
}

int on_io_error(Display*) {
  on_gone();
  return 0;
}

}  // namespace

void watch_x11_window(SDL_Window* window, void (*gone)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  // SDL loaded Xlib itself; the program does not link it.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  const auto set_error = reinterpret_cast<decltype(&XSetErrorHandler)>(
      dlsym(xlib, "XSetErrorHandler"));
  const auto set_io_error = reinterpret_cast<decltype(&XSetIOErrorHandler)>(
      dlsym(xlib, "XSetIOErrorHandler"));
  if (set_error && set_io_error) {
    watched = info.info.x11.window;
    on_gone = gone;
    const XErrorHandler before = set_error(on_error);
    if (before != on_error) next_handler = before;
    set_io_error(on_io_error);
  }
  dlclose(xlib);  // SDL's hold on it stays
}
