// Keyboard and pointer dispatch, run by the frame loop outside the intro and the promotion screen:
// the global keys, then the keys, the hover and the clicks of the current state.
#pragma once

#include "core/Input.h"

// Registers what the main menu and the level in play do in their states (core/StateScreens.h).
void RegisterShellScreens();

void ReadKeyboard();
void TrackPointer();
void HandleClicks();

// Hides the game at once: in a window it minimises and silences it, in full screen it restarts minimised.
void HideGame();
// Switches between window and full screen by restarting the program in the other mode; a game in
// play is saved and resumed. Not on the closing screen.
void SwitchWindowMode();
