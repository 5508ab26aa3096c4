// A private game folder for a test: the generated pictures and sounds of the build linked in, so
// that the files the game writes land in the folder and nowhere else.
#pragma once

#include <filesystem>

inline void MakeGameFolder(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path game = TW_GAME_DIR;
  for (const auto& entry : fs::directory_iterator(game / "data"))
    fs::create_symlink(entry.path(), dir / "data" / entry.path().filename());
  fs::create_directory_symlink(game / "sound", dir / "sound");
  fs::create_directory_symlink(game / "lang", dir / "lang");
}
