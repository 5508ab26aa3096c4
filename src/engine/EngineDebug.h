// What the simulator and the tests may read back from the engine: the shown scene, the prints, the
// sounds started, the clock, and a picture of the current frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whole files read by the engine so far (pictures, fonts, sounds): a file read once stays read once.
int64_t EngineFilesRead();
// Sprites currently shown.
int EngineShownSpriteCount();
// The texts printed and not yet hidden, in print order, as the raw single-byte MIK strings.
std::vector<std::string> EnginePrintedTexts();
// The same with where each stands: the top left corner of its line and its scale, in world units.
struct TPrintedText {
  std::string Text;
  float X, Y, ScaleX, ScaleY;
};
std::vector<TPrintedText> EnginePrints();
// The file names (as the game passed them) of the sounds started during the last run event.
std::vector<std::string> EngineSoundsStarted();
// How many distinct sound file names the engine keeps for those reports.
size_t EngineSoundNameCount();
// The engine's tick count in milliseconds (headless: frame f is at f*40/3 ms).
uint32_t EngineTickCount();
// Writes the current scene as the player would see it to an 800 x 600 PNG. False on failure.
bool EngineScreenshot(const std::string& pngFile);
// Seconds from the start of EngineRunWindowed to its first presented frame (0 before that).
double EngineStartupSeconds();
