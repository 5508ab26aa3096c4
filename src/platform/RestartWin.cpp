// Starting the program's own executable again on Windows: the same executable, started with
// CreateProcessW with the given arguments, in the same working directory and environment; this
// process then ends. Names and arguments go to Windows as UTF-16.
// windows.h names its own GetTickCount; the game's is in Platform.h.
#define GetTickCount WindowsGetTickCount
#include <windows.h>
#undef GetTickCount
#include <shellapi.h>

#include <string>
#include <vector>

#include "engine/WideName.h"
#include "platform/Platform.h"

namespace {

std::wstring OwnExecutable() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// One argument as the C runtime's command-line parser reads it back: quoted when it holds a blank
// or a quote, backslashes doubled before a quote.
void AppendArgument(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) line += L' ';
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

bool PlatformExecSelf(const std::vector<std::string>& extra) {
  if (!PlatformDesktopEnabled()) return false;
  const std::wstring executable = OwnExecutable();
  if (executable.empty()) return false;
  std::wstring line;
  AppendArgument(line, executable);
  for (const std::string& argument : extra) AppendArgument(line, WideName(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(executable.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ExitProcess(0);
}

std::vector<std::string> PlatformCommandLine(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8Name(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string PlatformExecutableFolder() {
  const std::wstring executable = OwnExecutable();
  const size_t slash = executable.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::string(".") : Utf8Name(executable.substr(0, slash));
}
