#include "engine/Paths.h"

#include <SDL.h>
#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/WideName.h"

namespace fs = std::filesystem;

namespace {

std::string& Folder() {
  static std::string folder = ".";
  return folder;
}

// The language's folder, relative to the game folder; empty for none.
std::string& LanguageFolder() {
  static std::string folder;
  return folder;
}

// Worked out on first use after each change of the game folder.
std::optional<std::string>& CachedUserFolder() {
  static std::optional<std::string> folder;
  return folder;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The entry of dir whose name matches part ignoring case; the smallest such name, so the choice
// does not depend on directory order. Empty when there is none.
std::string MatchIgnoringCase(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  std::string best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = FsText(it->path().filename());
    if (SameIgnoringCase(name, part) && (best.empty() || name < best)) best = name;
  }
  return best;
}

std::vector<std::string> SplitParts(const std::string& name) {
  std::vector<std::string> parts;
  for (size_t start = 0; start < name.size();) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    if (end > start) parts.emplace_back(name, start, end - start);
    start = end + 1;
  }
  return parts;
}

// dir + "/" + part, as fs::path's "/" would join them.
void AppendPart(std::string& path, const std::string& part) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += part;
}

// The path is built as a string: joining fs::path values parses the whole path again at every part,
// which made a name of many parts ("./" or "../" repeated) cost time in the square of its length.
std::string ResolveUnder(const std::string& root, const std::string& gameName) {
  bool absolute = !gameName.empty() && (gameName[0] == '/' || gameName[0] == '\\');
#ifdef _WIN32
  // "C:\..." starts at the root of that drive.
  const bool drive = gameName.size() > 2 && std::isalpha(static_cast<unsigned char>(gameName[0])) &&
                     gameName[1] == ':' && (gameName[2] == '\\' || gameName[2] == '/');
  const std::vector<std::string> parts = SplitParts(drive ? gameName.substr(3) : gameName);
  const std::string start = drive ? gameName.substr(0, 2) + "/" : absolute ? std::string("/") : root;
#else
  const std::vector<std::string> parts = SplitParts(gameName);
  const std::string start = absolute ? std::string("/") : root;
#endif
  std::string path = start;
  // Most names are written as the files are: one look at the whole path instead of one per part.
  if (gameName.find('\0') == std::string::npos) {
    for (const std::string& part : parts) AppendPart(path, part);
    std::error_code ec;
    if (fs::exists(FsName(path), ec)) return path;
    path = start;
  }
  bool matching = true;  // once a part is missing, the rest cannot exist either
  std::string candidate;
  for (const std::string& part : parts) {
    // A name part holding a NUL byte names no file: the system would see it cut short there.
    if (part.find('\0') != std::string::npos) matching = false;
    if (matching && part != "." && part != "..") {
      candidate = path;
      AppendPart(candidate, part);
      std::error_code ec;
      if (!fs::exists(FsName(candidate), ec)) {
        std::string match = MatchIgnoringCase(FsName(path), part);
        if (!match.empty()) {
          AppendPart(path, match);
          continue;
        }
        matching = false;
      }
    }
    AppendPart(path, part);
  }
  return path;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

fs::path RealPath(const std::string& folder) {
  std::error_code ec;
  fs::path path = fs::weakly_canonical(fs::absolute(FsName(folder), ec), ec);
  return ec ? fs::path() : path;
}

// An installed copy sits at PREFIX/share/games/tumblewick (PREFIX/share/tumblewick before),
// whatever the prefix. On Windows the installer leaves its uninstaller beside the game; a portable
// copy has none.
bool InstalledGameFolder(const std::string& folder) {
#ifdef _WIN32
  std::error_code ec;
  return fs::is_regular_file(FsName(folder) / "uninstall.exe", ec);
#else
  const fs::path path = RealPath(folder);
  if (path.filename() != "tumblewick") return false;
  const fs::path parent = path.parent_path();
  return parent.filename() == "share" ||
         (parent.filename() == "games" && parent.parent_path().filename() == "share");
#endif
}

// The files go under data/; before data/ exists the game folder itself must take it.
bool GameFolderWritable(const std::string& folder) {
  std::error_code ec;
  std::string data = ResolveUnder(folder, "data");
  const std::string& probe = fs::is_directory(FsName(data), ec) ? data : folder;
#ifdef _WIN32
  return _waccess(WideName(probe).c_str(), 2) == 0;
#else
  return ::access(probe.c_str(), W_OK) == 0;
#endif
}

bool HoldsPortableMarker(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(FsName(folder) / "portable", ec);
}

// $XDG_DATA_HOME/tumblewick, or ~/.local/share/tumblewick when it is unset or not absolute (the
// XDG rule); %APPDATA%\Tumblewick on Windows. SDL_GetPrefPath finds it (and makes it), but it takes
// a relative XDG_DATA_HOME as it stands and needs HOME: in those cases the folder is worked out
// here. Empty when there is no home folder at all.
std::string PerUserFolder() {
#ifdef _WIN32
  const char* const kApp = "Tumblewick";
#else
  const char* const kApp = "tumblewick";
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* homeEnv = std::getenv("HOME");
  const bool sdlFollowsXdg = xdg ? xdg[0] == '/' : homeEnv && homeEnv[0] == '/';
  if (!sdlFollowsXdg) {
    const passwd* user = ::getpwuid(::getuid());
    std::string home = homeEnv && homeEnv[0] == '/' ? homeEnv : "";
    if (home.empty() && user && user->pw_dir && user->pw_dir[0] == '/') home = user->pw_dir;
    return home.empty() ? std::string() : (fs::path(home) / ".local" / "share" / kApp).string();
  }
#endif
  char* pref = SDL_GetPrefPath("", kApp);
  if (!pref) return {};
  std::string folder = pref;
  SDL_free(pref);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string ChooseUserFolder(const std::string& gameFolder) {
  bool beside =
      GameFolderWritable(gameFolder) && (HoldsPortableMarker(gameFolder) || !InstalledGameFolder(gameFolder));
  if (beside) return gameFolder;
  std::string perUser = PerUserFolder();
  return perUser.empty() ? gameFolder : perUser;
}

}  // namespace

void SetGameFolder(const std::string& folder) {
  Folder() = folder.empty() ? "." : folder;
  CachedUserFolder().reset();
}

const std::string& GameFolder() {
  return Folder();
}

std::string GameFolderOf(const std::string& executableFolder) {
  std::error_code ec;
  // bin/../share/games/tumblewick, and /usr/games/../share/games/tumblewick as Debian has it.
  const fs::path installed = FsName(executableFolder) / ".." / "share" / "games" / "tumblewick";
  if (!fs::is_directory(FsName(executableFolder) / "data", ec) && fs::is_directory(installed / "data", ec))
    return FsText(installed.lexically_normal());
  return executableFolder;
}

std::string ResolvePath(const std::string& gameName) {
  const bool absolute = !gameName.empty() && (gameName[0] == '/' || gameName[0] == '\\');
  if (!absolute && !LanguageFolder().empty()) {
    std::string own = ResolveUnder(Folder(), LanguageFolder() + "/" + gameName);
    std::error_code ec;
    if (fs::exists(own, ec)) return own;
  }
  return ResolveUnder(Folder(), gameName);
}

void SetLanguageFolder(const std::string& folder) {
  LanguageFolder() = folder;
}

const std::string& UserFolder() {
  std::optional<std::string>& cached = CachedUserFolder();
  if (!cached) cached = ChooseUserFolder(Folder());
  return *cached;
}

bool UserFilesApart() {
  return UserFolder() != Folder();
}

std::string UserFolderProblem() {
  if (!InstalledGameFolder(Folder()) || HoldsPortableMarker(Folder())) return {};
  const fs::path game = RealPath(Folder());
  const fs::path user = RealPath(UserFolder());
  if (game.empty() || user.empty() || !Inside(user, game)) return {};
  return "the player's files would go into the game's own folder " + FsText(game) +
         ", which an uninstall removes: set XDG_DATA_HOME (and HOME) so that $XDG_DATA_HOME/tumblewick lies "
         "outside it";
}

std::string ResolveUserPath(const std::string& gameName) {
  return ResolveUnder(UserFolder(), gameName);
}

namespace {

// No absolute name, no drive letter (nor any other colon), no way up: "\etc", "C:\x", "..\..\x";
// no NUL byte, which would cut the name short where the system reads it.
bool PlainRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  const std::vector<std::string> parts = SplitParts(name);
  return !parts.empty() &&
         std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p == ".."; });
}

}  // namespace

bool ResolveInsideGameFolder(const std::string& gameName, std::string& path) {
  if (!PlainRelativeName(gameName)) return false;
  std::error_code ec;
  const fs::path real = fs::canonical(FsName(ResolvePath(gameName)), ec);
  if (ec) return false;
  const fs::path folder = fs::canonical(FsName(Folder()), ec);
  if (ec || !Inside(real, folder)) return false;
  path = FsText(real);
  return true;
}
