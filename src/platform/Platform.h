// Stand-ins for the window system the game expects: the tick clock, the main window's state, the
// pointer over the picture, opening files and addresses through the desktop, starting ourselves
// again, and the module player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Host.h"

// Milliseconds since start-up (headless: frame f is at f*40/3 ms).
uint32_t GetTickCount();

// The main window (WindowState: engine/Host.h).
WindowState PlatformWindowState();
void PlatformMinimiseWindow();
void PlatformRestoreWindow();
bool PlatformWindowed();  // false in full screen

// Pointer over the 800 x 600 picture in world units (x -16..16, y -12..12). False when the pointer
// is outside the window or over the bars around a scaled picture.
bool PlatformPointerPosition(double& x, double& y);

// Opens a document, a ".url" link file (its URL= line) or an address through the desktop.
// Never runs a program; a missing file opens nothing. Returns false when nothing was opened.
bool ShellOpen(const std::string& target);
// An http, https or mailto address that ShellOpen would open (something after the scheme, no blanks
// or control characters).
bool ShellAddressAcceptable(const std::string& address);

// The file: URL under which a document at `path` is handed to the desktop: "file://" and the
// absolute path with '/' separators, every byte but letters, digits and "/-._~:" percent-encoded.
std::string FileUrl(const std::string& path);

// A link file's address is handed to `filter` before it is opened, and what the filter returns is
// opened, if ShellOpen would open it as an address. Null: the address as written.
void PlatformSetLinkAddressFilter(std::string (*filter)(const std::string& address));

// Desktop actions (ShellOpen handing a file or an address to the desktop, PlatformExecSelf) are off
// until the game executable turns them on, so the simulator and tests never launch anything: they
// only record what would have been opened.
void PlatformEnableDesktop(bool enable);
bool PlatformDesktopEnabled();
// Every file path and address ShellOpen opened or would have opened, oldest first.
std::vector<std::string> ShellOpenLog();

// Asks the host to start the program's own executable again once the current run has ended.
void PlatformRequestRestart();
bool PlatformRestartRequested();
// Replaces the process with a new run of its own executable, with the given arguments after the
// program name, in the same working directory and environment. Returns only when it could not:
// desktop actions off, or the start failed.
bool PlatformExecSelf(const std::vector<std::string>& arguments = {});
// The arguments after the program name, as UTF-8: argv's own on POSIX; on Windows read from its
// UTF-16 command line, since argv is in the ANSI code page there.
std::vector<std::string> PlatformCommandLine(int argc, char** argv);
#ifdef _WIN32
// The folder holding the running executable; "." when it cannot be found.
std::string PlatformExecutableFolder();
#endif

// The system's language setting as a locale name ("ru_RU.UTF-8"; on Windows "ru" or "en" from the
// user's interface language).
std::string PlatformSystemLocale();

// Module player: XM tunes played through the audio device; silent without one.
// SongLoadFromFile returns 0 on failure.
int32_t SongLoadFromFile(const char* fileName);
void SongPlay(int32_t song);
void SongFree(int32_t song);
int32_t SongGetOrder(int32_t song);
// The tune playing now, for the simulator's trace: false when none plays.
bool SongDebugInfo(std::string& file, int32_t& order);
