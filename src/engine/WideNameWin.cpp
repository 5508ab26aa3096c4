/*
 * Converts names between UTF-8 and UTF-16, and wraps that for filesystem paths. Each conversion
 * asks Windows twice: first without a buffer to learn the length, then to fill a string of that
 * size.
 */
#include <windows.h>

#include "engine/WideName.h"

std::wstring WideName(const std::string& utf8) {
  // Windows treats a length of zero as an error, so an empty name returns early.
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8Name(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::filesystem::path FsName(const std::string& utf8) {
  return std::filesystem::path(WideName(utf8));
}

std::string FsText(const std::filesystem::path& path) {
  return Utf8Name(path.wstring());
}
