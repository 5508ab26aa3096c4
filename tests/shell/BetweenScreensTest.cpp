// The moments between two screens: leaving a game for the menus takes everything of the game
// along, the pointer stays drawn over every screen it is shown on, a pause always shows its picture,
// a new game starts on a clean screen and a link item without its file does nothing.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "engine/EngineDebug.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "menus/RecordInputMenu.h"
#include "platform/Platform.h"
#include "shell/Dispatch.h"

namespace {

ScriptedEvent Window(WindowEvent event) {
  return {ScriptedEvent::Window, 0, 0, 0, event};
}

class BetweenScreensTest : public ShellTest {
 protected:
  // Plays from the menu into the ship's descent: the view is raised and the exhaust is puffing.
  void PlayIntoTheDescent() {
    StartAtMenu();
    Frames(9);
    Press(keyEnter);
    ASSERT_EQ(GameState, gsPlaying);
    Frames(88);
    ASSERT_GT(CameraInEngine().y, 0.5f);
    ASSERT_GT(ShownParticles(), 0);
  }

  // Everything of the game is gone: no print, no particle, no game sprite, the view at rest.
  void ExpectMenuSceneAlone(const char* how) {
    SCOPED_TRACE(how);
    EXPECT_TRUE(EnginePrintedTexts().empty());
    EXPECT_EQ(ShownParticles(), 0);
    EXPECT_EQ(CameraInEngine().x, 0);
    EXPECT_EQ(CameraInEngine().y, 0);
    EXPECT_EQ(CameraInEngine().z, -10);
    for (const TCloud& cloud : Game->FClouds) EXPECT_FALSE(Shown(cloud.Sprite));
    EXPECT_FALSE(Shown(Game->FPanelSprite));
    EXPECT_FALSE(Shown(Game->FUfoSprite));
    EXPECT_TRUE(Shown(BackgroundSprite));
    EXPECT_TRUE(Shown(SunSprite));
  }

  SDL_Surface* Shoot(const char* name) {
    const std::string file = FilePath(name);
    if (!Host->Screenshot(file)) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return picture;
  }

  // Pixels that change when the pointer is hidden, in the 40 x 40 pixels below and right of its tip
  // at world (x, y).
  int PointerPixels(float x, float y) {
    SDL_Surface* with = Shoot("with.png");
    iSpriteHide(CursorSprite);
    SDL_Surface* without = Shoot("without.png");
    iSpriteShow(CursorSprite);
    int changed = 0;
    if (with && without) {
      const int left = int(400 + 25 * x) - 20, top = int(300 - 25 * y) - 20;
      for (int row = std::max(top, 0); row < std::min(top + 40, 600); ++row)
        for (int col = std::max(left, 0); col < std::min(left + 40, 800); ++col) {
          auto pixel = [&](SDL_Surface* s) {
            return reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + row * s->pitch)[col];
          };
          changed += pixel(with) != pixel(without);
        }
    }
    if (with) SDL_FreeSurface(with);
    if (without) SDL_FreeSurface(without);
    return changed;
  }
};

// Yes to "Выйти в меню?" during the descent: the question, its answers, the level and the score go,
// and the menu is seen from the resting camera without the ship's exhaust.
TEST_F(BetweenScreensTest, QuittingToTheMenuLeavesNothingOfTheGame) {
  PlayIntoTheDescent();
  Press(keyEscape);
  ASSERT_EQ(GameState, gsQuitQuestion);
  ExitMenu->FSelected = 1;
  Press(keyEnter);
  ASSERT_EQ(GameState, gsMainMenu);
  Frames(30);
  ExpectMenuSceneAlone("quit to the menu");
}

// A qualifying game: after "OK" in the name entry the send question shows over the menu scene, which
// no cloud, sprite or particle of the level covers; "НЕТ" then leads to the table, still clean.
TEST_F(BetweenScreensTest, TheSendQuestionAndTheTableShowTheMenuSceneAlone) {
  PlayIntoTheDescent();
  ASSERT_FALSE(Game->FClouds.empty());
  Game->SetScore(5000);
  CheckNewRecord();
  ASSERT_EQ(GameState, gsNameEntryName);
  StoreNewRecord();
  ASSERT_EQ(GameState, gsSendQuestion);
  iPrintsHide();
  ExpectMenuSceneAlone("send question");
  Frame();
  ShowRecordsAfterSend();
  ASSERT_EQ(GameState, gsRecords);
  iPrintsHide();
  ExpectMenuSceneAlone("high scores after the send question");
}

