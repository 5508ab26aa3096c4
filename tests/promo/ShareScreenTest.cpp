// The exit promotion screen: "wdata\config.ini" read as written (every fault gives a disabled
// screen), the countdown, the buttons and the end of the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "engine/EngineDebug.h"
#include "engine/FileRead.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"
#include "promo/Share.h"
#include "shell/Dispatch.h"
#include "shell/ShellFixture.h"

namespace {

// One ordinary button (a link) and the exit button, 50 pixels high at (350, 500).
const char* const kTwoButtons =
    "2\n"
    "data\\Sun.png\n"
    "90 90 220 60\n"
    "100 100 200 50\n"
    "data\\cursor.png\n"
    "data\\Sun.png\n"
    "wdata\\site.url\n"
    "345 495 110 60\n"
    "350 500 100 50\n"
    "350 500 100 50\n"
    "data\\cursor.png\n"
    "data\\Sun.png\n"
    "data\\gameover.png\n"
    "400 300\n"
    "5\n"
    "255 128 0\n"
    "FALSE\n";

// Only the exit button, with its countdown size given.
const char* const kExitOnly =
    "1\n"
    "  data\\Sun.png\n"
    "345 495 110 60 and then some words\n"
    "350 500 100 50\n"
    "350 500 100 50\n"
    "data\\cursor.png\n"
    "data\\Sun.png\n"
    "data\\gameover.png\n"
    "400 300\n"
    "0\n"
    "255 255 255\n"
    "TRUE\n"
    "33\n";

// The text with its first From replaced.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Only the first match is replaced, and a text without a match comes back unchanged, so a table
  // row whose From is mistyped would test the untouched config. This is why some rows add a
  // neighbouring line break or digit: "\n5\n" matches the countdown line alone.
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Turns each "\n" into "\r\n". WriteConfig opens the file in binary mode, so the added bytes reach
// it as they are.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Gives each test private copies of the pictures and shortcut files that the configs name. A test
// then writes a config and calls Loaded, or lets EnterPromo do both and switch to the promotion
// state.
class ShareScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The screen reads only files inside the game folder, so the pictures it names are copies, not
    // links to the generated game folder.
    for (const char* picture : {"data/Sun.png", "data/cursor.png", "data/gameover.png"}) {
      const std::filesystem::path linked = Dir / picture;
      // The target has to be resolved while the link still exists. The link is removed next
      // because copy_file refuses a destination that is already there; removing it leaves the
      // picture it points to untouched.
      const std::filesystem::path real = std::filesystem::canonical(linked);
      std::filesystem::remove(linked);
      std::filesystem::copy_file(real, linked);
    }
    std::filesystem::create_directories(Dir / "wdata");
    // The two shortcuts hold different addresses, so the open log tells them apart: site.url is
    // the target of the link button, play.url is what the exit button opens as the program ends.
    std::ofstream(Dir / "wdata" / "site.url") << "[InternetShortcut]\nURL=https://tumblewick.example/\n";
    std::ofstream(Dir / "play.url") << "[InternetShortcut]\nURL=https://tumblewick.example/play\n";
  }

  void WriteConfig(const std::string& text) {
    // Replaces the whole previous config. The temporary stream closes at the end of the statement,
    // so the text is on disk before a following Load, and binary mode keeps CR LF and NUL bytes
    // unchanged.
    std::ofstream(Dir / "wdata" / "config.ini", std::ios::binary) << text;
  }

  // A fresh screen loaded from the file as it stands, as leaving the game makes one.
  TShareScreen& Loaded() {
    // The old screen is destroyed here, so a reference returned by an earlier call dangles after
    // the next one. The new screen stays in the global, where the game's own code finds it.
    delete ShareScreen;
    ShareScreen = new TShareScreen();
    ShareScreen->Load();
    return *ShareScreen;
  }

  void EnterPromo(const std::string& config) {
    // The order matters: the file must exist before Loaded reads it, and the screen must be loaded
    // before the state changes to gsPromo and frames start to use it.
    WriteConfig(config);
    StartAtMenu();
    Loaded();
    SetGameState(gsPromo);
  }

  static std::vector<std::string> Prints() { return EnginePrintedTexts(); }
};

