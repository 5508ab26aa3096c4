// What the screen of each state does, registered at start-up by the floor that owns the screen (the
// menus theirs, the shell the main menu's and the game's): the input dispatch runs the keys, the
// pointer's hover and the clicks of the current state, the frame loop its drawing, the start-up its
// showing after a restart. A hook left empty does nothing in that state; a value nothing registered
// has every hook empty.
#pragma once

#include <cstdint>
#include <initializer_list>

struct TStateScreen {
  void (*Keys)() = nullptr;
  void (*Hover)(double x, double y) = nullptr;  // the pointer moved to (x, y), in world units
  void (*Click)(double x, double y) = nullptr;  // the left button clicked at (x, y)
  void (*Draw)() = nullptr;                     // each frame, before the menu scene
  void (*Show)() = nullptr;                     // at start-up, the screen of a resumed state
};

// Registers `screen` for each of `states`, in place of what they had.
void RegisterScreen(std::initializer_list<uint8_t> states, const TStateScreen& screen);
const TStateScreen& ScreenOf(uint8_t state);

// The hooks of the current state, run when it has them.
void RunKeysOfState();
void RunHoverOfState(double x, double y);
void RunClickOfState(double x, double y);
void DrawScreenOfState();
void ShowScreenOfState();
