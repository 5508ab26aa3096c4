/*
 * Turns a bare file name into an open descriptor on a regular file of one folder, with its size,
 * time and content type. OpenStaticFile refuses by name and extension first, then opens the file
 * and takes the remaining facts from the descriptor, not from the path. StaticFileServed runs the
 * same steps and drops the result, and PackagesIn puts a directory listing through it, so a
 * package is listed by the same rules that a download meets. Nothing is cached between calls.
 */
#include "StaticFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace {

// Letters, digits, ".", "-" and "_", not starting with "." (no hidden file, no "..", no "/").
bool PlainName(std::string_view name) {
  // The empty test must come first: front() of an empty view is undefined.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; });
}

// Without the length test the subtraction would wrap for a text shorter than the ending, such as
// "a" against ".deb", and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

TOpenFile::~TOpenFile() {
  if (FFd >= 0) close(FFd);
}

const char* StaticFileType(std::string_view name) {
  static const struct {
    const char* Extension;
    const char* Type;
  } kTypes[] = {
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".txt", "text/plain; charset=utf-8"},
      {".deb", "application/vnd.debian.binary-package"},
  };
  // Compared in lower case, so "Shot.PNG" is image/png too. The result points to a string literal,
  // which is why TStaticFile can keep a bare pointer.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& known : kTypes)
    if (EndsWith(lower, known.Extension)) return known.Type;
  return nullptr;
}

bool OpenStaticFile(const std::string& folder, const std::string& name, TStaticFile& file) {
  const char* type = StaticFileType(name);
  if (folder.empty() || !PlainName(name) || !type) return false;
  char root[PATH_MAX];
  // The folder's own links are resolved here, since the path read back from the descriptor below
  // is a resolved one and the two are compared as text.
  if (!realpath(folder.c_str(), root)) return false;
  std::string inside = root;
  // The closing slash keeps a sibling out: "/srv/pages-old/a.png" begins with "/srv/pages" but not
  // with "/srv/pages/".
  if (inside.back() != '/') inside += '/';
  // The file's kind is known only after the open: O_NONBLOCK keeps a FIFO without a writer from
  // blocking it, and O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = open((inside + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  // Owns the descriptor from here on, so the failing returns below close it.
  auto open = std::make_shared<const TOpenFile>(fd);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // Whatever symbolic links the open went through, the file it reached must be in the folder. Asked
  // of the open file itself, so that a link changed after the check cannot send it elsewhere.
  char real[PATH_MAX];
  // readlink writes no terminating zero, so the text is taken by its returned length.
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), real, sizeof real - 1);
  if (length <= 0 || std::string_view(real, static_cast<size_t>(length)).substr(0, inside.size()) != inside)
    return false;
  // `file` is filled only after the last check; on false it is as the caller left it.
  file.File = std::move(open);
  file.Size = static_cast<uint64_t>(status.st_size);
  file.Modified = status.st_mtime;
  file.Type = type;
  return true;
}

bool StaticFileServed(const std::string& folder, const std::string& name) {
  TStaticFile file;
  return OpenStaticFile(folder, name, file);
}

std::vector<std::string> PackagesIn(const std::string& folder) {
  std::vector<std::string> packages;
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return packages;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind("tumblewick_", 0) == 0 && EndsWith(name, ".deb") && StaticFileServed(folder, name))
      packages.push_back(name);
  }
  closedir(dir);
  // readdir gives no fixed order. This one is by bytes: tumblewick_1.10.deb comes before
  // tumblewick_1.9.deb.
  std::sort(packages.begin(), packages.end());
  return packages;
}

// The English names come from tables because strftime would take them from the locale. tm_mon
// counts from 0 and tm_year from 1900.
std::string HttpDate(int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday], parts.tm_mday,
                kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}
