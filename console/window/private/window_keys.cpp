#include "console/window/private/window_keys.h"

#include <string_view>

#include "console/utf8.h"
#include "console/window/private/sdl_library.h"

namespace {

// Right Alt is AltGr on many layouts: what it types comes as text, so only
// left Alt is the PC's Alt.
unsigned pc_mods(Uint16 mod) {
  return (mod & KMOD_SHIFT ? pc_shift : 0) | (mod & KMOD_CTRL ? pc_ctrl : 0) |
         (mod & KMOD_LALT ? pc_alt : 0);
}

struct named_key {
  SDL_Keycode sym;
  pc_key key;
};

// The keys without a character, and those a host names rather than types.
constexpr named_key named_keys[] = {
    {SDLK_UP, pc_key::up},
    {SDLK_DOWN, pc_key::down},
    {SDLK_LEFT, pc_key::left},
    {SDLK_RIGHT, pc_key::right},
    {SDLK_HOME, pc_key::home},
    {SDLK_END, pc_key::end},
    {SDLK_PAGEUP, pc_key::page_up},
    {SDLK_PAGEDOWN, pc_key::page_down},
    {SDLK_INSERT, pc_key::insert},
    {SDLK_DELETE, pc_key::del},
    {SDLK_RETURN, pc_key::enter},
    {SDLK_RETURN2, pc_key::enter},
    {SDLK_KP_ENTER, pc_key::enter},
    {SDLK_ESCAPE, pc_key::escape},
    {SDLK_BACKSPACE, pc_key::backspace},
    {SDLK_TAB, pc_key::tab},
};

// The keypad without Num Lock: the keys printed under the digits. With Num
// Lock its digits come as text.
constexpr named_key keypad_keys[] = {
    {SDLK_KP_8, pc_key::up},      {SDLK_KP_2, pc_key::down},
    {SDLK_KP_4, pc_key::left},    {SDLK_KP_6, pc_key::right},
    {SDLK_KP_7, pc_key::home},    {SDLK_KP_1, pc_key::end},
    {SDLK_KP_9, pc_key::page_up}, {SDLK_KP_3, pc_key::page_down},
    {SDLK_KP_0, pc_key::insert},  {SDLK_KP_PERIOD, pc_key::del},
    {SDLK_KP_5, pc_key::centre},
};

// The PC key an SDL key stands for; false for character keys and keys a
// PC lacks.
bool pc_key_of(SDL_Keycode sym, Uint16 mod, pc_key& key) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    key = function_key(static_cast<int>(sym - SDLK_F1) + 1);
    return true;
  }
  for (const named_key& k : named_keys) {
    if (k.sym == sym) {
      key = k.key;
      return true;
    }
  }
  if (mod & KMOD_NUM) return false;
  for (const named_key& k : keypad_keys) {
    if (k.sym == sym) {
      key = k.key;
      return true;
    }
  }
  return false;
}

}  // namespace

bool window_keyboard::key_down(const SDL_Keysym& key) {
  taken_ = false;
  const unsigned mods = pc_mods(key.mod);
  if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (mods & pc_alt))
    return true;
  pc_key k;
  if (key.sym == SDLK_PAUSE && (mods & pc_ctrl)) {
    queue_.take({{0, 0}, 0, true});  // Ctrl+Pause is Ctrl-Break
  } else if (pc_key_of(key.sym, key.mod, k)) {
    queue_.take(press_key(k, mods));
  } else if ((mods & (pc_ctrl | pc_alt)) && key.sym >= ' ' && key.sym < 127) {
    // A character key with Ctrl or Alt gives the key's letter, whatever
    // text the layout makes of it.
    queue_.take(press_character(static_cast<char32_t>(key.sym), mods));
    taken_ = true;
  }
  return false;
}

void window_keyboard::text(const char* utf8) {
  if (taken_) {
    taken_ = false;
    return;
  }
  for (std::string_view rest = utf8; !rest.empty();) {
    const utf8_char c = utf8_decode(rest);
    if (c.size > 0) queue_.take(press_character(c.code, 0));
    rest.remove_prefix(c.size ? c.size : 1);
  }
}
