// The copy of the screen an overlay view (help, document, art file) takes
// before it draws and puts back when it ends. Views never nest.
#pragma once

#include "viewer/viewer_state.h"

inline auto& saved_screen = viewer.saved_screen;

void save_screen();
void restore_screen();
