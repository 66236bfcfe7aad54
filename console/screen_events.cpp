#include "console/screen_events.h"

#include "console/host.h"
#include "console/screen.h"

// A host without such events: all the screen is seen.
void console_host::ask_events(unsigned) {}
int console_host::rows_seen() { return screen_rows(); }

void ask_host_events(unsigned events) { host().ask_events(events); }

int rows_seen() { return host().rows_seen(); }
