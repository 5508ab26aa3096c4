// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Ties one directory to the life of an object: it is made on construction, filled through Write,
// and deleted as a whole tree on destruction.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-test-XXXXXX").string();
    // mkdtemp turns the six X's into a unique name inside the string itself, so it needs a
    // writable buffer.
    if (mkdtemp(pattern.data())) FPath = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(FPath, ignored);
  }
  const std::filesystem::path& Path() const { return FPath; }

  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path file = FPath / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

 private:
  std::filesystem::path FPath;
};
