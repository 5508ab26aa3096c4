// The saved game across a restart: the five files byte for byte, a game saved at any moment and
// resumed by the next instance exactly as it stood, damaged saved games and restart records turned
// away without loss.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "game/Extended.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "menus/ExitMenu.h"
#include "menus/RecordInputMenu.h"
#include "shell/Dispatch.h"
#include "shell/MainForm.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

// The five files a saved game is made of. The restart record boss.dat and the scene record
// scene.dat are kept apart from them, so tests that use this list must handle those two by name.
const char* const kSavedFiles[] = {"game.dat", "hero.dat", "platforms.dat", "bonuses.dat", "enemies.dat"};

// Only the window field of a scripted event matters here; the key fields stay zero.
ScriptedEvent Window(WindowEvent event) {
  return {ScriptedEvent::Window, 0, 0, 0, event};
}

// Most tests here go the same way: capture the game, make the shell save and exit, start a second
// instance over the same data folder, and compare a new capture with the first.
class SavedGameTest : public ShellTest {
 protected:
  // A missing file reads as an empty vector, because the iterator of a stream that failed to open
  // is already at its end. A size or content check then fails plainly instead of throwing.
  TBytes ReadBytes(const std::string& name) const {
    std::ifstream in(FilePath("data/" + name), std::ios::binary);
    return TBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Truncation matters when a shorter version replaces a longer one, since a tail left behind
  // would make the length wrong. An empty vector still creates a file, which is not the same as a
  // missing one.
  void WriteBytes(const std::string& name, const TBytes& bytes) const {
    std::ofstream out(FilePath("data/" + name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // fs::exists follows links, so this can't tell a link from a file. The test with links asks for
  // symlink_status instead.
  bool Exists(const std::string& name) const { return fs::exists(FilePath("data/" + name)); }

  // A new game in play, its level built.
  void StartGame() {
    StartAtMenu();
    Press(keyEnter);
    // A fatal assertion in a helper returns from the helper only, and the test that called it runs
    // on.
    ASSERT_EQ(GameState, gsPlaying);
  }

  // The maximise command: the game is saved and the engine told to stop.
  void Maximise() {
    Frame({Window(WindowEvent::Maximise)});
    ASSERT_TRUE(Host->Exited());
  }

  // What a new process does: the old one ends, the new one starts and runs its initialisation.
  void Restart() {
    // The old host must be closed and destroyed before Start makes the next one. Pointers into the
    // old game must not be used afterwards, so tests keep indexes or captured copies across this
    // call.
    Host->Close();
    Host.reset();
    Start();
  }

  // Everything the files hold must come back the same, bit for bit (the hero's landing offset is
  // written but not read back).
  static void ExpectSameGame(const TSavedGame& before, const TSavedGame& after) {
    // Comparing the encoded records rather than the fields checks just what the files can carry. A
    // field with no place in the files can't fail here.
    EXPECT_EQ(EncodeGameRecord(before), EncodeGameRecord(after));
    TBytes heroBefore = EncodeHeroRecord(before.Hero), heroAfter = EncodeHeroRecord(after.Hero);
    // The landing offset is the ten-byte real at 80 to 89 of the hero record. Both copies are
    // blanked there, so the rest can still be compared exactly.
    std::fill(heroBefore.begin() + 80, heroBefore.begin() + 90, 0);
    std::fill(heroAfter.begin() + 80, heroAfter.begin() + 90, 0);
    EXPECT_EQ(heroBefore, heroAfter);
    EXPECT_EQ(EncodePlatforms(before.Platforms), EncodePlatforms(after.Platforms));
    EXPECT_EQ(EncodeBonuses(before.Bonuses), EncodeBonuses(after.Bonuses));
    EXPECT_EQ(EncodeWalkers(before.Walkers), EncodeWalkers(after.Walkers));
    EXPECT_NEAR(after.Hero.X, before.Hero.X, 1e-9);
    EXPECT_NEAR(after.TimeLeft, before.TimeLeft, 1e-9);
  }

  // Maximises now, restarts, and checks that the new instance resumed the same game in the same
  // state; then runs a few frames of it.
  void SaveAndResume(const char* moment) {
    SCOPED_TRACE(moment);
    uint8_t state = GameState;
    // State and game are captured before the save, because Restart replaces the instance they are
    // read from.
    TSavedGame before = CaptureGame();
    Maximise();
    EXPECT_EQ(ReadBytes("game.dat").size(), kGameRecordSize);
    EXPECT_EQ(ReadBytes("hero.dat").size(), kHeroRecordSize);
    // The list files have no header or count: the length alone tells how many records there are.
    // Three platforms would give exactly three times kPlatformRecordSize.
    EXPECT_EQ(ReadBytes("platforms.dat").size(), before.Platforms.size() * kPlatformRecordSize);
    EXPECT_EQ(ReadBytes("bonuses.dat").size(), before.Bonuses.size() * kBonusRecordSize);
    EXPECT_EQ(ReadBytes("enemies.dat").size(), before.Walkers.size() * kWalkerRecordSize);
    // Byte 3 is this run's own "restarted" byte, written as it stands.
    EXPECT_EQ(ReadBytes("boss.dat"), (TBytes{1, state, 0, RestartRecord.Restarted, 0, 0, 0, 0}));
    // Byte 0 of the record just checked is 1 for a maximise, byte 1 is the game state and byte 2
    // the menu scene. In a test that calls this helper twice, byte 3 is 1 the second time, because
    // the first resume left Restarted at 1.
    Restart();
    ASSERT_EQ(GameState, state);
    EXPECT_EQ(MenuScene, 0);
    EXPECT_EQ(RestartRecord.Restarted, 1);
    ExpectSameGame(before, CaptureGame());
    // The record is used up by the start that reads it, so a later ordinary start does not resume
    // the same game again.
    EXPECT_FALSE(Exists("boss.dat"));
    Frames(3);
    EXPECT_FALSE(Host->Exited());
  }

  // Reads the global Game at each call, so it looks at the walkers of the current instance even
  // after a restart.
  static bool AnyWalker(const std::function<bool(const TEnemy&)>& test) {
    for (const auto& walker : Game->FEnemies)
      if (test(*walker)) return true;
    return false;
  }
};

// ---- The files, byte for byte ----------------------------------------------------------------

// Puts the ten bytes of an extended real into a fixture.
void PutReal(TBytes& bytes, size_t at, std::initializer_list<uint8_t> real) {
  // There is no bounds check: the vector must already reach ten bytes past the offset.
  std::copy(real.begin(), real.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Low byte first, so 150 becomes 96 00 00 00 in hexadecimal. Negative numbers are passed as their
// two's complement: -2 is 0xFFFFFFFE.
void PutInt(TBytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// An 80-bit extended real, low byte first: eight bytes of mantissa whose top bit is the whole 1,
// then a 15-bit exponent biased by 16383 with the sign above it. Here the mantissa is 1.0 and the
// exponent 0x3FFF means 2 to the power 0, which gives 1.
constexpr std::initializer_list<uint8_t> kOne = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
constexpr std::initializer_list<uint8_t> kMinusHalf = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0xBF};
constexpr std::initializer_list<uint8_t> kHalf = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F};
// 0xB0 is 1.375 once the top bit counts as 1, and exponent 0x4000 doubles it: 2.75.
constexpr std::initializer_list<uint8_t> kTwoAndThreeQuarters = {0, 0, 0, 0, 0, 0, 0, 0xB0, 0x00, 0x40};
// 0xA0 is 1.25, and 0xC002 is the sign with an exponent of 3: -1.25 times 8 is -10.
constexpr std::initializer_list<uint8_t> kMinusTen = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0xC0};
// 5.45 has no exact binary form. The value starts as a double with 53 mantissa bits, so the lowest
// 11 of the 64 bits are zero and the repeating 66 ends in a rounded 68 00. A value computed in
// full extended precision would have other low bytes.
constexpr std::initializer_list<uint8_t> kFivePointFourFive = {0x00, 0x68, 0x66, 0x66, 0x66,
                                                               0x66, 0x66, 0xAE, 0x01, 0x40};

// Sets the fields by hand to values that are easy to tell apart, saves, and compares each file
// with a record built from offsets. A field that moves, changes width or swaps with its neighbour
// shows up as a byte difference.
TEST_F(SavedGameTest, SaveGameWritesAKnownLevelByteForByte) {
  StartGame();
  TGame& game = *Game;
  // The generated level is emptied first, so each list file holds exactly the one object added
  // below.
  game.ClearLevel();
  game.SetLevel(2);
  game.SetScore(150);
  game.SetLives(3);
  // The row is a global outside the game object, yet it is saved in game.dat at offset 8.
  NewRecordRow = 4;
  // A length byte and then the characters, found again at offsets 16 to 19 of the game record.
  RecordInputMenu->FName = TShortString10{3, {'A', 'B', 'C'}};
  // The middle background gets x 0 and the outer two 100. The x values lie at 28, 36 and 44 with
  // the y values between them, so the four bytes at 36 stay zero in the expected record.
  for (int n = 0; n < 3; ++n) iSpriteLocationSet(game.FBackgrounds[n], Vector2(n == 1 ? 0.0f : 100.0f, 0.5f));
  game.FUfoCounter = 7;
  game.FWalkCounter = 0;
  game.FWalkStarted = false;
  // The one true flag in this group, so byte 61 must be 1 and the flag bytes around it 0.
  game.FIntro = true;
  game.FIntroRequest = false;
  game.FHeroInactive = false;
  game.FTimeOver = false;
  game.FTimeOverTimer = -1;
  game.FLevelDone = false;
  game.FLevelDoneTimer = -1;
  game.FTimeLeft = 5.45;
  game.FTimeLimit = 1;
  game.FFreeze = -0.5;
  THero& hero = game.FHero;
  hero.FX = -10;
  hero.FY = 0.5;
  hero.FHalfHeight = 2.75;
  hero.FHalfWidth = 1;
  hero.FFacing = 1;
  hero.FFrame = 3;
  hero.FJumpCounter = -2;
  hero.FWalking = false;
  hero.FFalling = true;
  hero.FRising = hero.FDying = hero.FJumpStart = hero.FLanding = hero.FCheering = false;
  hero.FLandOffset = 1;
  auto platform = std::make_unique<TPlatform>();
  // Init comes first so that the values below stand. What the test does not set, the 1 at byte 49
  // and the 20 at byte 52 of the expected record, comes from Init(1).
  platform->Init(1);
  platform->FX = 1;
  platform->FY = -0.5;
  platform->FHalfHeight = 0.5;
  platform->FHalfWidth = 2.75;
  game.FPlatforms.push_back(std::move(platform));
  auto diamond = std::make_unique<TDiamond>();
  diamond->Init();
  diamond->FX = -0.5;
  diamond->FY = 5.45;
  diamond->FHalfHeight = 0.5;
  diamond->FHalfWidth = 0.5;
  diamond->FTaken = true;
  game.FBonuses.push_back(std::move(diamond));
  auto mouse = std::make_unique<TMouse>();
  mouse->Init(*Game);
  mouse->FX = 1;
  mouse->FY = -10;
  mouse->FInFlight = true;
  mouse->FFrame = 2;
  mouse->FFacing = 0;
  // Clears what Init may have put in the path, so the expected record is zero except for the two
  // points set next.
  for (auto& point : mouse->FPath) point = TPathPoint{};
  // Points are counted from 1 in the file: point n starts at 48 + 24 * (n - 1). Point 1 is at 48
  // and point 2 at 72, and a hundred points end at 2448, where the path index follows.
  mouse->FPath[1] = TPathPoint{0.5, 1};
  mouse->FPath[2] = TPathPoint{100, 0};
  mouse->FPathIndex = 2;
  mouse->FHome = 0;
  game.FEnemies.push_back(std::move(mouse));

  // Called directly, with no window command, so the files are written while the instance keeps
  // running.
  SaveGame();

  // Starts as zeros, so the expected record also demands zeros in the padding. The reals from 72
  // on are 16 bytes apart but 10 long, which leaves six padding bytes after each.
  TBytes gameRecord(152, 0);
  PutInt(gameRecord, 0, 2);
  PutInt(gameRecord, 4, 150);
  PutInt(gameRecord, 8, 4);
  PutInt(gameRecord, 12, 3);
  gameRecord[16] = 3;
  gameRecord[17] = 'A';
  gameRecord[18] = 'B';
  gameRecord[19] = 'C';
  for (size_t at : {28u, 44u}) PutInt(gameRecord, at, 0x42C80000);       // 100.0f
  for (size_t at : {32u, 40u, 48u}) PutInt(gameRecord, at, 0x3F000000);  // 0.5f
  PutInt(gameRecord, 52, 7);
  gameRecord[61] = 1;
  PutReal(gameRecord, 72, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF});  // -1
  PutReal(gameRecord, 88, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF});
  PutReal(gameRecord, 104, kFivePointFourFive);
  PutReal(gameRecord, 120, kOne);
  PutReal(gameRecord, 136, kMinusHalf);
  EXPECT_EQ(ReadBytes("game.dat"), gameRecord);

  TBytes heroRecord(96, 0);
  PutReal(heroRecord, 0, kMinusTen);
  PutReal(heroRecord, 10, kHalf);
  PutReal(heroRecord, 24, kTwoAndThreeQuarters);
  PutReal(heroRecord, 34, kOne);
  heroRecord[44] = 1;
  PutInt(heroRecord, 48, 3);
  PutInt(heroRecord, 52, 0xFFFFFFFE);
  // Byte 57 is the falling flag, the only one of the hero's movement flags set above.
  heroRecord[57] = 1;
  PutReal(heroRecord, 80, kOne);
  EXPECT_EQ(ReadBytes("hero.dat"), heroRecord);

  TBytes platformRecord(64, 0);
  PutReal(platformRecord, 0, kOne);
  PutReal(platformRecord, 10, kMinusHalf);
  PutReal(platformRecord, 24, kHalf);
  PutReal(platformRecord, 34, kTwoAndThreeQuarters);
  platformRecord[49] = 1;
  PutInt(platformRecord, 52, 20);
  EXPECT_EQ(ReadBytes("platforms.dat"), platformRecord);

  TBytes bonusRecord(56, 0);
  PutInt(bonusRecord, 0, 1);
  PutReal(bonusRecord, 8, kMinusHalf);
  PutReal(bonusRecord, 18, kFivePointFourFive);
  PutReal(bonusRecord, 32, kHalf);
  PutReal(bonusRecord, 42, kHalf);
  bonusRecord[52] = 1;
  EXPECT_EQ(ReadBytes("bonuses.dat"), bonusRecord);

  TBytes walkerRecord(2456, 0);
  // The kind byte for a mouse. The record has no entry for facing, at byte 40, or for home, at
  // 2452, because both are 0 here.
  walkerRecord[0] = 2;
  PutReal(walkerRecord, 8, kOne);
  PutReal(walkerRecord, 18, kMinusTen);
  walkerRecord[30] = 1;
  PutInt(walkerRecord, 36, 2);
  PutReal(walkerRecord, 48, kHalf);
  PutReal(walkerRecord, 58, kOne);
  PutReal(walkerRecord, 72, {0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40});  // 100
  PutInt(walkerRecord, 2448, 2);
  EXPECT_EQ(ReadBytes("enemies.dat"), walkerRecord);
}

// ---- Save, restart, resume -------------------------------------------------------------------

TEST_F(SavedGameTest, AGameSavedDuringTheDescentResumesThere) {
  StartGame();
  // Sixty frames are well inside the arrival, which the other tests wait out with 205.
  Frames(60);
  ASSERT_GT(Game->FUfoCounter, 0);
  SaveAndResume("descent");
  EXPECT_GT(Game->FUfoCounter, 0);
  EXPECT_FALSE(Shown(Game->FHero.FSprite)) << "the hero is still in the ship";
}

// The stages are chained: each save is made from the game the previous restart brought back. A
// small loss in one round trip would be carried into the next.
TEST_F(SavedGameTest, AGameSavedAtAnyMomentOfPlayResumesExactly) {
  StartGame();
  Frames(205);  // the arrival is over
  // The key goes down and is not released, so the hero is still walking when the game is saved.
  Frame({KeyDown(keyRight)});
  Frames(5);
  ASSERT_TRUE(Game->FHero.FWalking);
  SaveAndResume("walking");

  Frame({KeyDown(keyUp)});
  Frame({KeyUp(keyUp)});
  // The jump may not begin on the frame of the key press, so up to 20 frames are allowed. The five
  // after that put the save in the middle of the rise.
  for (int i = 0; i < 20 && !Game->FHero.FRising; ++i) Frame();
  Frames(5);
  ASSERT_TRUE(Game->FHero.FRising);
  SaveAndResume("mid-jump");

  // Set directly, so no snow has to be collected. The value lies within what the loader accepts; a
  // freeze of 6 is turned away in the damage test.
  Game->FFreeze = 2.5;
  Frames(10);
  SaveAndResume("snow freeze");

  Press(keyP);
  ASSERT_EQ(GameState, gsPaused);
  SaveAndResume("paused");
  // Whether a sprite is shown is not part of the captured game, so it needs its own check. The
  // same holds for the question's background below.
  EXPECT_TRUE(Shown(Game->FPauseSprite));
  Press(keyP);
  EXPECT_EQ(GameState, gsPlaying);

  Press(keyEscape);
  ASSERT_EQ(GameState, gsQuitQuestion);
  SaveAndResume("quit question");
  EXPECT_TRUE(Shown(ExitMenu->FBackground));
  // The first Escape opened the question; this one, pressed in the resumed instance, answers it
  // with no.
  Press(keyEscape);
  EXPECT_EQ(GameState, gsPlaying) << "no resumes the game";
}

TEST_F(SavedGameTest, AWalkerInFlightLandsWhereItWasGoing) {
  StartGame();
  Frames(205);
  ASSERT_FALSE(Game->FEnemies.empty());
  // The hero goes up the fixed platforms; walkers leap toward him.
  for (int i = 0; i < 4000 && !AnyWalker([](const TEnemy& e) { return e.FInFlight && e.FPathIndex > 3; });
       ++i) {
    // Up is pressed on frames 0, 400, 800 and so on and released on the next, so each press is a
    // fresh jump. In 4000 frames that makes at most ten.
    Frame(i % 400 == 0 ? std::vector<ScriptedEvent>{KeyDown(keyUp)}
                       : std::vector<ScriptedEvent>{KeyUp(keyUp)});
    // A level that ends first proves nothing about flight, so the test is skipped rather than
    // failed.
    if (GameState != gsPlaying) GTEST_SKIP() << "the level ended before a walker jumped";
  }
  // The loop also ends when its frames run out, so this makes sure there is a flight to save. The
  // path, the path index and the home platform are then compared byte for byte.
  ASSERT_TRUE(AnyWalker([](const TEnemy& e) { return e.FInFlight; }));
  SaveAndResume("walker in flight");
}

// Collected as the hero collects one lying at rest: with the scene record and without it (the five
// files alone say only "taken").
TEST_F(SavedGameTest, CollectedDiamondsStayCollected) {
  for (bool sceneRecord : {true, false}) {
    SCOPED_TRACE(sceneRecord ? "with the scene record" : "without the scene record");
    StartGame();
    Frames(205);
    TDiamond* taken = nullptr;
    TDiamond* lying = nullptr;
    // The first diamond becomes the taken one, and each later one overwrites the other pointer.
    // Two different diamonds are thus guaranteed when both are set.
    for (const auto& bonus : Game->FBonuses) {
      auto* diamond = dynamic_cast<TDiamond*>(bonus.get());
      if (diamond == nullptr) continue;
      (taken == nullptr ? taken : lying) = diamond;
    }
    if (taken == nullptr || lying == nullptr) GTEST_SKIP() << "the level has fewer than two diamonds";
    // These four lines put the diamond in its collected state without touching the score, so a
    // score that changes after the restart can only come from collecting it again.
    taken->FTaken = true;
    taken->FBuried = -1;
    taken->FRise = 0;
    iSpriteHide(taken->FSprite);
    int32_t score = Game->GetScore();
    // The pointer dies with the old instance, but the lists are saved and loaded in order, so the
    // index finds the same diamond.
    size_t takenIndex = 0;
    while (Game->FBonuses[takenIndex].get() != taken) ++takenIndex;
    Maximise();
    if (!sceneRecord) {
      // remove returns false for a file that isn't there, so this also proves that the save wrote
      // a scene record.
      ASSERT_TRUE(fs::remove(FilePath("data/scene.dat")));
    }
    Restart();
    auto* back = dynamic_cast<TDiamond*>(Game->FBonuses[takenIndex].get());
    ASSERT_NE(back, nullptr);
    // Checked on every frame, because a diamond that came back could be shown briefly or be
    // collected again before the end.
    for (int i = 0; i < 60; ++i) {
      Frame();
      ASSERT_TRUE(back->FTaken) << "frame " << i;
      ASSERT_TRUE(back->Collected());
      ASSERT_FALSE(Shown(back->FSprite));
    }
    EXPECT_EQ(Game->GetScore(), score);
  }
}

// The game-over timers are not saved: a game over resumed must still end.
TEST_F(SavedGameTest, AGameOverResumedStillEnds) {
  StartGame();
  Frames(205);
  Game->SetLives(1);
  // With one life left and almost no time, the game runs into its game over by itself, within the
  // 400 frames allowed below.
  Game->FTimeLeft = 0.005;
  for (int i = 0; i < 400 && GameState != gsGameOverWait; ++i) Frame();
  ASSERT_EQ(GameState, gsGameOverWait);
  Maximise();
  Restart();
  ASSERT_EQ(GameState, gsGameOverWait);
  EXPECT_TRUE(Shown(GameOverSprite));
  // Long enough for the wait to run out after the resume. Either the name entry or the main menu
  // counts as an end; staying in the wait does not.
  Frames(200);
  EXPECT_TRUE(GameState == gsNameEntryName || GameState == gsMainMenu) << int(GameState);
}

// The boss key in full screen restarts minimised: nothing runs until the window is brought back.
TEST_F(SavedGameTest, TheBossKeyInFullScreenResumesOnActivation) {
  StartGame();
  Frames(205);
  Settings.Windowed = 0;
  TSavedGame before = CaptureGame();
  Frame({KeyDown(Settings.BossKey)});
  ASSERT_TRUE(Host->Exited());
  // Byte 0 is 0 here, where the maximise command writes 1.
  EXPECT_EQ(ReadBytes("boss.dat"), (TBytes{0, gsPlaying, 0, 0, 0, 0, 0, 0}));
  Restart();
  EXPECT_FALSE(Game->FResourcesCreated) << "the engine waits for the window";
  // The state was already restored from the record, so it reads as playing although no level
  // exists yet. These frames must not build one.
  Frames(20);
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_FALSE(Game->FResourcesCreated);
  // Activation is what creates the resources and applies the saved game.
  Frame({Window(WindowEvent::Activate)});
  ASSERT_TRUE(Game->FResourcesCreated);
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_EQ(Game->FPlatforms.size(), before.Platforms.size());
  EXPECT_EQ(EncodePlatforms(CaptureGame().Platforms), EncodePlatforms(before.Platforms));
}

// A restart cuts off a score exchange: it comes back as a failed one, which may be retried.
TEST_F(SavedGameTest, ARestartWhileSendingResumesTheRetryQuestion) {
  StartGame();
  SetGameState(gsSending);
  NewRecordRow = 2;
  Maximise();
  // The replacement happens when the record is written, so the new instance finds a failed
  // exchange and needs no special case for one cut off.
  EXPECT_EQ(ReadBytes("boss.dat")[1], gsSendFailed);
  Restart();
  EXPECT_EQ(GameState, gsSendFailed);
  // The row travels in game.dat, not in the restart record.
  EXPECT_EQ(NewRecordRow, 2);
}

TEST_F(SavedGameTest, NoRestartFromTheClosingScreen) {
  StartAtMenu();
  SetGameState(gsPromo);
  // Sent as a plain frame, because the Maximise helper asserts that the host exits.
  Frame({Window(WindowEvent::Maximise)});
  EXPECT_FALSE(Exists("boss.dat"));
  EXPECT_EQ(Settings.Windowed, 1);
}

// Whoever can plant a link among the player's files cannot make a save write anywhere else: a link
// at a file's old fixed temporary name is never opened (and goes at the next start), and one at the
// file's own name is replaced by the file, never written through.
TEST_F(SavedGameTest, SavesNeverWriteThroughAPlantedLink) {
  StartGame();
  Frames(205);
  std::vector<std::string> written = {"settings.dat", "records.dat", "records.dat.bak", "boss.dat"};
  written.insert(written.end(), std::begin(kSavedFiles), std::end(kSavedFiles));
  // These paths lie beside the data folder, not in it. The kind keeps the target of the file's own
  // name apart from the target of its temporary name.
  auto outsideOf = [this](const std::string& name, const char* kind) {
    return FilePath(std::string("outside-") + kind + "-" + name);
  };
  for (const std::string& name : written) {
    for (const char* kind : {"file", "temporary"}) {
      std::ofstream(outsideOf(name, kind), std::ios::binary) << "keep " << kind << " " << name;
    }
    // The real file has to go first, as create_symlink fails on a name that exists. Removing a
    // name that is absent is no error.
    fs::remove(FilePath("data/" + name));
    fs::create_symlink(outsideOf(name, "file"), FilePath("data/" + name));
    fs::create_symlink(outsideOf(name, "temporary"), FilePath("data/" + name + ".tmp"));
  }
  SaveSettings(Settings);
  SaveRecords();
  Maximise();  // the saved game and the restart record
  // Each target still holds its own known text if nothing wrote through its link. A truncated or
  // overwritten target reads differently.
  auto expectOutsideKept = [&](const char* when) {
    for (const std::string& name : written) {
      for (const char* kind : {"file", "temporary"}) {
        std::ifstream in(outsideOf(name, kind), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text, std::string("keep ") + kind + " " + name) << when;
      }
    }
  };
  expectOutsideKept("after saving");
  for (const std::string& name : written) {
    // symlink_status looks at the name itself. The plain status would follow a link and report a
    // regular file in both cases.
    fs::file_status status = fs::symlink_status(FilePath("data/" + name));
    EXPECT_TRUE(fs::is_regular_file(status)) << name << " is the file itself, not a link";
  }
  EXPECT_EQ(ReadBytes("records.dat"), ReadBytes("records.dat.bak"));
  Restart();
  EXPECT_EQ(GameState, gsPlaying) << "the game saved past the links resumes";
  // Asking through symlink_status counts even a link whose target is gone, so this passes only
  // when the name itself has been removed.
  for (const std::string& name : written)
    EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath("data/" + name + ".tmp")))) << name;
  expectOutsideKept("after the next start");
}

