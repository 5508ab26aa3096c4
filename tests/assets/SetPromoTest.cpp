// The sample closing screen: wdata/config.ini is read line by line as the game reads it (numbers
// separated by exactly one blank, file names alone on their lines), everything it names exists and
// every picture has the proportions of the rectangle it covers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SetCommon.h"

namespace {

using namespace assetset;

class AssetSetPromo : public ::testing::Test {
 protected:
  void SetUp() override {
    const Bytes text = ReadAll(GamePath("wdata/config.ini"));
    std::istringstream in(std::string(text.begin(), text.end()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::string Next() {
    EXPECT_LT(at, lines.size()) << "config.ini ends too early";
    return at < lines.size() ? lines[at++] : std::string();
  }
  // A number line: whole numbers separated by exactly one blank, no leading or trailing blanks.
  std::vector<int> Numbers(size_t count) {
    const std::string line = Next();
    std::vector<int> values;
    size_t pos = 0;
    while (values.size() < count) {
      const size_t end = line.find(' ', pos);
      const std::string part = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      EXPECT_FALSE(part.empty()) << "line " << at << ": " << line;
      EXPECT_EQ(part.find_first_not_of("0123456789"), std::string::npos) << "line " << at << ": " << line;
      values.push_back(part.empty() ? -1 : std::stoi(part));
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    EXPECT_EQ(values.size(), count) << "line " << at << ": " << line;
    return values;
  }
  // A file name line: the named file exists in the game folder.
  std::string ExistingFile() {
    const std::string name = Next();
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(GamePath(name))) << name;
    return name;
  }
  // A picture line: the picture decodes at the proportions of the rectangle it covers, with an alpha
  // channel unless it is the opaque backdrop.
  void PictureFor(const std::vector<int>& rect, bool backdrop = false) {
    const std::string name = ExistingFile();
    const Bytes png = ReadAll(GamePath(name));
    const Picture p = Decode(png.data(), png.size());
    ASSERT_TRUE(p.decoded) << name;
    EXPECT_TRUE(p.alpha || backdrop) << name;
    if (rect.size() == 4) {
      EXPECT_NEAR(double(p.width) / p.height, double(rect[2]) / rect[3], 0.02) << name;
    }
  }
  // A rectangle (left, top, width, height) that lies on the 800 x 600 screen.
  std::vector<int> Rectangle() {
    const std::vector<int> r = Numbers(4);
    if (r.size() == 4) {
      EXPECT_TRUE(r[2] > 0 && r[3] > 0 && r[0] + r[2] <= 800 && r[1] + r[3] <= 600) << "line " << at;
    }
    return r;
  }
  std::vector<std::string> lines;
  size_t at = 0;
};

TEST_F(AssetSetPromo, ConfigReadsCompletelyAndNamesExistingFiles) {
  const std::vector<int> n = Numbers(1);
  ASSERT_EQ(n.size(), 1u);
  ASSERT_GE(n[0], 1);  // the last button is the exit button; none at all would never end the screen
  PictureFor({0, 0, 800, 600}, true);  // background
  for (int button = 1; button < n[0]; ++button) {
    const std::vector<int> hover = Rectangle(), normal = Rectangle();
    PictureFor(normal);
    PictureFor(hover);
    ExistingFile();  // target
  }
  const std::vector<int> hover = Rectangle(), normal = Rectangle(), waiting = Rectangle();
  PictureFor(normal);
  PictureFor(hover);
  PictureFor(waiting);
  const std::vector<int> place = Numbers(2);
  ASSERT_EQ(place.size(), 2u);
  EXPECT_TRUE(place[0] < 800 && place[1] < 600);
  const std::vector<int> seconds = Numbers(1);
  EXPECT_EQ(seconds, std::vector<int>{5});
  for (int c : Numbers(3)) EXPECT_LE(c, 255);
  if (Next() == "TRUE") Numbers(1);
}

}  // namespace
