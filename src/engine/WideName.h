// Windows takes file names as UTF-16; the game keeps them as UTF-8. Windows only.
#pragma once

#ifdef _WIN32
#include <filesystem>
#include <string>

std::wstring WideName(const std::string& utf8);
std::string Utf8Name(const std::wstring& wide);
// A path for std::filesystem: its narrow constructor would read the bytes in the C library's code
// page instead of UTF-8.
std::filesystem::path FsName(const std::string& utf8);
#endif
