// Opening link files, documents and addresses through the desktop (SDL_OpenURL). Link files come from
// the game folder and may have been edited by anyone, so only web and mail addresses are accepted
// from them (before and after the game's filter moves them to its score server), and nothing that is
// itself a program is ever handed over.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "engine/FileRead.h"
#include "engine/Paths.h"
#include "engine/WideName.h"
#include "platform/Platform.h"

namespace {

std::atomic<bool> DesktopEnabled{false};
std::atomic<std::string (*)(const std::string&)> LinkAddressFilter{nullptr};
std::mutex LogMutex;
std::vector<std::string> OpenLog;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Web and mail addresses only, with something after the scheme and no spaces or control characters.
bool AcceptableAddress(const std::string& address) {
  static const char* const kSchemes[] = {"http://", "https://", "mailto:"};
  const std::string lower = Lower(address);
  const bool scheme = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const std::string& prefix) {
    return StartsWith(lower, prefix) && lower.size() > prefix.size();
  });
  const bool clean =
      std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
  return scheme && clean;
}

// A document is any regular file that is not a program: no execute permission and not a kind of
// file that desktops run when asked to open it.
bool IsProgram(const std::filesystem::path& path) {
  static const char* const kProgramExtensions[] = {".exe", ".com", ".bat", ".cmd",     ".msi",
                                                   ".scr", ".pif", ".sh",  ".desktop", ".appimage",
                                                   ".jar", ".run", ".bin"};
  const std::string extension = Lower(path.extension().string());
  const bool programKind = std::find(std::begin(kProgramExtensions), std::end(kProgramExtensions),
                                     extension) != std::end(kProgramExtensions);
  std::error_code error;
  const auto permissions = std::filesystem::status(path, error).permissions();
  using std::filesystem::perms;
  const bool executable =
      (permissions & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
  return programKind || executable || error;
}

// The URL= line of an Internet shortcut ("[InternetShortcut]" / "URL=https://..."); empty if none.
std::string LinkFileAddress(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(FsText(path), kMaxLinkFileBytes, bytes) != TFileRead::Ok) return {};
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && Lower(line.substr(start, 4)) == "url=") return line.substr(start + 4);
  }
  return {};
}

// SDL hands the address to the desktop (xdg-open in a process of its own that nobody waits for, or
// the Windows shell); it never goes through a command interpreter.
bool Open(const std::string& logged, const std::string& address) {
  {
    const std::lock_guard lock(LogMutex);
    OpenLog.push_back(logged);
  }
  return DesktopEnabled ? SDL_OpenURL(address.c_str()) == 0 : true;
}

bool Open(const std::string& address) {
  return Open(address, address);
}

}  // namespace

void PlatformEnableDesktop(bool enable) {
  DesktopEnabled = enable;
}

void PlatformSetLinkAddressFilter(std::string (*filter)(const std::string& address)) {
  LinkAddressFilter = filter;
}

bool PlatformDesktopEnabled() {
  return DesktopEnabled;
}

std::string FileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  if (path.empty() || (path[0] != '/' && path[0] != '\\')) url += '/';
  for (const unsigned char c : path) {
    if (c == '\\') {
      url += '/';
    } else if (std::isalnum(c) || (c != 0 && std::strchr("/-._~:", c))) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool ShellAddressAcceptable(const std::string& address) {
  return AcceptableAddress(address);
}

std::vector<std::string> ShellOpenLog() {
  const std::lock_guard lock(LogMutex);
  return OpenLog;
}

bool ShellOpen(const std::string& target) {
  if (target.empty()) return false;
  if (target.find("://") != std::string::npos || StartsWith(Lower(target), "mailto:")) {
    return AcceptableAddress(target) && Open(target);
  }
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(FsName(ResolvePath(target)), error);
  if (error || !std::filesystem::is_regular_file(path, error)) return false;
  if (Lower(path.extension().string()) == ".url") {
    const std::string address = LinkFileAddress(path);
    if (!AcceptableAddress(address)) return false;
    const auto filter = LinkAddressFilter.load();
    const std::string opened = filter ? filter(address) : address;
    return AcceptableAddress(opened) && Open(opened);
  }
  // The Windows shell is given a document's own path: how it decodes the non-ASCII bytes of a
  // file: URL has varied between its versions. The desktops' openers take the file: URL.
#ifdef _WIN32
  return !IsProgram(path) && Open(FsText(path));
#else
  return !IsProgram(path) && Open(FsText(path), FileUrl(FsText(path)));
#endif
}
