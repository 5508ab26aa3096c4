// Key names: the text shown for a key code (DirectInput scan code), and the typing of letters into
// the country and name fields by the key's place on a Russian keyboard.
#pragma once

#include <cstdint>
#include <string>

#include "shell/GameState.h"

// The key's name in the font's code; the empty text for a code without a name.
const std::string& KeyName(uint16_t code);

// The lowest key code 1..255 pressed this frame, or 256 when none is.
int32_t FirstPressedKey();

// True when either Shift key is held.
bool ShiftHeld();

// Types key code Key into a field of at most 10 characters: a letter key appends its small letter,
// or with Shift its name (the capital); Backspace removes the last character; other keys do nothing.
void TypeIntoField(TShortString10& Field, int32_t Key, bool Shift);

// The field's text and a field set from a text (cut to 10 characters).
std::string FieldText(const TShortString10& Field);
void SetField(TShortString10& Field, const std::string& Text);
