// Opening link files, documents and addresses through the desktop (xdg-open). Link files come from
// the game folder and may have been edited by anyone, so only web and mail addresses are accepted
// from them (before and after the game's filter moves them to its score server), and nothing that is
// itself a program is ever handed over.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "engine/FileRead.h"
#include "engine/Paths.h"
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
  if (ReadRegularFile(path.string(), kMaxLinkFileBytes, bytes) != TFileRead::Ok) return {};
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && Lower(line.substr(start, 4)) == "url=") return line.substr(start + 4);
  }
  return {};
}

// The desktop's opener, looked up on PATH; empty when there is none.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/xdg-open";
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Hands one argument to the desktop's opener in a grandchild process, so we neither wait for the
// desktop nor leave a zombie behind. The argument goes in an argument vector: no shell parses it.
// Between fork and exec the child only makes async-signal-safe calls.
bool LaunchOpener(const std::string& argument) {
  const std::string opener = FindOpener();
  if (opener.empty()) return false;
  char* const argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      }
      execv(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}

bool Open(const std::string& argument) {
  {
    const std::lock_guard lock(LogMutex);
    OpenLog.push_back(argument);
  }
  return DesktopEnabled ? LaunchOpener(argument) : true;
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
  const std::filesystem::path path = std::filesystem::absolute(ResolvePath(target), error);
  if (error || !std::filesystem::is_regular_file(path, error)) return false;
  if (Lower(path.extension().string()) == ".url") {
    const std::string address = LinkFileAddress(path);
    if (!AcceptableAddress(address)) return false;
    const auto filter = LinkAddressFilter.load();
    const std::string opened = filter ? filter(address) : address;
    return AcceptableAddress(opened) && Open(opened);
  }
  return !IsProgram(path) && Open(path.string());
}
