// The key and pointer helpers every screen uses: scan codes, modifiers, this frame's presses, screen
// areas, the pointer's position and typing into a text field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameState.h"
#include "engine/ScanCodes.h"

// Modifier bits: Shift 1, Alt 2, Ctrl 4.
enum : uint8_t { modShift = 1, modAlt = 2, modCtrl = 4 };

// iKeyClick of the code this frame.
bool Pressed(int32_t code);
// iKeyDown of the code: its key or gamepad button is down.
bool Held(int32_t code);
// Either Alt key is down.
bool AltHeld();
// The modifiers whose left or right key is held.
uint8_t HeldModifiers();
// The modifiers the boss key needs, from Settings.
uint8_t BossModifiers();
// The lowest code 1..255 pressed this frame; 256 when none.
int32_t FirstPressedKey();

// An area of the screen in world units; the test is strict on every side.
struct TArea {
  double Left, Right, Bottom, Top;
  bool Contains(double x, double y) const { return Left < x && x < Right && Bottom < y && y < Top; }
};

// The pointer over the picture in world units, moving CursorSprite there. False when the pointer
// is outside the window or over the bars around the picture: then nothing moves or is selected.
bool PointerPosition(double& x, double& y);

// What the keyboard layout typed this frame, as the MIK bytes a field takes (MikFromTyped).
std::string TypedText();

// Typing into a text field of at most 10 characters: the typed bytes are appended while the field
// has room, then Backspace (key) removes the last character.
void TypeIntoField(TShortString10& field, std::string_view typed, int32_t key);
