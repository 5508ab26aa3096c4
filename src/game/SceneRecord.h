// What the five saved-game files leave out but the screen shows: the platforms' pictures, the
// drifting clouds, the raven and its parcel, the balloons of a balloon level, the diamonds' dip, the
// pick-up rings, the animation clocks and the effect timers, and the game's random generator.
// "data\scene.dat" holds them beside the five files, written by the same save and tied to it by a
// digest of their bytes, so that a restart resumes exactly what was on screen. The file is only a
// supplement: a missing, damaged or stale one is ignored, and the game resumes from the five files
// alone, rebuilding what it can from them. Its fixed-size parts are described field by field in
// game/SceneFields.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

struct TSavedGameBytes;
struct TSavedGame;
class TGame;

inline constexpr const char* kSceneFile = "data\\scene.dat";

struct TSceneBonus {
  uint8_t Frame = 0;               // animation picture, 1.. (0 for the kinds that do not animate)
  int32_t TickAge = 0;             // ms since its animation last stepped
  double Sparkle = 0;              // diamonds' sparkle timer
  bool Carried = false;            // in the raven's parcel
  double Buried = -1;              // diamonds: the dip's burial timer
  int32_t Rise = 0;                // diamonds: the dip's depth counter
  float SpriteX = 0, SpriteY = 0;  // where its picture stands (a dipping diamond's sinks)
  bool Shown = false;
};

struct TSceneRing {
  double Life = 0, Alpha = 0, Angle = 0, Radius = 0, CenterX = 0, CenterY = 0;
  bool Shown = false;
};

struct TSceneWalker {
  int32_t TickAge = 0;
  double ReturnTimer = 0, PuffTimer = 0;
  float Scale = 0;
};

struct TSceneCloud {
  uint8_t Direction = 0;
  double Speed = 0;
  uint8_t Picture = 1;  // 1..2
  float X = 0, Y = 0;
  bool Shown = true;
};

struct TSceneRaven {
  uint8_t Facing = 0;
  int32_t TickAge = 0, ParcelTickAge = 0;
  double X = 0, Y = 0, ParcelX = 0, ParcelY = 0, EndX = 0, DropX = 0;
  int32_t Frame = 1, ParcelFrame = 1;
  bool Landed = false, Dropping = false, Idle = true, Shown = true, ParcelShown = true;
  int32_t Cargo = 0;
  double PauseTimer = 0;
};

struct TSceneBalloon {
  double X = 0, Y = 0;
  bool Taken = false, Shown = true;
  uint8_t Frame = 1;
  int32_t TickAge = 0;
};

// A figure of the menu scene (the spaceman, his companions, the ravens), as the shell found it.
struct TSceneFigure {
  double X = 0, Y = 0, TargetX = 0;
  uint8_t Direction = 0;
  int32_t Frame = 1;
  int32_t TickAge = 0;
  bool Shown = false;
};

// What the menus and the menu scene show over or instead of the level (the questions and notices
// after a game come over the menu scene): filled and applied by the shell, kept here as plain values.
struct TSceneMenu {
  uint8_t DialogSelected = 1;  // the answer selected in a question, 1 or 2
  bool Background = false, Decor = false, Sun = false, Cloud = false;
  double SunPhase = 0, SunAngle = 0;
  int32_t Companion1 = -1, Companion2 = -1;
  TSceneFigure Figures[5];  // the spaceman, the kangaroo, the mouse, the blue one, the toothy one
  std::vector<TSceneFigure> Ravens;
};

struct TSceneRecord {
  uint64_t Digest = 0;  // of the five files' bytes this record belongs to
  uint32_t RandomState = 0;
  double ClockPause = 0, Blink = 0;
  int32_t HeroTickAge = 0;
  double HeroLandOffset = 0, HeroDustTimer = 0;
  double SandclockPhase = 0;
  std::vector<uint8_t> PlatformKinds;  // 1..4, one per platform
  std::vector<TSceneBonus> Bonuses;    // one per bonus
  std::vector<TSceneRing> Rings;       // one per bonus, then one per balloon
  std::vector<TSceneWalker> Walkers;   // one per walker
  std::vector<TSceneCloud> Clouds;
  std::optional<TSceneRaven> Raven;
  std::vector<TSceneBalloon> Balloons;
  // Shown or not and the layer of every sprite of the level, in the order of LevelSprites: what
  // was in front, sent back or hidden stays so.
  struct TLayer {
    bool Shown = false;
    uint8_t Priority = 0;
  };
  std::vector<TLayer> Layers;
  TSceneMenu Menu;
};

// Every sprite of the game in play, in a fixed order: the backgrounds, the status and full-screen
// pictures, the hero, then the level's objects list by list.
std::vector<THandle> LevelSprites(const TGame& game);
// How many sprites LevelSprites gives for the objects a record holds.
size_t LevelSpriteCount(const TSceneRecord& scene);

// An animation clock as the record keeps it: the ms since `lastTick`, 0..1000 (every animation steps
// within 250 ms, so a longer age behaves alike), and back, set for the first frame after the resume.
int32_t TickAge(uint32_t lastTick);
uint32_t RestoredTick(int32_t age);

// The digest of the five files that ties a scene record to them.
uint64_t SavedGameDigest(const TSavedGameBytes& files);

// What the game in play shows beyond the five files.
TSceneRecord CaptureScene();

std::vector<uint8_t> EncodeScene(const TSceneRecord& scene);

// Reads a scene record and checks it against the saved game it must belong to: the digest, one entry
// per object of the saved lists, and every value within what the game produces. False, with the
// reason in `fault`, for anything else.
bool DecodeScene(const std::vector<uint8_t>& bytes, const TSavedGame& saved, uint64_t digest,
                 TSceneRecord& scene, std::string& fault);
