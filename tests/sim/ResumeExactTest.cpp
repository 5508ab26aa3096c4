// A restart resumes exactly what was on screen. The soak bot plays until a moment of the kind the
// case names; there the maximise command restarts the game, and the new start's first frame is
// compared with what the player saw:
// - in play, with the frame an uninterrupted run of the same game shows at that point: every sprite
//   with the same picture (so the same animation frame and facing), size, turn, colour and layer, at
//   the same place;
// - in the still states (paused, questions, notices, name entry), with the last frame before the
//   restart, pixel for pixel, the pointer left out.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Bot.h"
#include "InProcessGame.h"
#include "SpriteSnapshot.h"
#include "core/Globals.h"
#include "game/Game.h"

namespace {

namespace fs = std::filesystem;

struct TMoment {
  const char* Name;
  uint32_t Seed;
  // True at the frame the restart is to come; the bot plays until then.
  std::function<bool()> Now;
  bool Still;  // a still state: the bot stops and the screen settles before the restart
};

void PrintTo(const TMoment& moment, std::ostream* out) {
  *out << moment.Name;
}

bool Playing() {
  return GameState == gsPlaying && Game->FResourcesCreated && !Game->FIntro && !Game->FIntroRequest &&
         Game->GetLevel() > 0;
}

bool AnyWalker(bool (*what)(const TEnemy&)) {
  for (const auto& walker : Game->FEnemies)
    if (what(*walker)) return true;
  return false;
}

const TMoment kPlayMoments[] = {
    {"walking", 3, [] { return Playing() && Game->FHero.FWalking && Game->FHero.Free(); }, false},
    {"mid-jump", 4, [] { return Playing() && Game->FHero.FRising && Game->FHero.FJumpCounter > 10; }, false},
    {"walker in flight", 5,
     [] { return Playing() && AnyWalker([](const TEnemy& w) { return w.FInFlight && w.FPathIndex > 3; }); },
     false},
    {"walkers frozen", 42, [] { return Playing() && Game->FFreeze > 1; }, false},
    {"raven with its parcel", 7,
     [] { return Playing() && !Game->FRavens.empty() && std::abs(Game->FRavens[0]->FX) < 12; }, false},
};

const TMoment kStillMoments[] = {
    {"paused", 8, [] { return GameState == gsPaused; }, true},
    {"quit question", 9, [] { return GameState == gsQuitQuestion; }, true},
    {"name entry", 10, [] { return GameState == gsNameEntryName; }, true},
    {"send question", 11, [] { return GameState == gsSendQuestion; }, true},
    {"failure notice", 14, [] { return GameState == gsSendFailed; }, true},
};

class ResumeTest : public InProcessGame, public ::testing::WithParamInterface<TMoment> {
 protected:
  void SetUp() override {
    // Scores go to a port where nothing listens: a send fails at once, as the failure notice needs.
    setenv("TUMBLEWICK_SCORE_SERVER", "http://127.0.0.1:9", 1);
  }
  void TearDown() override {
    unsetenv("TUMBLEWICK_SCORE_SERVER");
    InProcessGame::TearDown();
  }

  static constexpr int64_t kMostFrames = 120000;
  // Long enough for every particle of the last moves to die away.
  static constexpr int kSettleFrames = 300;

  // Plays from a fresh folder until the moment; returns its frame, or 0 when it never came. The
  // bot's own restarts (its boss key in full screen) are followed as new starts.
  //
  // A score sent on the way runs on a thread of its own, whose answer comes at no fixed frame: a
  // moment of play must come before any, so that a second run of the same frames plays alike.
  int64_t PlayUntilMoment(const TMoment& moment, int64_t stopAt = 0) {
    NewFolder("resume-exact", moment.Seed);
    Start();
    TBot bot(moment.Seed);
    for (int64_t frame = 1; frame <= kMostFrames; ++frame) {
      if (stopAt != 0 && frame == stopAt) return frame;
      Frame(bot.EventsFor(frame));
      if (Host->Exited()) Start();
      if (!moment.Still && (GameState == gsSendQuestion || GameState == gsSending)) {
        ADD_FAILURE() << "a score was sent before the moment came: the seed needs another moment";
        return 0;
      }
      if (stopAt == 0 && frame > 400 && moment.Now()) return frame;
    }
    return 0;
  }

  // TW_RESUME_SHOTS=DIR keeps the pictures compared there, to look at.
  std::string Shot(const std::string& name) {
    const std::string file = (Dir / (name + ".png")).string();
    EXPECT_TRUE(Host->Screenshot(file));
    if (const char* keep = std::getenv("TW_RESUME_SHOTS")) {
      std::string moment = GetParam().Name;
      for (char& c : moment)
        if (c == ' ') c = '-';
      std::error_code error;
      fs::copy_file(file, fs::path(keep) / (moment + "-" + name + ".png"),
                    fs::copy_options::overwrite_existing, error);
    }
    return file;
  }

