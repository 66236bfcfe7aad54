// Every piece of state the viewer keeps, back to what a freshly started
// qorview finds: the console, the menus, the command loop, the gallery,
// the interpreter and the saved screen.
#pragma once

void reset_viewer();
