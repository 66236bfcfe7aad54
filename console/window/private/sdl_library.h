// SDL is loaded when a window is first wanted, not when a program starts:
// the library and the fifty it brings (X11, Wayland, sound servers) would
// otherwise be loaded and bound by every run of every program, a picture
// made by qorart or a session in a terminal too. The window host calls SDL
// through this table only.
#pragma once

#include <SDL.h>
// SDL_GetWindowWMInfo's prototype alone: its record, and the X11 headers
// that come with it, are x11_watch's own.
#define SDL_PROTOTYPES_ONLY
#include <SDL_syswm.h>
#undef SDL_PROTOTYPES_ONLY

// clang-format off
#define QOR_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice) \
  X(ConvertPixels) \
  X(CreateRGBSurfaceWithFormatFrom) \
  X(CreateWindow) \
  X(DestroyWindow) \
  X(FillRect) \
  X(FreeSurface) \
  X(GetCurrentVideoDriver) \
  X(GetDisplayUsableBounds) \
  X(GetError) \
  X(GetWindowFlags) \
  X(GetWindowSurface) \
  X(GetWindowWMInfo) \
  X(InitSubSystem) \
  X(IntersectRect) \
  X(LockAudioDevice) \
  X(MapRGB) \
  X(OpenAudioDevice) \
  X(PauseAudioDevice) \
  X(PollEvent) \
  X(PushEvent) \
  X(Quit) \
  X(RegisterEvents) \
  X(SetHint) \
  X(SetWindowFullscreen) \
  X(SetWindowIcon) \
  X(SetWindowMinimumSize) \
  X(StartTextInput) \
  X(UnlockAudioDevice) \
  X(UpdateWindowSurface) \
  X(UpdateWindowSurfaceRects) \
  X(WaitEventTimeout) \
  X(WasInit)
// clang-format on

struct sdl_functions {
#define QOR_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  QOR_SDL_FUNCTIONS(QOR_SDL_POINTER)
#undef QOR_SDL_POINTER
};

// Filled by load_sdl.
extern sdl_functions sdl;

// Loads the SDL library once; false when it cannot be (sdl_load_error says
// why), and then every later call is false too.
bool load_sdl();
const char* sdl_load_error();
// After a failed load_sdl: whether the library is not there at all (rather
// than there but unusable).
bool sdl_missing();