// The accepted rows show what the reader tolerates: blanks before a name, words after the last
// number of a rectangle, and CR LF line ends. The other rows each spoil one spot of a good config.
// The one that ends early keeps 120 characters, which stop after the first number of the exit
// button's third rectangle.
TEST_F(ShareScreenTest, ReadsTheFileAsWrittenAndDisablesTheScreenOnAnyFault) {
  StartAtMenu();
  struct Case {
    const char* what;
    std::string config;
    bool enabled;
  } cases[] = {
      {"two buttons", kTwoButtons, true},
      {"exit button only, text after the numbers", kExitOnly, true},
      {"lines ending in CR LF", WithCrLf(kTwoButtons), true},
      {"no buttons", Replace(kExitOnly, "1\n", "0\n"), false},
      {"a negative count", Replace(kExitOnly, "1\n", "-1\n"), false},
      {"two blanks between numbers", Replace(kTwoButtons, "100 100 200 50", "100  100 200 50"), false},
      {"a rectangle of three numbers", Replace(kTwoButtons, "100 100 200 50", "100 100 200"), false},
      {"an empty number line", Replace(kTwoButtons, "400 300\n", "   \n"), false},
      {"a word for a number", Replace(kTwoButtons, "5\n", "five\n"), false},
      {"a number too large", Replace(kTwoButtons, "5\n", "99999999999\n"), false},
      {"a missing picture", Replace(kTwoButtons, "data\\gameover.png", "data\\nothing.png"), false},
      {"a missing target", Replace(kTwoButtons, "wdata\\site.url", "wdata\\gone.url"), false},
      {"an empty background name", Replace(kTwoButtons, "data\\Sun.png\n9", "\n9"), false},
      {"the file ends early", std::string(kTwoButtons).substr(0, 120), false},
      {"TRUE without its size", Replace(kTwoButtons, "FALSE\n", "TRUE\n"), false},
      {"a count larger than the buttons given", Replace(kTwoButtons, "2\n", "2000000000\n"), false},
  };
  // A failed row does not stop the loop, and each row gets a new screen, so no result carries over
  // to the next.
  for (const Case& c : cases) {
    WriteConfig(c.config);
    EXPECT_EQ(Loaded().FEnabled, c.enabled) << c.what;
  }
  std::filesystem::remove(Dir / "wdata" / "config.ini");
  EXPECT_FALSE(Loaded().FEnabled) << "no file";
}

