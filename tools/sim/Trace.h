// The simulator's trace: one JSON object a frame, one line each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text in the game's single-byte code page (MIK: 0x80..0x9F = А..Я, 0xA0..0xBF = а..я, ASCII
// below 0x80) as UTF-8. Bytes the code page does not define become U+FFFD.
std::string MikToUtf8(std::string_view mik);

// Appends `text` (UTF-8) as a JSON string literal. Control characters are escaped; a byte that does
// not belong to valid UTF-8 becomes U+FFFD, so the line always stays valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

// What the engine and the platform report about one frame, besides the game's own fields.
struct TraceFrame {
  int64_t frame = 0;
  std::string gameFields;           // JSON members, each followed by a comma (AppTraceFields)
  std::vector<std::string> prints;  // texts on screen, raw MIK bytes
  std::vector<std::string> sounds;  // sound files started during the frame
  std::vector<std::string> opened;  // files and addresses the game opened through the desktop
  bool musicPlaying = false;
  std::string musicFile;
  int32_t musicOrder = 0;
  int32_t sprites = 0;  // sprites shown
};

// The frame's trace line, without the line break.
std::string TraceLine(const TraceFrame& frame);
