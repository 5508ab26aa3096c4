// The pages folder (--pages): the screenshots of the home page and any package offered for
// download, served as /static/NAME. Only plain names of files directly in the folder are served,
// never a folder, a hidden file, a file of an unknown type or one whose real path leads out of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An open file, closed when the last holder lets it go.
class TOpenFile {
 public:
  explicit TOpenFile(int fd) : FFd(fd) {}
  ~TOpenFile();
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Fd() const { return FFd; }

 private:
  int FFd;
};

struct TStaticFile {
  std::shared_ptr<const TOpenFile> File;
  uint64_t Size = 0;
  int64_t Modified = 0;  // Unix seconds
  const char* Type = nullptr;
};

// The content type of a name the folder may serve, by its extension; null for any other.
const char* StaticFileType(std::string_view name);

// Opens `name` in `folder` when it may be served (see above). False for anything else, which the
// server answers with 404 whatever the reason.
bool OpenStaticFile(const std::string& folder, const std::string& name, TStaticFile& file);

// True when OpenStaticFile would serve `name`.
bool StaticFileServed(const std::string& folder, const std::string& name);

// The game's Debian packages in `folder` that would be served (tumblewick_*.deb), sorted by name.
std::vector<std::string> PackagesIn(const std::string& folder);

// "Tue, 15 Dec 2026 10:00:00 GMT", for Last-Modified.
std::string HttpDate(int64_t unixSeconds);