// Names in the file may only lead to files inside the game folder; anything else makes the file
// malformed, and the file it names is never read.
TEST_F(ShareScreenTest, NamesLeadingOutOfTheGameFolderDisableTheScreen) {
  StartAtMenu();
  TempFolder outside;
  const std::string outsidePicture = (outside.Path() / "away.png").string();
  // A real picture is copied outside, so a refusal comes from where the file lies and not from its
  // being absent or unreadable.
  std::filesystem::copy_file(Dir / "data/Sun.png", outsidePicture);
  // This link has a harmless name inside the game folder but resolves to the outside copy;
  // checking the text of the name alone would let it through.
  std::filesystem::create_symlink(outsidePicture, Dir / "data" / "away.png");
  std::filesystem::create_directories(Dir / "wdata" / "sub");
  // The relative target is resolved from wdata/sub, so it leads to wdata/site.url. Its ".." stands
  // in the link and not in the config, and the file stays inside the folder, so this name must be
  // accepted.
  std::filesystem::create_symlink("../site.url", Dir / "wdata" / "sub" / "inside.url");
  // The trailing 9 begins the rectangle line "90 90 220 60" and ties the match to the background
  // line; replacements must put "\n9" back. The rows with a NUL byte give their length, 16,
  // because a string built from a plain literal would stop at the NUL and lose the part being
  // tested.
  const std::string background = "data\\Sun.png\n9";
  struct Case {
    const char* what;
    std::string config;
    bool enabled;
    bool badBackground = false;  // the first file named: nothing at all is read
  } cases[] = {
      {"an absolute background", Replace(kTwoButtons, background, outsidePicture + "\n9"), false, true},
      {"/etc/passwd as background", Replace(kTwoButtons, background, "/etc/passwd\n9"), false, true},
      {"a background up two folders", Replace(kTwoButtons, background, "..\\..\\x.png\n9"), false, true},
      {"up and back into the folder", Replace(kTwoButtons, background, "data\\..\\data\\Sun.png\n9"), false,
       true},
      {"a link leading out of the folder", Replace(kTwoButtons, background, "data\\away.png\n9"), false,
       true},
      {"a drive letter", Replace(kTwoButtons, "data\\gameover.png", "C:\\game\\data\\gameover.png"), false},
      {"a drive-relative name", Replace(kTwoButtons, "data\\gameover.png", "C:data\\gameover.png"), false},
      {"a backslash-rooted picture", Replace(kTwoButtons, "data\\gameover.png", "\\data\\gameover.png"),
       false},
      {"an absolute target", Replace(kTwoButtons, "wdata\\site.url", (Dir / "wdata/site.url").string()),
       false},
      {"a target up two folders", Replace(kTwoButtons, "wdata\\site.url", "..\\..\\site.url"), false},
      // The system would read the name only up to the NUL byte: "data\Sun.png", a good picture.
      {"a background cut by a NUL byte",
       Replace(kTwoButtons, background, std::string("data\\Sun.png\0x\n9", 16)), false, true},
      {"a target cut by a NUL byte",
       Replace(kTwoButtons, "wdata\\site.url", std::string("wdata\\site.url\0x", 16)), false},
      {"a link that stays inside", Replace(kTwoButtons, "wdata\\site.url", "wdata\\sub\\inside.url"), true},
      {"a web address", Replace(kTwoButtons, "wdata\\site.url", "https://tumblewick.example/more"), true},
      {"a plain web address", Replace(kTwoButtons, "wdata\\site.url", "HTTP://tumblewick.example"), true},
      {"a mail address", Replace(kTwoButtons, "wdata\\site.url", "mailto:team@tumblewick.example"), true},
      {"a file address", Replace(kTwoButtons, "wdata\\site.url", "file:///etc/passwd"), false},
      {"another scheme", Replace(kTwoButtons, "wdata\\site.url", "ftp://tumblewick.example"), false},
      {"an address with a blank", Replace(kTwoButtons, "wdata\\site.url", "https://a b"), false},
  };
  for (const Case& c : cases) {
    WriteConfig(c.config);
    // Taken just before the load, so an equal count afterwards shows that the refused background
    // was not read. Rows with a later fault are left out of this check, since their good
    // background comes first in the file.
    const int64_t readBefore = EngineFilesRead();
    EXPECT_EQ(Loaded().FEnabled, c.enabled) << c.what;
    if (c.badBackground) {
      EXPECT_EQ(EngineFilesRead(), readBefore) << c.what << ": the file was read";
    }
  }
}

// Every number is range-checked: rectangles on the 800 x 600 screen, the countdown's place on it,
// colours 0..255, at most an hour of countdown, at most 64 buttons.
TEST_F(ShareScreenTest, NumbersOutOfRangeDisableTheScreen) {
  StartAtMenu();
  // The exit button's normal and waiting rectangles are the same text, so a row has to match both
  // lines together to change just one of them.
  const std::string exitNormal = "350 500 100 50\n350 500 100 50\ndata";
  // The edge rows sit one pixel past the limit: 601 + 200 = 801 is beyond 800, and 541 + 60 = 601
  // is beyond 600. The rows with the largest and smallest int catch a check that adds first:
  // 2147483647 + 200 does not fit in 32 bits and could wrap to a negative right edge that looks
  // acceptable.
  struct Case {
    const char* what;
    std::string config;
    bool enabled;
  } cases[] = {
      {"a rectangle filling the screen", Replace(kTwoButtons, "100 100 200 50", "0 0 800 600"), true},
      {"left at the largest int", Replace(kTwoButtons, "100 100 200 50", "2147483647 100 200 50"), false},
      {"top at the smallest int", Replace(kTwoButtons, "90 90 220 60", "90 -2147483648 220 60"), false},
      {"height at the largest int",
       Replace(kTwoButtons, exitNormal, "350 500 100 2147483647\n350 500 100 50\ndata"), false},
      {"a negative width", Replace(kTwoButtons, "100 100 200 50", "100 100 -200 50"), false},
      {"one pixel past the right edge", Replace(kTwoButtons, "100 100 200 50", "601 100 200 50"), false},
      {"one pixel past the bottom", Replace(kTwoButtons, "345 495 110 60", "345 541 110 60"), false},
      {"a waiting rectangle off the screen",
       Replace(kTwoButtons, exitNormal, "350 500 100 50\n350 500 100 -1\ndata"), false},
      {"the countdown left of the screen", Replace(kTwoButtons, "400 300\n", "-1 300\n"), false},
      {"the countdown below the screen", Replace(kTwoButtons, "400 300\n", "400 601\n"), false},
      {"a negative countdown", Replace(kTwoButtons, "\n5\n", "\n-5\n"), false},
      {"an hour of countdown", Replace(kTwoButtons, "\n5\n", "\n3600\n"), true},
      {"longer than an hour", Replace(kTwoButtons, "\n5\n", "\n3601\n"), false},
      {"a colour of 256", Replace(kTwoButtons, "255 128 0", "256 128 0"), false},
      {"a negative colour", Replace(kTwoButtons, "255 128 0", "255 128 -1"), false},
      {"a countdown size of the screen", Replace(kExitOnly, "TRUE\n33\n", "TRUE\n600\n"), true},
      {"a countdown size larger than the screen", Replace(kExitOnly, "TRUE\n33\n", "TRUE\n2147483647\n"),
       false},
      {"65 buttons", Replace(kExitOnly, "1\n", "65\n"), false},
  };
  for (const Case& c : cases) {
    WriteConfig(c.config);
    EXPECT_EQ(Loaded().FEnabled, c.enabled) << c.what;
  }
}

