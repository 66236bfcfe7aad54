// The viewer's clean end: the screen cleared, the normal cursor, status 0.
#pragma once

[[noreturn]] void exit_viewer();
