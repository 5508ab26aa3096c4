// Key names: the text shown for a key code (DirectInput scan code), as the options name the boss
// key; the letters stand where they are on a Russian keyboard. And the short text fields of the menus.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameState.h"

// The key's name in the font's code; the empty text for a code without a name.
const std::string& KeyName(uint16_t code);

// The field's text and a field set from a text (cut to 10 characters).
std::string FieldText(const TShortString10& Field);
void SetField(TShortString10& Field, const std::string& Text);
