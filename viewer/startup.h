// The viewer's entry: the start-up order and the intro with its fades.
#pragma once

[[noreturn]] void start_viewer();
void show_intro();
