#include "console/window/window_keys.h"

#include <SDL.h>

namespace {

// Right Alt is AltGr on many layouts: what it types comes as text, so only
// left Alt is the PC's Alt.
unsigned pc_mods(Uint16 mod) {
  return (mod & KMOD_SHIFT ? pc_shift : 0) | (mod & KMOD_CTRL ? pc_ctrl : 0) |
         (mod & KMOD_LALT ? pc_alt : 0);
}

// The PC key an SDL key stands for; false for character keys and keys a
// PC lacks.
bool pc_key_of(SDL_Keycode sym, Uint16 mod, pc_key& key) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    key = function_key(static_cast<int>(sym - SDLK_F1) + 1);
    return true;
  }
  switch (sym) {
    case SDLK_UP:
      key = pc_key::up;
      return true;
    case SDLK_DOWN:
      key = pc_key::down;
      return true;
    case SDLK_LEFT:
      key = pc_key::left;
      return true;
    case SDLK_RIGHT:
      key = pc_key::right;
      return true;
    case SDLK_HOME:
      key = pc_key::home;
      return true;
    case SDLK_END:
      key = pc_key::end;
      return true;
    case SDLK_PAGEUP:
      key = pc_key::page_up;
      return true;
    case SDLK_PAGEDOWN:
      key = pc_key::page_down;
      return true;
    case SDLK_INSERT:
      key = pc_key::insert;
      return true;
    case SDLK_DELETE:
      key = pc_key::del;
      return true;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      key = pc_key::enter;
      return true;
    case SDLK_ESCAPE:
      key = pc_key::escape;
      return true;
    case SDLK_BACKSPACE:
      key = pc_key::backspace;
      return true;
    case SDLK_TAB:
      key = pc_key::tab;
      return true;
    default:
      break;
  }
  // The keypad without Num Lock: the keys printed under the digits. With
  // Num Lock its digits come as text.
  if (mod & KMOD_NUM) return false;
  switch (sym) {
    case SDLK_KP_8:
      key = pc_key::up;
      return true;
    case SDLK_KP_2:
      key = pc_key::down;
      return true;
    case SDLK_KP_4:
      key = pc_key::left;
      return true;
    case SDLK_KP_6:
      key = pc_key::right;
      return true;
    case SDLK_KP_7:
      key = pc_key::home;
      return true;
    case SDLK_KP_1:
      key = pc_key::end;
      return true;
    case SDLK_KP_9:
      key = pc_key::page_up;
      return true;
    case SDLK_KP_3:
      key = pc_key::page_down;
      return true;
    case SDLK_KP_0:
      key = pc_key::insert;
      return true;
    case SDLK_KP_PERIOD:
      key = pc_key::del;
      return true;
    case SDLK_KP_5:
      key = pc_key::centre;
      return true;
    default:
      return false;
  }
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
  // Code points in this machine's byte order, ended by a 0.
  constexpr const char* utf32 =
      SDL_BYTEORDER == SDL_LIL_ENDIAN ? "UTF-32LE" : "UTF-32BE";
  char* decoded = SDL_iconv_string(utf32, "UTF-8", utf8, SDL_strlen(utf8) + 1);
  if (!decoded) return;
  for (const auto* c = reinterpret_cast<const Uint32*>(decoded); *c; ++c)
    queue_.take(press_character(static_cast<char32_t>(*c), 0));
  SDL_free(decoded);
}
