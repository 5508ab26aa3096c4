// The five saved-game files as a player's folder could hold them, with a restart record naming a
// game in play: start-up takes the saved game whole or not at all. A taken game is put into the
// level by LoadGame object for object, with the values the files hold; a turned-away one changes
// nothing (the game stays at the main menu, the level stays empty) and its files are kept as ".bad",
// byte for byte.
//
// Input: byte 0 picks the state the restart record names, byte 1 says which of the five files exist
// (bit n for file n), then the five files (FuzzParts).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "enemies/Enemy.h"
#include "game/Extended.h"
#include "game/Game.h"
#include "game/SavedGame.h"

namespace {

struct TSavedFile {
  const char* Name;
  size_t RecordSize;
  size_t Most;  // records the file may hold
  bool List;    // a list file (any whole number of records up to Most) or exactly one record
};

const TSavedFile kFiles[5] = {
    {"data\\game.dat", kGameRecordSize, 1, false},
    {"data\\hero.dat", kHeroRecordSize, 1, false},
    {"data\\platforms.dat", kPlatformRecordSize, kMaxSavedPlatforms, true},
    {"data\\bonuses.dat", kBonusRecordSize, kMaxSavedBonuses, true},
    {"data\\enemies.dat", kWalkerRecordSize, kMaxSavedWalkers, true},
};

const uint8_t kInGameStates[] = {gsPlaying,      gsPaused,        gsQuitQuestion,     gsLevelStart,
                                 gsNameEntry,    gsNameEntryName, gsNameEntryCountry, gsSendQuestion,
                                 gsGameOverWait, gsSendFailed};

int32_t IntAt(const std::string& bytes, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return static_cast<int32_t>(bits);
}

double RealAt(const std::string& bytes, size_t at) {
  uint8_t real[kExtendedSize];
  std::memcpy(real, bytes.data() + at, kExtendedSize);
  return ExtendedToDouble(real);
}

// The level as the five files would hold it, to compare before and after.
std::vector<uint8_t> LevelBytes() {
  TSavedGame saved = CaptureGame();
  std::vector<uint8_t> all = EncodeGameRecord(saved);
  for (const auto& part : {EncodeHeroRecord(saved.Hero), EncodePlatforms(saved.Platforms),
                           EncodeBonuses(saved.Bonuses), EncodeWalkers(saved.Walkers)})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The values a file decides, read here from the bytes themselves, against the level LoadGame made.
void CheckApplied(const std::string (&files)[5]) {
  const TGame& game = *Game;
  FUZZ_CHECK(game.FPlatforms.size() == files[2].size() / kPlatformRecordSize);
  FUZZ_CHECK(game.FBonuses.size() == files[3].size() / kBonusRecordSize);
  FUZZ_CHECK(game.FEmitters.size() == game.FBonuses.size());
  FUZZ_CHECK(game.FEnemies.size() == files[4].size() / kWalkerRecordSize);
  FUZZ_CHECK(game.GetLevel() == IntAt(files[0], 0));
  FUZZ_CHECK(game.GetScore() == IntAt(files[0], 4));
  FUZZ_CHECK(game.GetLives() == IntAt(files[0], 12));
  FUZZ_CHECK(NewRecordRow == IntAt(files[0], 8));
  FUZZ_CHECK(game.FTimeLeft == RealAt(files[0], 104));
  FUZZ_CHECK(game.FHero.FX == RealAt(files[1], 0));
  FUZZ_CHECK(game.FHero.FY == RealAt(files[1], 10));
  FUZZ_CHECK(game.FHero.FFrame == IntAt(files[1], 48));
  for (size_t i = 0; i < game.FPlatforms.size(); ++i) {
    FUZZ_CHECK(game.FPlatforms[i]->FX == RealAt(files[2], i * kPlatformRecordSize));
    FUZZ_CHECK(game.FPlatforms[i]->FHalfWidth == RealAt(files[2], i * kPlatformRecordSize + 34));
  }
  for (size_t i = 0; i < game.FBonuses.size(); ++i) {
    const size_t at = i * kBonusRecordSize;
    FUZZ_CHECK(static_cast<int32_t>(game.FBonuses[i]->Kind()) + 1 == IntAt(files[3], at));
    FUZZ_CHECK(game.FBonuses[i]->FY == RealAt(files[3], at + 18));
    FUZZ_CHECK(game.FBonuses[i]->FTaken == (files[3][at + 52] != 0));
  }
  for (size_t i = 0; i < game.FEnemies.size(); ++i) {
    const size_t at = i * kWalkerRecordSize;
    const TEnemy& walker = *game.FEnemies[i];
    FUZZ_CHECK(static_cast<int>(walker.Kind()) + 1 == static_cast<uint8_t>(files[4][at]));
    FUZZ_CHECK(walker.FX == RealAt(files[4], at + 8));
    FUZZ_CHECK(walker.FPathIndex == IntAt(files[4], at + 2448));
    FUZZ_CHECK(walker.FHome == IntAt(files[4], at + 2452));
    FUZZ_CHECK(walker.FHome >= 0 && static_cast<size_t>(walker.FHome) < game.FPlatforms.size());
  }
}

// One walker of each kind kept for the whole run: their pictures stay shared, so a walker made from
// a file takes them from the scene instead of reading the game's blocks again for every input.
void KeepWalkerPictures() {
  static std::vector<std::unique_ptr<TEnemy>> kept;
  if (!kept.empty()) return;
  kept.push_back(std::make_unique<TCangoroo>());
  kept.push_back(std::make_unique<TMouse>());
  kept.push_back(std::make_unique<TBlue>());
  kept.push_back(std::make_unique<TToothy>());
  for (auto& walker : kept) walker->Init(*Game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUpGame();
  KeepWalkerPictures();
  const uint8_t state = kInGameStates[(size > 0 ? data[0] : 0) % sizeof kInGameStates];
  const uint8_t present = size > 1 ? data[1] : 0x1F;
  FuzzParts parts(size > 2 ? data + 2 : data, size > 2 ? size - 2 : 0);
  std::string files[5];
  for (int n = 0; n < 5; ++n) files[n] = parts.Next(n == 4);

  // The level stands empty at the main menu, as a new process has it before its start-up files.
  SetGameState(gsMainMenu);
  MenuScene = 1;
  RestartRecord = TRestartRecord{};
  bool shapeOk = true;
  for (int n = 0; n < 5; ++n) {
    const TSavedFile& file = kFiles[n];
    FuzzRemoveUserFile(std::string(file.Name) + ".bad");
    FuzzRemoveUserFile(file.Name);
    if (present & (1 << n)) {
      FuzzWriteUserFile(file.Name, reinterpret_cast<const uint8_t*>(files[n].data()), files[n].size());
      const size_t count = files[n].size() / file.RecordSize;
      if (file.List ? files[n].size() % file.RecordSize != 0 || count > file.Most
                    : files[n].size() != file.RecordSize)
        shapeOk = false;
    } else {
      shapeOk = false;
    }
  }
  const uint8_t record[sizeof(TRestartRecord)] = {1, state, 0, 0, 0, 0, 0, 0};
  FuzzWriteUserFile("data\\boss.dat", record, sizeof record);
  const std::vector<uint8_t> before = LevelBytes();

  FuzzWatchAllocations();
  LoadStartupFiles();
  const bool taken = RestartRecord.Restarted == 1;
  if (taken) LoadGame();
  // The five files are read into buffers their largest good size; the level's objects are made.
  FuzzCheckAllocations(size, 1, 256 * 1024);

  std::string left;
  FUZZ_CHECK(!FuzzReadUserFile("data\\boss.dat", left));
  if (taken) {
    FUZZ_CHECK(shapeOk);
    FUZZ_CHECK(GameState == state && MenuScene == 0);
    CheckApplied(files);
    for (const TSavedFile& file : kFiles)
      FUZZ_CHECK(!FuzzReadUserFile(std::string(file.Name) + ".bad", left));
  } else {
    FUZZ_CHECK(GameState == gsMainMenu && MenuScene == 1);
    FUZZ_CHECK(Game->FPlatforms.empty() && Game->FBonuses.empty() && Game->FEnemies.empty());
    FUZZ_CHECK(LevelBytes() == before);
    for (int n = 0; n < 5; ++n) {
      const std::string name = kFiles[n].Name;
      FUZZ_CHECK(!FuzzReadUserFile(name, left));
      if (present & (1 << n)) {
        FUZZ_CHECK(FuzzReadUserFile(name + ".bad", left));
        FUZZ_CHECK(left == files[n]);
      }
    }
  }
  // What this input made goes with it: libFuzzer looks for a leak whenever an input ends with more
  // allocations than frees.
  Game->ClearLevel();
  return 0;
}
