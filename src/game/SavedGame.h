// The saved game: the level in play written to five files just before the program restarts itself,
// and read back by the new process. "data\game.dat" and "data\hero.dat" hold one record each;
// "data\platforms.dat", "data\bonuses.dat" and "data\enemies.dat" one record per object. Reals are
// 10-byte x87 extended values (game/Extended.h), integers little-endian. The records' bytes are
// described field by field in game/SavedGameFields.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/Engine.h"
#include "game/SceneRecord.h"
#include "level/Limits.h"

constexpr size_t kGameRecordSize = 152;
constexpr size_t kHeroRecordSize = 96;
constexpr size_t kPlatformRecordSize = 64;
constexpr size_t kBonusRecordSize = 56;
constexpr size_t kWalkerRecordSize = 2456;

// What a level can hold; a file describing more is damaged.
constexpr size_t kMaxSavedPlatforms = kLevelPlatformCount;
constexpr size_t kMaxSavedBonuses = kMaxBonuses;
constexpr size_t kMaxSavedWalkers = kMaxWalkers;
constexpr int kSavedPathPoints = 100;

struct TSavedHero {
  double X = 0, Y = 0, HalfHeight = 0, HalfWidth = 0;
  uint8_t Facing = 0;
  int32_t Frame = 0, JumpCounter = 0;
  bool Walking = false, Falling = false, Rising = false, Dying = false;
  bool JumpStart = false, Landing = false, Cheering = false;
  double LandOffset = 0;  // written, never applied
};

struct TSavedPlatform {
  double X = 0, Y = 0, HalfHeight = 0, HalfWidth = 0;
};

struct TSavedBonus {
  int32_t Kind = 0;  // 1 diamond, 2 snow, 3 life drink, 4 clock, 5 banana, 6 pear
  double X = 0, Y = 0, HalfHeight = 0, HalfWidth = 0;
  bool Taken = false;
};

struct TSavedWalker {
  uint8_t Kind = 0;  // 1 kangaroo, 2 mouse, 3 blue, 4 toothy
  double X = 0, Y = 0;
  bool Gone = false, Fading = false, InFlight = false, JumpStart = false, Landing = false;
  bool FadeOut = false, Attacking = false;
  int32_t Frame = 0;
  uint8_t Facing = 0;
  double PathX[kSavedPathPoints] = {}, PathY[kSavedPathPoints] = {};  // FPath[1..100]
  int32_t PathIndex = 0;
  int32_t Home = 0;
};

// Everything the five files hold, as plain values.
struct TSavedGame {
  int32_t Level = 0, Score = 0, NewRecordRow = 0, Lives = 0;
  TShortString10 Name{};
  Vector2 Backgrounds[3];
  int32_t UfoCounter = 0, WalkCounter = 0;
  bool WalkStarted = false, Intro = false, IntroRequest = false, HeroInactive = false, TimeOver = false;
  bool LevelDone = false;
  double TimeOverTimer = 0, LevelDoneTimer = 0, TimeLeft = 0, TimeLimit = 0, Freeze = 0;
  TSavedHero Hero;
  std::vector<TSavedPlatform> Platforms;
  std::vector<TSavedBonus> Bonuses;
  std::vector<TSavedWalker> Walkers;
  // What "data\scene.dat" adds, when it belongs to these files and is sound.
  std::optional<TSceneRecord> Scene;
};

// The game in play as the files would hold it.
TSavedGame CaptureGame();

// The bytes of the five files.
struct TSavedGameBytes {
  std::vector<uint8_t> Game, Hero, Platforms, Bonuses, Walkers;
};
TSavedGameBytes EncodeSavedGame(const TSavedGame& saved);

// The bytes of each file.
std::vector<uint8_t> EncodeGameRecord(const TSavedGame& saved);
std::vector<uint8_t> EncodeHeroRecord(const TSavedHero& hero);
std::vector<uint8_t> EncodePlatforms(const std::vector<TSavedPlatform>& platforms);
std::vector<uint8_t> EncodeBonuses(const std::vector<TSavedBonus>& bonuses);
std::vector<uint8_t> EncodeWalkers(const std::vector<TSavedWalker>& walkers);

// Writes the five files, each replaced atomically, then the scene record that goes with them. Throws
// EInOutError (core/SafeFile.h) when one cannot be written; the restart must then not go ahead. `menu` is
// what the shell shows over the level, kept in the scene record.
void SaveGame(const TSceneMenu& menu = TSceneMenu{});

// Reads and checks the five files for a game saved in `state`. Nothing of a damaged game is kept:
// false, with what was wrong in `fault`, for a missing or short file, a count that is not a whole
// number of records, an unknown kind, an index or picture number outside its table, and any value
// the game cannot produce (level/Limits.h): a layout the level generator does not make, objects of
// other sizes than the game's, places out of the reach of their moves, more objects than a level
// holds, counters, timers or a level number out of their range.
// The scene record beside them is read too and kept in `Scene` when it belongs to them and is sound;
// otherwise the game resumes without it.
bool ReadSavedGame(uint8_t state, TSavedGame& saved, std::string& fault);

// The checks of ReadSavedGame on the files' bytes: what the loader would make of a save.
bool DecodeSavedGame(uint8_t state, const TSavedGameBytes& files, TSavedGame& saved, std::string& fault);

// Keeps the five files as ".bad" beside where they were (those that exist).
void KeepDamagedSavedGame();

// Puts a checked saved game into Game: the level's objects are made anew (the lists must be empty,
// the game's resources created) and given the saved values. Sprites are not shown here.
void ApplySavedGame(const TSavedGame& saved);

// The game read at start-up, waiting for the engine's initialisation to apply it.
void SetPendingSavedGame(TSavedGame saved);
// Applies the pending game (LoadGame of the initialisation event) and forgets it.
void LoadGame();
// Once the start-up has shown the screen of the state: every sprite of the level shown or hidden and
// in its layer as it was saved, and the random draws going on where they stood. Called at the end
// of the engine's initialisation; does nothing without a scene record.
void FinishResume();
// The menu part of the scene record of the game resumed, if it had one: for the shell to apply once
// its screen is up. Forgotten by FinishResume.
const TSceneMenu* ResumedMenuScene();
