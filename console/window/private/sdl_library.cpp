#include "console/window/private/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>

sdl_functions sdl;

namespace {

// The library's soname: the one Debian's libsdl2-2.0-0 installs.
constexpr const char* sdl_soname = "libSDL2-2.0.so.0";

enum class load_state { not_tried, loaded, failed };
load_state state = load_state::not_tried;
bool missing = false;
char error_text[512];

}  // namespace

bool load_sdl() {
  if (state != load_state::not_tried) return state == load_state::loaded;
  state = load_state::failed;
  void* library = dlopen(sdl_soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::snprintf(error_text, sizeof error_text, "%s", dlerror());
    missing = true;
    return false;
  }
  sdl_functions loaded;
#define QOR_SDL_LOAD(name)                                                   \
  loaded.name =                                                              \
      reinterpret_cast<decltype(loaded.name)>(dlsym(library, "SDL_" #name)); \
  if (!loaded.name) {                                                        \
    std::snprintf(error_text, sizeof error_text, "%s has no SDL_%s",         \
                  sdl_soname, #name);                                        \
    return false;                                                            \
  }
  QOR_SDL_FUNCTIONS(QOR_SDL_LOAD)
#undef QOR_SDL_LOAD
  sdl = loaded;
  state = load_state::loaded;
  return true;
}

const char* sdl_load_error() { return error_text; }

bool sdl_missing() { return missing; }
