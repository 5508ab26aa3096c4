// Windows takes file names as UTF-16; the game keeps them as UTF-8. FsName and FsText carry a
// name into and out of std::filesystem, whose narrow strings on Windows are in the C library's code
// page rather than UTF-8; elsewhere they are the bytes as they are.
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
std::wstring WideName(const std::string& utf8);
std::string Utf8Name(const std::wstring& wide);
std::filesystem::path FsName(const std::string& utf8);
std::string FsText(const std::filesystem::path& path);
#else
inline std::filesystem::path FsName(const std::string& name) {
  return std::filesystem::path(name);
}
inline std::string FsText(const std::filesystem::path& path) {
  return path.string();
}
#endif
