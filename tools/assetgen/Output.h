// Where the generator writes: files under the game folder, and packs built entry by entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class Output {
 public:
  explicit Output(std::string gameFolder);
  // Writes a file relative to the game folder ("data/Sun.png"), creating folders as needed.
  // Unchanged content is left untouched so the build does not redo work.
  void WriteFile(const std::string& relativeName, const Bytes& content);
  const std::string& Folder() const { return FFolder; }
  // Every file written so far, in order (for the contact sheet and tests).
  const std::vector<std::string>& Written() const { return FWritten; }

 private:
  std::string FFolder;
  std::vector<std::string> FWritten;
};

// A pack: an index of (offset, size) pairs from byte 0, then each entry's bytes.
Bytes BuildPack(const std::vector<Bytes>& entries);

// Parts of the set, each in its own source files.
void GenerateGameArt(Output& out);  // characters, items, platforms, backgrounds, menu scene
void GenerateUiArt(Output& out);    // font, menu labels, panels, help pages, overlays
// The UI pictures with words (and the letter to a friend) in the language of the catalogue in use.
void GenerateLanguageArt(Output& out);
void GenerateAudio(Output& out);  // sound effects and the two tunes
// The desktop's icons of the game (hicolor/NxN/apps/tumblewick.png), outside the game folder.
void GenerateDesktopIcons(Output& out);
