/*
 * Feeds argument lists straight to ParseCommandLine and checks the fields it sets in
 * SimCommandLine, or that it refuses the list. An empty list fixes the values a caller sees when
 * nothing is given; a full list must replace them; and each refused list must both return false
 * and fill the error text. Every parse starts from a fresh options object, so no case depends on
 * an earlier one.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace {

TEST(SimCommandLine, Defaults) {
  SimCommandLine options;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, options, error)) << error;
  EXPECT_EQ(options.dir, ".");
  EXPECT_FALSE(options.seedSet);
  EXPECT_EQ(options.frames, -1);
  EXPECT_TRUE(options.inputFile.empty());
  EXPECT_TRUE(options.traceFile.empty());
  EXPECT_TRUE(options.shots.empty());
  EXPECT_FALSE(options.botSet);
  EXPECT_TRUE(options.scoreServer.empty());
}

TEST(SimCommandLine, EveryOption) {
  SimCommandLine options;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"--dir", "/tmp/g", "--seed", "4294967295", "--frames", "75", "--input", "in.txt", "--trace", "t.jsonl",
       "--shot", "74:x.png", "--shot", "0:a:b.png", "--bot", "17", "--score-server", "http://127.0.0.1:9/x"},
      options, error))
      << error;
  EXPECT_EQ(options.dir, "/tmp/g");
  EXPECT_TRUE(options.seedSet);
  // 4294967295 is the largest uint32_t, so the top of the seed range is accepted; Refusals tries
  // the number one above it.
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.frames, 75);
  EXPECT_EQ(options.inputFile, "in.txt");
  EXPECT_EQ(options.traceFile, "t.jsonl");
  ASSERT_EQ(options.shots.size(), 2u);
  EXPECT_EQ(options.shots[0].frame, 74);
  EXPECT_EQ(options.shots[0].file, "x.png");
  EXPECT_EQ(options.shots[1].frame, 0);
  // The split is at the first colon: "0:a:b.png" gives frame 0, and the second colon stays in the
  // file name.
  EXPECT_EQ(options.shots[1].file, "a:b.png");
  EXPECT_TRUE(options.botSet);
  EXPECT_EQ(options.botSeed, 17u);
  EXPECT_EQ(options.scoreServer, "http://127.0.0.1:9/x");
}

// An explicit "--frames -1" is refused, although -1 is what the field holds when the option is
// absent.
TEST(SimCommandLine, Refusals) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "ten"},
      {"--seed", "-5"},
      {"--seed", "4294967296"},
      {"--shot", "x.png"},
      {"--shot", "7:"},
      {"--shot", "-1:x.png"},
      {"--fast"},
      {"frames", "5"},
      {"--bot"},
      {"--bot", "x"},
      {"--score-server"},
  };
  for (const auto& args : cases) {
    SimCommandLine options;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, options, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
