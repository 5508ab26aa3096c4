#include "engine/Paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string& Folder() {
  static std::string folder = ".";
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
    std::string name = it->path().filename().string();
    if (SameIgnoringCase(name, part) && (best.empty() || name < best)) best = name;
  }
  return best;
}

std::vector<std::string> SplitParts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

void SetGameFolder(const std::string& folder) {
  Folder() = folder.empty() ? "." : folder;
}

const std::string& GameFolder() {
  return Folder();
}

std::string ResolvePath(const std::string& gameName) {
  bool absolute = !gameName.empty() && (gameName[0] == '/' || gameName[0] == '\\');
  fs::path path = absolute ? fs::path("/") : fs::path(Folder());
  bool matching = true;  // once a part is missing, the rest cannot exist either
  for (const std::string& part : SplitParts(gameName)) {
    std::error_code ec;
    if (matching && part != "." && part != ".." && !fs::exists(path / part, ec)) {
      std::string match = MatchIgnoringCase(path, part);
      if (!match.empty()) {
        path /= match;
        continue;
      }
      matching = false;
    }
    path /= part;
  }
  return path.string();
}

namespace {

// No absolute name, no drive letter (nor any other colon), no way up: "\etc", "C:\x", "..\..\x".
bool PlainRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  const std::vector<std::string> parts = SplitParts(name);
  return !parts.empty() &&
         std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p == ".."; });
}

bool Inside(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

}  // namespace

bool ResolveInsideGameFolder(const std::string& gameName, std::string& path) {
  if (!PlainRelativeName(gameName)) return false;
  std::error_code ec;
  const fs::path real = fs::canonical(ResolvePath(gameName), ec);
  if (ec) return false;
  const fs::path folder = fs::canonical(Folder(), ec);
  if (ec || !Inside(real, folder)) return false;
  path = real.string();
  return true;
}