// ---- Damaged saved games ---------------------------------------------------------------------

void PutWord(TBytes& bytes, size_t at, uint32_t value) {
  PutInt(bytes, at, value);
}

// Goes through the game's own conversion, so infinity and NaN can be planted as well as ordinary
// numbers.
void PutDouble(TBytes& bytes, size_t at, double value) {
  uint8_t real[kExtendedSize];
  DoubleToExtended(value, real);
  std::copy(real, real + kExtendedSize, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Each case spoils one thing in a good saved game. The start must then refuse the whole set, go to
// the main menu, move the files aside under .bad names and leave the settings and records as they
// were.
TEST_F(SavedGameTest, ADamagedSavedGameStartsAfreshAndLosesNothingGood) {
  StartGame();
  Frames(205);
  ASSERT_FALSE(Game->FEnemies.empty());
  Maximise();
  std::map<std::string, TBytes> good;
  for (const char* name : kSavedFiles) good[name] = ReadBytes(name);
  good["boss.dat"] = ReadBytes("boss.dat");
  // Home platforms are counted from 0, so this count is itself the first index out of range.
  const size_t platforms = good["platforms.dat"].size() / kPlatformRecordSize;
  // NaN compares false with everything, so a check that only looks for values below or above the
  // limits would let it pass.
  const double nan = std::numeric_limits<double>::quiet_NaN();

  using TFiles = std::map<std::string, TBytes>;
  const struct {
    const char* what;
    std::function<void(TFiles&)> damage;
  } cases[] = {
      {"enemies.dat missing", [](TFiles& f) { f.erase("enemies.dat"); }},
      {"hero.dat short", [](TFiles& f) { f["hero.dat"].pop_back(); }},
      {"game.dat too long", [](TFiles& f) { f["game.dat"].push_back(0); }},
      {"platforms.dat not whole records", [](TFiles& f) { f["platforms.dat"].push_back(0); }},
      {"65 platforms",
       [](TFiles& f) {
         // Copied out before the clear, which invalidates iterators into the vector. The result is
         // a whole number of records, so only their count is wrong.
         TBytes one(f["platforms.dat"].begin(), f["platforms.dat"].begin() + kPlatformRecordSize);
         f["platforms.dat"].clear();
         for (int i = 0; i < 65; ++i)
           f["platforms.dat"].insert(f["platforms.dat"].end(), one.begin(), one.end());
       }},
      {"257 bonuses",
       [](TFiles& f) {
         TBytes one(f["bonuses.dat"].begin(), f["bonuses.dat"].begin() + kBonusRecordSize);
         f["bonuses.dat"].clear();
         for (int i = 0; i < 257; ++i)
           f["bonuses.dat"].insert(f["bonuses.dat"].end(), one.begin(), one.end());
       }},
      {"17 walkers",
       [](TFiles& f) {
         TBytes one(f["enemies.dat"].begin(), f["enemies.dat"].begin() + kWalkerRecordSize);
         f["enemies.dat"].clear();
         for (int i = 0; i < 17; ++i) f["enemies.dat"].insert(f["enemies.dat"].end(), one.begin(), one.end());
       }},
      {"walker kind 5", [](TFiles& f) { f["enemies.dat"][0] = 5; }},
      {"walker kind 0", [](TFiles& f) { f["enemies.dat"][0] = 0; }},
      {"bonus kind 7", [](TFiles& f) { PutWord(f["bonuses.dat"], 0, 7); }},
      {"flight point 101", [](TFiles& f) { PutWord(f["enemies.dat"], 2448, 101); }},
      {"flight point -1", [](TFiles& f) { PutWord(f["enemies.dat"], 2448, 0xFFFFFFFF); }},
      {"in flight at point 0",
       [](TFiles& f) {
         // Both values are set, because the walker saved first may have been standing. Flight
         // points start at 1, so a walker in flight can't be at point 0.
         f["enemies.dat"][30] = 1;
         PutWord(f["enemies.dat"], 2448, 0);
       }},
      {"home past the platforms",
       [platforms](TFiles& f) { PutWord(f["enemies.dat"], 2452, static_cast<uint32_t>(platforms)); }},
      {"home -1", [](TFiles& f) { PutWord(f["enemies.dat"], 2452, 0xFFFFFFFF); }},
      {"walker picture 11", [](TFiles& f) { PutWord(f["enemies.dat"], 36, 11); }},
      {"hero picture 9", [](TFiles& f) { PutWord(f["hero.dat"], 48, 9); }},
      {"hero picture 0", [](TFiles& f) { PutWord(f["hero.dat"], 48, 0); }},
      {"hero facing 2", [](TFiles& f) { f["hero.dat"][44] = 2; }},
      {"walker facing 7", [](TFiles& f) { f["enemies.dat"][40] = 7; }},
      {"hero x NaN", [nan](TFiles& f) { PutDouble(f["hero.dat"], 0, nan); }},
      {"time left infinite",
       [](TFiles& f) { PutDouble(f["game.dat"], 104, std::numeric_limits<double>::infinity()); }},
      {"walker y far away", [](TFiles& f) { PutDouble(f["enemies.dat"], 18, -1e6); }},
      {"flight point far away", [](TFiles& f) { PutDouble(f["enemies.dat"], 48 + 24 * 50, 1e300); }},
      {"platform half width negative", [](TFiles& f) { PutDouble(f["platforms.dat"], 34, -2.75); }},
      {"freeze far too long", [](TFiles& f) { PutDouble(f["game.dat"], 136, 1e6); }},
      {"level 0", [](TFiles& f) { PutWord(f["game.dat"], 0, 0); }},
      {"level -3", [](TFiles& f) { PutWord(f["game.dat"], 0, 0xFFFFFFFD); }},
      {"a million levels", [](TFiles& f) { PutWord(f["game.dat"], 0, 1000000); }},
      {"lives 0", [](TFiles& f) { PutWord(f["game.dat"], 12, 0); }},
      {"lives 4", [](TFiles& f) { PutWord(f["game.dat"], 12, 4); }},
      {"score -10", [](TFiles& f) { PutWord(f["game.dat"], 4, 0xFFFFFFF6); }},
      {"name of 11", [](TFiles& f) { f["game.dat"][16] = 11; }},
      {"descent counter 1000", [](TFiles& f) { PutWord(f["game.dat"], 52, 1000); }},
      {"background NaN",
       [](TFiles& f) {
         // The backgrounds are four-byte floats, and all bits set is a NaN. Bytes 28 to 31 are the
         // x of the first one.
         for (int i = 28; i < 32; ++i) f["game.dat"][i] = 0xFF;
       }},
      // Values well formed but out of what the game can produce.
      {"hero at (999, 999)",
       [](TFiles& f) {
         PutDouble(f["hero.dat"], 0, 999);
         PutDouble(f["hero.dat"], 10, 999);
       }},
      {"hero just above his highest jump",
       [](TFiles& f) { PutDouble(f["hero.dat"], 10, kHeroHighest + 0.01); }},
      {"hero past the right edge", [](TFiles& f) { PutDouble(f["hero.dat"], 0, 16.1); }},
      {"hero half height 1000", [](TFiles& f) { PutDouble(f["hero.dat"], 24, 1000); }},
      {"hero half width 0.9", [](TFiles& f) { PutDouble(f["hero.dat"], 34, 0.9); }},
      {"jump counter 43", [](TFiles& f) { PutWord(f["hero.dat"], 52, 43); }},
      {"jump counter -1000", [](TFiles& f) { PutWord(f["hero.dat"], 52, static_cast<uint32_t>(-1000)); }},
      {"level past the last", [](TFiles& f) { PutWord(f["game.dat"], 0, kHighestLevel + 1); }},
      {"level 1000", [](TFiles& f) { PutWord(f["game.dat"], 0, 1000); }},
      {"time left 71", [](TFiles& f) { PutDouble(f["game.dat"], 104, 71); }},
      {"freeze 6", [](TFiles& f) { PutDouble(f["game.dat"], 136, 6); }},
      {"background moved", [](TFiles& f) { PutWord(f["game.dat"], 28, 0x3F000000); }},
      {"one platform more",
       [](TFiles& f) {
         // The last record is copied first, because inserting may reallocate the vector and leave
         // iterators into it dangling.
         TBytes one(f["platforms.dat"].end() - kPlatformRecordSize, f["platforms.dat"].end());
         f["platforms.dat"].insert(f["platforms.dat"].end(), one.begin(), one.end());
       }},
      {"a fixed platform moved",
       [](TFiles& f) { PutDouble(f["platforms.dat"], kPlatformRecordSize + 0, -15); }},
      {"a column platform moved across",
       [](TFiles& f) { PutDouble(f["platforms.dat"], 5 * kPlatformRecordSize + 0, 0.5); }},
      {"a column platform raised",
       [](TFiles& f) { PutDouble(f["platforms.dat"], 12 * kPlatformRecordSize + 10, 9.5); }},
      {"a platform half width 3",
       [](TFiles& f) { PutDouble(f["platforms.dat"], 6 * kPlatformRecordSize + 34, 3); }},
      {"the specials out of order",
       [](TFiles& f) {
         // The five specials are the last records of the file. Swapping the final two leaves each
         // record valid, so only the order can give the damage away.
         TBytes& b = f["bonuses.dat"];
         std::swap_ranges(b.end() - 2 * kBonusRecordSize, b.end() - kBonusRecordSize,
                          b.end() - kBonusRecordSize);
       }},
      {"a special in the air",
       [](TFiles& f) {
         TBytes& b = f["bonuses.dat"];
         PutDouble(b, b.size() - kBonusRecordSize + 8, 3);
         PutDouble(b, b.size() - kBonusRecordSize + 18, 3);
       }},
      {"a bonus half size 0.5",
       [](TFiles& f) {
         TBytes& b = f["bonuses.dat"];
         PutDouble(b, b.size() - kBonusRecordSize + 32, 0.5);
       }},
      {"a diamond where the specials go",
       [](TFiles& f) {
         // Kind 1 is a diamond, a valid kind in itself but not in this place.
         TBytes& b = f["bonuses.dat"];
         PutWord(b, b.size() - kBonusRecordSize, 1);
       }},
      {"bonuses without the specials",
       [](TFiles& f) { f["bonuses.dat"].resize(f["bonuses.dat"].size() - 5 * kBonusRecordSize); }},
      {"more walkers than platforms to stand on",
       [](TFiles& f) {
         TBytes one(f["enemies.dat"].begin(), f["enemies.dat"].begin() + kWalkerRecordSize);
         f["enemies.dat"].clear();
         for (int i = 0; i < kMaxWalkers + 1; ++i)
           f["enemies.dat"].insert(f["enemies.dat"].end(), one.begin(), one.end());
       }},
      {"a walker beside the platforms", [](TFiles& f) { PutDouble(f["enemies.dat"], 8, 17); }},
      {"a walker above its highest leap",
       [](TFiles& f) { PutDouble(f["enemies.dat"], 18, kWalkerHighest + 0.1); }},
      {"a flight point below the platforms",
       [](TFiles& f) { PutDouble(f["enemies.dat"], 58 + 24 * 3, -12.5); }},
      {"a flight end marker with a height",
       [](TFiles& f) {
         // Offsets 48 + 24 * 7 and 58 + 24 * 7 are the x and y of point 8. The marker stands in x,
         // and the case makes it invalid by giving it a y of 1.
         PutDouble(f["enemies.dat"], 48 + 24 * 7, kLeapEndMarker);
         PutDouble(f["enemies.dat"], 58 + 24 * 7, 1);
       }},
  };
  // Read once, before the first case, so a change made by any of the restarts shows in the
  // comparisons below.
  const TBytes settings = ReadBytes("settings.dat");
  const TBytes records = ReadBytes("records.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFiles files = good;
    c.damage(files);
    // Files set aside by the previous case must go too, or the check for .bad names would find
    // those instead. A file the case erased is simply not written back.
    for (const char* name : kSavedFiles) {
      fs::remove(FilePath(std::string("data/") + name));
      fs::remove(FilePath(std::string("data/") + name + ".bad"));
      if (files.count(name)) WriteBytes(name, files[name]);
    }
    // Each start uses up the restart record, so without this line the later cases would start
    // normally and never look at the damaged files.
    WriteBytes("boss.dat", files["boss.dat"]);
    Restart();
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(MenuScene, 1);
    EXPECT_EQ(RestartRecord.Restarted, 0);
    EXPECT_FALSE(Game->FResourcesCreated) << "nothing of the damaged game was applied";
    EXPECT_FALSE(Exists("boss.dat"));
    // The set moves as one: the four good files are put aside along with the bad one. The case
    // with enemies.dat missing must not produce a .bad file for it.
    for (const char* name : kSavedFiles) {
      EXPECT_FALSE(Exists(name)) << name;
      EXPECT_EQ(Exists(std::string(name) + ".bad"), files.count(name) == 1) << name;
    }
    EXPECT_EQ(ReadBytes("settings.dat"), settings);
    EXPECT_EQ(ReadBytes("records.dat"), records);
    // The addresses tell whether this is the first case. Only that one goes on through the intro
    // to a new game, which spares the others 240 frames each.
    if (&c != &cases[0]) continue;
    Frames(240);
    EXPECT_EQ(GameState, gsMainMenu);
    Press(keyEnter);
    EXPECT_EQ(GameState, gsPlaying) << "a new game starts after the intro";
  }
}

// ---- The restart record's state --------------------------------------------------------------

// Every state byte with both scene bytes: a state a restart writes resumes on a screen that Escape
// or Enter leaves; any other keeps the record aside and starts afresh at the main menu.
TEST_F(SavedGameTest, EveryRestartRecordStateResumesOrStartsAfresh) {
  StartGame();
  Frames(205);
  Maximise();
  std::map<std::string, TBytes> saved;
  for (const char* name : kSavedFiles) saved[name] = ReadBytes(name);
  // Cleared here, while the saved file gets row 3 below.
  NewRecordRow = 0;
  TBytes withRow = saved["game.dat"];
  PutInt(withRow, 8, 3);  // the row a name entry or score question needs
  saved["game.dat"] = withRow;
  // The loop first loads the files with no instance running and then starts its own, so the old
  // one has to be gone.
  Host->Close();
  Host.reset();

  int resumed = 0;
  // An int, because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int state = 0; state < 256; ++state) {
    for (uint8_t scene : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "state " << state << " scene " << int(scene));
      // A level about to start has no objects yet.
      for (const auto& [name, bytes] : saved)
        WriteBytes(name,
                   state == gsLevelStart && name != "game.dat" && name != "hero.dat" ? TBytes{} : bytes);
      // A record set aside for the previous state would otherwise be taken for this one's.
      fs::remove(FilePath("data/boss.dat.bad"));
      WriteBytes("boss.dat", TBytes{1, static_cast<uint8_t>(state), scene, 0, 0, 0, 0, 0});
      // The expected outcome comes from the function itself, so the loop alone would not notice a
      // state added or dropped. The count at the end catches that.
      bool resumable = ResumableState(static_cast<uint8_t>(state));
      // These globals outlive each instance. Setting them to known values lets the check below
      // show that a refused record changed none of them.
      SetGameState(gsNone);
      MenuScene = 1;
      RestartRecord = TRestartRecord{};
      LoadStartupFiles();
      ASSERT_EQ(RestartRecord.Restarted, resumable ? 1 : 0);
      EXPECT_EQ(Exists("boss.dat.bad"), !resumable);
      EXPECT_FALSE(Exists("boss.dat"));
      if (!resumable) {
        EXPECT_TRUE(GameState == gsNone && MenuScene == 1) << "nothing of the record is used";
        continue;
      }
      ++resumed;
      // The direct load above has used up the record, so it is written again for the full start.
      WriteBytes("boss.dat", TBytes{1, static_cast<uint8_t>(state), scene, 0, 0, 0, 0, 0});
      Start();
      // The name entry, shown, types the name (state 18).
      bool nameEntry = state == gsNameEntry || state == gsNameEntryCountry;
      ASSERT_EQ(GameState, nameEntry ? static_cast<int>(gsNameEntryName) : state);
      Frames(2);
      // Taken after the two frames, so a change that comes by itself is not mistaken for the
      // effect of a key.
      uint8_t before = GameState;
      bool left = false;
      // Escape is tried first, and Enter only if the screen is still there. Ending the program
      // counts as leaving too.
      for (int32_t key : {keyEscape, keyEnter}) {
        Press(key);
        Frames(2);
        if (GameState != before || Host->Exited()) left = true;
        if (left) break;
      }
      // The game-over wait takes no keys: its timer leaves it.
      if (!left && state == gsGameOverWait) {
        Frames(200);
        left = GameState != before;
      }
      EXPECT_TRUE(left) << "stuck in state " << int(GameState);
      Host->Close();
      Host.reset();
    }
  }
  // Eighteen states can be resumed, each tried with both scene bytes, which makes 36. The scene
  // byte does not decide whether a record is accepted.
  EXPECT_EQ(resumed, 2 * 18);
}

}  // namespace
