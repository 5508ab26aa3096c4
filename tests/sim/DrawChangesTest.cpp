// Drawing only what changed gives the same pictures as drawing every frame whole. The game runs
// through the intro, the menus and play (a script, then the soak bot on two seeds); after every
// frame one renderer draws only the changes into the canvas it keeps, another draws the frame whole
// into its own, and the two must match pixel for pixel. The canvases have the layout of the
// window's surface under X (32 bits a pixel, the top byte unused, so it is not compared).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "Bot.h"
#include "InProcessGame.h"
#include "InputScript.h"
#include "engine/Draw.h"

namespace {

class DrawChangesTest : public InProcessGame {
 protected:
  void SetUp() override {
    changes_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    whole_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(changes_ && whole_);
  }
  void TearDown() override {
    changesRenderer_.reset();
    wholeRenderer_.reset();
    SDL_FreeSurface(changes_);
    SDL_FreeSurface(whole_);
    InProcessGame::TearDown();
  }

  // Renderers made once the game runs, kept for the whole run as the window keeps its own.
  void Renderers() {
    changesRenderer_ = std::make_unique<SceneRenderer>(changes_);
    wholeRenderer_ = std::make_unique<SceneRenderer>(whole_);
  }

  // Draws the frame both ways; empty when the pictures match, else where they first differ.
  std::string Compare(int64_t frame) {
    const std::vector<SDL_Rect>& changed = changesRenderer_->DrawChanges();
    wholeRenderer_->Draw();
    if (!changed.empty() && (changed.size() > 1 || changed[0].w < kScreenW || changed[0].h < kScreenH)) {
      ++partial_;
    }
    ++frames_;
    for (int y = 0; y < kScreenH; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(changes_->pixels) +
                                                        y * changes_->pitch);
      const auto* b =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(whole_->pixels) + y * whole_->pitch);
      for (int x = 0; x < kScreenW; ++x) {
        if (((a[x] ^ b[x]) & 0x00FFFFFFu) != 0) {
          std::ostringstream where;
          where << "frame " << frame << ": pixel (" << x << ", " << y << ") is " << std::hex
                << (a[x] & 0xFFFFFF) << " drawn by changes, " << (b[x] & 0xFFFFFF) << " drawn whole";
          return where.str();
        }
      }
    }
    return "";
  }

  SDL_Surface* changes_ = nullptr;
  SDL_Surface* whole_ = nullptr;
  std::unique_ptr<SceneRenderer> changesRenderer_, wholeRenderer_;
  int64_t frames_ = 0, partial_ = 0;  // frames drawn; drawn in part
};

// The intro, the main menu with its moves, the options, the help, then a game: walking both ways,
// shots, jumps, the lives lost, the game over and back to the menu.
constexpr const char* kScript = R"(
240 key 208
260 key 208
280 key 200
300 key 200
330 key 208
340 key 28
400 key 208
420 key 205
440 key 203
470 key 1
520 key 208
530 key 208
540 key 28
600 key 1
650 key 200
660 key 200
670 key 200
710 key 28
1100 down 205
1160 up 205
1170 key 29
1190 key 200
1260 down 203
1330 up 203
1340 key 29
1345 key 29
1400 key 200
1402 down 205
1450 up 205
1500 key 1
1560 key 1
1620 down 203
1700 up 203
)";

TEST_F(DrawChangesTest, ScriptedMenusAndPlayMatchWholeFrames) {
  InputScript script;
  std::istringstream in(kScript);
  std::string error;
  ASSERT_TRUE(script.Parse(in, error)) << error;
  NewFolder("draw-changes", 3);
  Start();
  Renderers();
  for (int64_t frame = 1; frame <= 1800 && !Host->Exited(); ++frame) {
    Frame(script.EventsFor(frame));
    ASSERT_EQ(Compare(frame), "");
  }
  EXPECT_EQ(frames_, 1800);
  // Most frames draw only a part: the comparison saw real changes drawn in part.
  EXPECT_GT(partial_, frames_ / 3);
}

TEST_F(DrawChangesTest, SoakBotMenusAndPlayMatchWholeFrames) {
  for (uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    NewFolder("draw-changes-bot", seed);
    Start();
    Renderers();
    TBot bot(seed);
    for (int64_t frame = 1; frame <= 3000; ++frame) {
      Frame(bot.EventsFor(frame));
      // The bot's boss key in full screen restarts the program: a new window, drawn whole.
      if (Host->Exited()) {
        Start();
        Renderers();
      }
      ASSERT_EQ(bot.CheckInvariants(), "") << "frame " << frame;
      ASSERT_EQ(Compare(frame), "");
    }
  }
  EXPECT_GT(partial_, frames_ / 3);
}

}  // namespace