// A picture file that declares its size and nothing more: the screen's budget reads headers only,
// and no picture is drawn here.
void WritePictureHeader(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  // The length is given because the literal contains zero bytes, at which a plain conversion would
  // stop.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG stores the sides with the high byte first: 1024 is 0x400 and gives the bytes 0, 0, 4, 0.
  for (uint32_t side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(side >> shift & 0xFF);
  // Two sides of 4 bytes and these 5 make the 13 bytes that the header's length field announces.
  // No checksum or pixels follow, so a decoder could not use the file.
  bytes += std::string("\x08\x06\0\0\0", 5);
  std::ofstream(path, std::ios::binary) << bytes;
}

// A screen of Count buttons (the last the exit button), each showing its own three pictures
// "wdata\bN_normal.png" and the like, over the background "wdata\back.png".
std::string ButtonsWithPictures(int count) {
  // Lines must come in the order the screen reads them. An ordinary button has two rectangles, two
  // pictures and a target; the exit button has three rectangles, three pictures and no target.
  std::string text = std::to_string(count) + "\nwdata\\back.png\n";
  for (int i = 1; i <= count; ++i) {
    const std::string b = "wdata\\b" + std::to_string(i) + "_";
    text += "10 10 20 20\n10 10 20 20\n";
    if (i == count) text += "10 10 20 20\n";
    text += b + "normal.png\n" + b + "hover.png\n";
    text += i == count ? b + "wait.png\n" : std::string("wdata\\site.url\n");
  }
  return text + "400 300\n5\n255 255 255\nFALSE\n";
}

// The pictures of a screen together may decode to 64 MiB at most (4 bytes a pixel); a picture named
// several times counts once, since it is decoded once. More disables the screen, before anything is
// decoded.
TEST_F(ShareScreenTest, ThePicturesOfAScreenHaveABudgetTogether) {
  StartAtMenu();
  const std::filesystem::path wdata = Dir / "wdata";
  // Writes a waiting picture for every button although only the last button's is named in the
  // config. The others do not count, because the budget covers the pictures a config names.
  auto pictures = [&](int count, uint32_t side, uint32_t backWidth, uint32_t backHeight) {
    WritePictureHeader(wdata / "back.png", backWidth, backHeight);
    for (int i = 1; i <= count; ++i)
      for (const char* kind : {"normal", "hover", "wait"})
        WritePictureHeader(wdata / ("b" + std::to_string(i) + "_" + kind + ".png"), side, side);
  };
  // 64 MiB at 4 bytes a pixel is 16777216 pixels. A background of 4096 x 4096 uses all of it, so
  // even 16 x 16 pictures go over. 4096 x 2816 is 11534336 pixels, and the five pictures of two
  // buttons (2 + 3) add 5 x 1048576 = 5242880, which meets the limit exactly; one more row of 4096
  // pixels breaks it.
  const struct {
    const char* what;
    int buttons;
    uint32_t side, backWidth, backHeight;
    bool enabled;
  } cases[] = {
      {"64 buttons of 1024 x 1024 pictures", 64, 1024, 800, 600, false},
      {"64 buttons of 128 x 128 pictures", 64, 128, 800, 600, true},
      {"a background of 4096 x 4096 and one more picture", 1, 16, 4096, 4096, false},
      {"a background of 4096 x 2816 and five pictures up to the budget", 2, 1024, 4096, 2816, true},
      {"the same and a row of pixels more", 2, 1024, 4096, 2817, false},
  };
  for (const auto& c : cases) {
    pictures(c.buttons, c.side, c.backWidth, c.backHeight);
    WriteConfig(ButtonsWithPictures(c.buttons));
    TShareScreen& screen = Loaded();
    EXPECT_EQ(screen.FEnabled, c.enabled) << c.what;
    // A refused screen must also hold no buttons, not even those read before the fault was found.
    EXPECT_EQ(screen.FButtons.size(), c.enabled ? size_t(c.buttons) : 0u) << c.what;
  }
  // One large picture shown by every button and as the background is decoded once.
  WritePictureHeader(wdata / "big.png", 4096, 4095);
  // 4096 x 4095 pixels take 67092480 bytes, 16384 below the limit, so counting the picture even
  // twice would disable the screen. The eight names are the background, two for each ordinary
  // button and three for the exit button.
  std::string shared = ButtonsWithPictures(3);
  for (std::string from : {"back.png", "b1_normal.png", "b1_hover.png", "b2_normal.png", "b2_hover.png",
                           "b3_normal.png", "b3_hover.png", "b3_wait.png"})
    shared = Replace(shared, from, "big.png");
  WriteConfig(shared);
  EXPECT_TRUE(Loaded().FEnabled) << "one picture named eight times";
}

// The file itself: a folder or a FIFO in its place, or a file over its size limit, is no file.
TEST_F(ShareScreenTest, AConfigThatIsNoRegularFileOrTooLargeDisablesTheScreen) {
  StartAtMenu();
  const std::filesystem::path config = Dir / "wdata" / "config.ini";
  std::filesystem::create_directory(config);
  EXPECT_FALSE(Loaded().FEnabled) << "a folder";
  std::filesystem::remove(config);
  // Opening a FIFO for reading normally waits for a writer, and there is none here. A loader that
  // opened it that way without checking the file type would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);
  EXPECT_FALSE(Loaded().FEnabled) << "a FIFO";
  // The FIFO has to go before WriteConfig, whose open for writing would wait for a reader.
  std::filesystem::remove(config);
  // The padding alone is as long as the limit, so the good text in front of it takes the file
  // over.
  WriteConfig(std::string(kTwoButtons) + std::string(kMaxConfigFileBytes, ' '));
  EXPECT_FALSE(Loaded().FEnabled) << "over the size limit";
  // The plain config loads again, which shows that the refusals above came from what stood in its
  // place and not from something they left behind.
  WriteConfig(kTwoButtons);
  EXPECT_TRUE(Loaded().FEnabled);
}

TEST_F(ShareScreenTest, AButtonOpensAWebAddressDirectly) {
  EnterPromo(Replace(kTwoButtons, "wdata\\site.url", "https://tumblewick.example/more"));
  ASSERT_TRUE(ShareScreen->FEnabled);
  const size_t before = ShellOpenLog().size();
  // Mouse positions count from the middle of the screen in units of 25 pixels, with y upwards: x =
  // 400 - 8 * 25 = 200 and y = 300 - 7 * 25 = 125, inside the link button's rectangle at (100,
  // 100) of 200 x 50.
  ClickAt(-8, 7);
  const auto opened = ShellOpenLog();
  ASSERT_EQ(opened.size(), before + 1);
  EXPECT_EQ(opened.back(), "https://tumblewick.example/more");
}

TEST_F(ShareScreenTest, ButtonsAndTheCountdownSize) {
  StartAtMenu();
  WriteConfig(kTwoButtons);
  TShareScreen& two = Loaded();
  ASSERT_EQ(two.FButtons.size(), 2u);
  EXPECT_FALSE(two.FButtons[0]->IsExit());
  EXPECT_TRUE(two.FButtons[0]->FActive);
  // An ordinary button has no waiting picture in the file; its normal picture's name stands in for
  // it.
  EXPECT_EQ(two.FButtons[0]->FWaitFile, "data\\cursor.png");
  EXPECT_TRUE(two.FButtons[1]->IsExit());
  EXPECT_FALSE(two.FButtons[1]->FActive);
  EXPECT_EQ(two.FButtons[1]->FNormalRect.Height, 50);
  EXPECT_EQ(two.FButtons[1]->FNormalRect.Width, 100);
  EXPECT_FALSE(two.FCustomSize);
  // The config ends in FALSE and gives no size, so the default of 20 applies.
  EXPECT_EQ(two.FCountdownSize, 20);
  // Red is the lowest byte: 255 128 0 becomes 0xFF + (0x80 << 8) + (0 << 16).
  EXPECT_EQ(two.FCountdownColor, 0x0080FF);

  WriteConfig(kExitOnly);
  // Loading again deletes the screen that two refers to, so two must not be used from here on.
  TShareScreen& one = Loaded();
  ASSERT_EQ(one.FButtons.size(), 1u);
  EXPECT_TRUE(one.FButtons[0]->IsExit());
  EXPECT_TRUE(one.FCustomSize);
  EXPECT_EQ(one.FCountdownSize, 33);
}

TEST_F(ShareScreenTest, TheCountdownShowsFiveDownToOneAndThenFreesTheExit) {
  EnterPromo(kTwoButtons);
  std::vector<std::string> shown;
  int frames = 0;
  // The bound of 1000 only keeps a countdown that does not end from looping for ever; the loop
  // normally leaves at the first frame that prints nothing.
  for (; frames < 1000; ++frames) {
    Frame();
    auto prints = Prints();
    ASSERT_LE(prints.size(), 1u);
    if (prints.empty()) break;
    // A number stays up for many frames, so only changes are recorded.
    if (shown.empty() || shown.back() != prints[0]) shown.push_back(prints[0]);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // After 384 frames 5 - 4.992 = 0.008 is left and still shows as 1, so the number is rounded up;
  // the next frame falls below 0 and prints nothing. The counter is raised after a frame that
  // printed, so it stands at 384 on leaving.
  EXPECT_EQ(frames, 384);  // frames while 5 - 0.013 n stays above 0
  EXPECT_TRUE(ShareScreen->FButtons[1]->FActive);
}

TEST_F(ShareScreenTest, TheExitButtonEndsTheProgramOnlyAfterTheCountdown) {
  EnterPromo(kTwoButtons);
  ClickAt(0, -9);  // the exit button's middle
  EXPECT_FALSE(Host->Exited());
  EXPECT_TRUE(Shown(ShareScreen->FButtons[1]->FWaitSprite));
  // 400 frames are more than the 385 that the countdown of 5 needs to run out.
  for (int i = 0; i < 400; ++i) Frame();
  // Moves the mouse without clicking, so the hover picture is checked before the click that ends
  // the program.
  Frame({MouseTo(0, -9)});
  EXPECT_TRUE(Shown(ShareScreen->FButtons[1]->FHoverSprite));
  EXPECT_FALSE(Shown(ShareScreen->FButtons[1]->FNormalSprite));
  ClickAt(0, -9);
  EXPECT_TRUE(Host->Exited());
  auto opened = ShellOpenLog();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://tumblewick.example/play");
}

TEST_F(ShareScreenTest, AnOrdinaryButtonOpensItsTargetAndTheScreenStays) {
  EnterPromo(kTwoButtons);
  // The log may already hold entries, so the test compares its growth and not its absolute size.
  size_t before = ShellOpenLog().size();
  ClickAt(-8, 7);  // pixel (200, 125), inside the link button's rectangle
  EXPECT_FALSE(Host->Exited());
  auto opened = ShellOpenLog();
  ASSERT_EQ(opened.size(), before + 1);
  // What is opened is the address inside site.url, not the name of the shortcut file.
  EXPECT_EQ(opened.back(), "https://tumblewick.example/");
  EXPECT_EQ(GameState, gsPromo);
}

TEST_F(ShareScreenTest, WithoutTheFileLeavingEndsAtOnce) {
  // No config is written here, so the screen made on leaving is disabled. The state still changes
  // to gsPromo, but the program ends without waiting for a click.
  StartAtMenu();
  OpenExitMenu();
  ExitMenu->FSelected = 1;
  Press(keyEnter);
  EXPECT_EQ(GameState, gsPromo);
  EXPECT_TRUE(Host->Exited());
}

TEST_F(ShareScreenTest, ACountdownOfZeroShowsNoNumberAndTheExitWorksAtOnce) {
  EnterPromo(kExitOnly);
  // One frame is enough: with a countdown of 0 the exit button is active and no number is printed,
  // where kTwoButtons would keep it waiting for 384 frames.
  Frame();
  EXPECT_TRUE(Prints().empty());
  EXPECT_TRUE(ShareScreen->FButtons[0]->FActive);
  ClickAt(0, -9);
  EXPECT_TRUE(Host->Exited());
}

}  // namespace
