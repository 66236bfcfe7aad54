#include "viewer/viewer_state.h"

#include "ansi/ansi.h"

viewer_state viewer;

void reset_viewer() {
  viewer = viewer_state{};
  ansi_init();
}
