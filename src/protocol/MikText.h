// The font's single-byte code: А..Я are 0x80..0x9F, а..я 0xA0..0xBF, ASCII below 0x80. Source
// texts stay readable UTF-8 and are converted once, where they are defined.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to MIK. Ё and ё become Е and е; any other character outside the code becomes '?'.
std::string MikText(std::string_view utf8);

// What a keyboard layout typed (UTF-8) as the MIK bytes a name or country field takes: Latin
// letters, digits, space and hyphen, and the Cyrillic letters (Ё and ё as Е and е; й and ё also
// written as a letter and a combining mark). Every other character (a letter with other marks
// included), and every malformed, overlong or cut-off UTF-8 sequence, adds nothing.
std::string MikFromTyped(std::string_view utf8);

// MIK to UTF-8 (bytes 0xC0 and above, which the code leaves unused, become '?').
std::string Utf8FromMik(std::string_view mik);
