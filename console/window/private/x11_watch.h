// A window on X11 that goes away under the program: the X server ended or
// closed the connection (another client killed ours), or another client
// destroyed the window. Xlib's own handlers would print a message and
// exit with status 1 from inside whatever call noticed, and the exit's
// clean-up would then wait on the dead connection for ever.
#pragma once

struct SDL_Window;

// From now on, window being gone calls gone, which must not return (nor
// call SDL: its connection may be dead). Does nothing off X11.
void watch_x11_window(SDL_Window* window, void (*gone)());