TEST_F(BetweenScreensTest, CancellingTheNameEntryLeavesNothingOfTheGame) {
  PlayIntoTheDescent();
  Game->SetScore(5000);
  CheckNewRecord();
  Press(keyEscape);
  ASSERT_EQ(GameState, gsMainMenu);
  Frame();
  ExpectMenuSceneAlone("name entry cancelled");
}

// Once a game has made its dialog panels anew they are newer sprites than the pointer; the pointer
// must still be drawn over the question, the name entry and the closing screen.
TEST_F(BetweenScreensTest, ThePointerIsDrawnInFrontOfEveryScreen) {
  PlayIntoTheDescent();
  Press(keyEscape);
  ASSERT_EQ(GameState, gsQuitQuestion);
  Frame({MouseTo(-1.5f, -2.5f)});
  ASSERT_TRUE(Shown(CursorSprite));
  EXPECT_GT(PointerPixels(-1.5f, -2.5f), 40) << "quit question";

  Game->SetScore(5000);
  CheckNewRecord();
  Frame({MouseTo(0.5f, 0)});
  EXPECT_GT(PointerPixels(0.5f, 0), 40) << "name entry";

  StoreNewRecord();
  Frame({MouseTo(2.5f, -2.5f)});
  EXPECT_GT(PointerPixels(2.5f, -2.5f), 40) << "send question";
}

TEST_F(BetweenScreensTest, ThePointerShowsOnTheClosingScreen) {
  // A copy: the closing screen reads no picture through a link that leads out of the game folder.
  std::filesystem::copy(std::filesystem::path(TW_GAME_DIR) / "wdata", Dir / "wdata",
                        std::filesystem::copy_options::recursive);
  StartAtMenu();
  Press(keyEscape);
  Press(keyEnter);
  ASSERT_EQ(GameState, gsPromo);
  Frame({MouseTo(0, -4.5f)});
  ASSERT_FALSE(Host->Exited());
  EXPECT_TRUE(Shown(CursorSprite));
  EXPECT_GT(PointerPixels(0, -4.5f), 40);
}

// However the game gets paused, the pause picture shows while the state is paused.
TEST_F(BetweenScreensTest, EveryPauseShowsThePausePicture) {
  struct Case {
    const char* how;
    std::vector<ScriptedEvent> input;
  } cases[] = {
      {"minimised", {Window(WindowEvent::Minimise)}},
      {"deactivated", {Window(WindowEvent::Deactivate)}},
      {"boss key in a window", {KeyDown(88)}},
      {"pause key", {KeyDown(keyPause)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    StartAtMenu();
    Settings.Windowed = 1;
    Press(keyEnter);
    Frames(250);
    ASSERT_EQ(GameState, gsPlaying);
    ASSERT_FALSE(Shown(Game->FPauseSprite));
    Frame(c.input);
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(Shown(Game->FPauseSprite));
    Frame({Window(WindowEvent::Restore)});
    EXPECT_TRUE(Shown(Game->FPauseSprite));
    Host->Close();
    Host.reset();
  }
}

// The intro's spiral goes when the menu appears: no haze over the menu, nor over a game started at
// once.
TEST_F(BetweenScreensTest, TheIntroSpiralIsGoneOnceTheMenuAppears) {
  StartAtMenu();
  EXPECT_EQ(ShownParticles(ClotParticles), 0);
  Press(keyEnter);
  ASSERT_EQ(GameState, gsPlaying);
  EXPECT_EQ(ShownParticles(ClotParticles), 0);
}

// Without its link file a link item does nothing at all: no opening, no minimising, no restart.
TEST_F(BetweenScreensTest, ALinkItemWithoutItsFileDoesNothing) {
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "window" : "full screen");
    StartAtMenu();
    Settings.Windowed = windowed;
    const size_t opened = ShellOpenLog().size();
    for (uint8_t item : {5, 7, 8}) {
      RunMainMenuItem(item);
      Frame();
    }
    EXPECT_EQ(ShellOpenLog().size(), opened);
    EXPECT_EQ(PlatformWindowState(), WindowState::Normal);
    EXPECT_FALSE(Host->Exited());
    EXPECT_FALSE(std::filesystem::exists(FilePath("data/boss.dat")));
    EXPECT_EQ(GameState, gsMainMenu);
    Host->Close();
    Host.reset();
  }
}

}  // namespace
