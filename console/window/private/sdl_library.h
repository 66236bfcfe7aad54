// SDL is loaded when a window is first wanted, not when a program starts:
// the library and the fifty it brings (X11, Wayland, sound servers) would
// otherwise be loaded and bound by every run of every program, a picture
// made by qorart or a session in a terminal too. The window host calls SDL
// through this table only.
#pragma once

#include <SDL.h>

// clang-format off
#define QOR_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice) \
  X(ConvertPixels) \
  X(CreateWindow) \
  X(DestroyWindow) \
  X(FillRect) \
  X(GetCurrentVideoDriver) \
  X(GetDisplayUsableBounds) \
  X(GetError) \
  X(GetWindowFlags) \
  X(GetWindowSurface) \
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
