// A private game folder for a test: the generated pictures and sounds of the build linked in, so
// that the files the game writes land in the folder and nowhere else.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// The entries of the build's data/ that hold generated files, as the asset sums list them: a game
// played from the build folder leaves the player's files (settings, high scores, saved game) beside
// them, and those are no test's.
inline std::vector<std::filesystem::path> GeneratedDataEntries() {
  const std::string data = std::string(TW_GAME_DIR) + "/data/";
  std::ifstream sums(std::string(TW_BINARY_DIR) + "/assets.sha256");
  std::set<std::string> names;
  constexpr size_t kPathColumn = 66;  // after the 64 hex digits and two blanks
  for (std::string line; std::getline(sums, line);) {
    if (line.size() <= kPathColumn || line.compare(kPathColumn, data.size(), data) != 0) continue;
    const std::string inside = line.substr(kPathColumn + data.size());
    names.insert(inside.substr(0, inside.find('/')));
  }
  std::vector<std::filesystem::path> entries;
  for (const std::string& name : names) entries.push_back(data + name);
  return entries;
}

// Links the generated entries of the build's data/ into dir/data and its sound/ as dir/sound.
inline void LinkGeneratedFiles(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "data");
  for (const fs::path& entry : GeneratedDataEntries())
    fs::create_symlink(entry, dir / "data" / entry.filename());
  fs::create_directory_symlink(fs::path(TW_GAME_DIR) / "sound", dir / "sound");
}

inline void MakeGameFolder(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  LinkGeneratedFiles(dir);
  std::filesystem::create_directory_symlink(std::filesystem::path(TW_GAME_DIR) / "lang", dir / "lang");
}