  void Restart(bool withSceneRecord = true) {
    Maximise();
    ASSERT_TRUE(Host->Exited()) << "the maximise did not restart";
    if (!withSceneRecord) {
      ASSERT_TRUE(fs::remove(Dir / "data" / "scene.dat"));
    }
    const uint8_t state = GameState;
    Start();
    ASSERT_EQ(RestartRecord.Restarted, 1);
    ASSERT_NE(GameState, gsMainMenu) << "the game was not resumed from state " << int(state);
    Frame({});
  }
};

// Counts the pixels that differ between two screenshots; -1 when one cannot be read.
long DifferentPixels(const std::string& a, const std::string& b) {
  SDL_Surface* x = IMG_Load(a.c_str());
  SDL_Surface* y = IMG_Load(b.c_str());
  long differ = -1;
  if (x && y && x->w == y->w && x->h == y->h) {
    SDL_Surface* cx = SDL_ConvertSurfaceFormat(x, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* cy = SDL_ConvertSurfaceFormat(y, SDL_PIXELFORMAT_ARGB8888, 0);
    differ = 0;
    for (int row = 0; row < cx->h; ++row) {
      const auto* p =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cx->pixels) + row * cx->pitch);
      const auto* q =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cy->pixels) + row * cy->pitch);
      for (int col = 0; col < cx->w; ++col) differ += p[col] != q[col];
    }
    SDL_FreeSurface(cx);
    SDL_FreeSurface(cy);
  }
  if (x) SDL_FreeSurface(x);
  if (y) SDL_FreeSurface(y);
  return differ;
}

using ResumeStillTest = ResumeTest;
using ResumeInPlayTest = ResumeTest;

TEST_P(ResumeStillTest, TheFirstFrameAfterARestartIsTheLastBeforeIt) {
  const TMoment& moment = GetParam();
  const int64_t at = PlayUntilMoment(moment);
  ASSERT_GT(at, 0) << "the bot never came to the moment";
  {
    for (int k = 0; k < kSettleFrames; ++k) Frame({});
    ASSERT_TRUE(moment.Now()) << "the state ended while the screen settled";
    iSpriteHide(CursorSprite);
    const std::string before = Shot("before");
    const auto spritesBefore = ShownSprites(CursorSprite);
    Restart();
    iSpriteHide(CursorSprite);
    const std::string after = Shot("after");
    EXPECT_EQ(CompareSprites(spritesBefore, ShownSprites(CursorSprite), 1e-4f), "");
    EXPECT_EQ(DifferentPixels(before, after), 0) << "frame " << at;
  }
}

TEST_P(ResumeInPlayTest, TheFirstFrameAfterARestartIsTheNextOfAnUninterruptedGame) {
  const TMoment& moment = GetParam();
  const int64_t at = PlayUntilMoment(moment);
  ASSERT_GT(at, 0) << "the bot never came to the moment";
  // The restart comes at the next frame; an uninterrupted run shows that frame for comparison.
  Restart();
  Shot("resumed");
  const auto resumed = ShownSprites(CursorSprite);
  // The uninterrupted run replays the same frames, then one more without the restart. A new process
  // holds no key: the keys the bot held are let go in that frame.
  ASSERT_EQ(PlayUntilMoment(moment, at + 1), at + 1);
  std::vector<ScriptedEvent> release;
  for (int32_t code = 0; code < 256; ++code) release.push_back(ScriptedEvent{ScriptedEvent::KeyUp, code});
  release.push_back(ScriptedEvent{ScriptedEvent::MouseUp});
  Frame(release);
  Shot("uninterrupted");
  EXPECT_EQ(CompareSprites(ShownSprites(CursorSprite), resumed, 1e-4f), "") << "frame " << at;
}

// Without the scene record (lost, damaged or from another save) the game still resumes from the
// five files, and a still screen comes back with what stands around it: not on black, not without
// the level behind a dialog. Only what the five files do not hold may differ (the platforms draw
// new pictures).
TEST_P(ResumeStillTest, WithoutTheSceneRecordTheScreenComesBackAroundItsDialog) {
  const TMoment& moment = GetParam();
  ASSERT_GT(PlayUntilMoment(moment), 0) << "the bot never came to the moment";
  for (int k = 0; k < kSettleFrames; ++k) Frame({});
  iSpriteHide(CursorSprite);
  const std::string before = Shot("before");
  Restart(false);
  iSpriteHide(CursorSprite);
  const std::string after = Shot("after-without-scene");
  const long differ = DifferentPixels(before, after);
  ASSERT_GE(differ, 0);
  EXPECT_LT(differ, 800 * 600 / 4) << "a quarter of the screen or more changed";
}

std::string MomentName(const ::testing::TestParamInfo<TMoment>& info) {
  std::string name;
  for (const char* c = info.param.Name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Moments, ResumeInPlayTest, ::testing::ValuesIn(kPlayMoments), MomentName);
INSTANTIATE_TEST_SUITE_P(Moments, ResumeStillTest, ::testing::ValuesIn(kStillMoments), MomentName);

}  // namespace
