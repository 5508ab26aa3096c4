// The generator writes the same files with the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "SetCommon.h"

namespace {

namespace fs = std::filesystem;
using namespace assetset;

class AssetSetDeterminism : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tw-assetset-" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // Runs the generator into a fresh folder; returns every file's bytes by relative name.
  std::map<std::string, Bytes> Generate(const std::string& name) {
    const fs::path dir = root / name;
    const std::string command =
        "\"" + std::string(TW_BINARY_DIR) + "/tools/assetgen/assetgen\" \"" + dir.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, Bytes> files;
    if (!fs::exists(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file())
        files[fs::relative(entry.path(), dir).string()] = ReadAll(entry.path().string());
    return files;
  }

  fs::path root;
};

TEST_F(AssetSetDeterminism, TwoRunsWriteIdenticalFiles) {
  const auto first = Generate("first");
  const auto second = Generate("second");
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    const auto other = second.find(name);
    ASSERT_NE(other, second.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
  }
}

// The build's game folder is what the generator writes now: nothing stale, nothing missing.
TEST_F(AssetSetDeterminism, GameFolderMatchesAFreshRun) {
  for (const auto& [name, bytes] : Generate("fresh")) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadAll(GamePath(name)) == bytes);
  }
}

}  // namespace
