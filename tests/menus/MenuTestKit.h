// Helpers for the tests of the screens around the game: the texts on screen in readable form, and
// the way into each screen from the main menu.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineDebug.h"
#include "protocol/MikText.h"
#include "shell/ShellFixture.h"

// The texts printed and not yet hidden, as UTF-8.
inline std::vector<std::string> PrintedTexts() {
  std::vector<std::string> texts;
  for (const std::string& mik : EnginePrintedTexts()) texts.push_back(Utf8FromMik(mik));
  return texts;
}

inline bool IsPrinted(const std::string& utf8) {
  auto texts = PrintedTexts();
  return std::find(texts.begin(), texts.end(), utf8) != texts.end();
}

inline int MenuChangeSounds() {
  auto sounds = EngineSoundsStarted();
  return int(std::count(sounds.begin(), sounds.end(), "sound\\mainmenuchg.WAV"));
}

// Scan codes of a few letter keys (Russian layout: Ф Ы В А on the home row).
enum : int32_t { keyF = 30, keyYeru = 31, keyVe = 32, keyA = 33, keyDigit1 = 2 };
