// The animated figures of the menu scene: the spaceman walking along the ground with one or two of
// the four creatures, and a raven flying across the sky. Menu-only animations, no game logic.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"

// What tells the figure kinds apart: their pack, frame count, texture ids, size and pace.
struct TMenuFigureKind {
  const char* Pack;
  int32_t Frames;  // per direction
  int32_t FirstTextureId;
  float Scale;
  long double Y;
  uint32_t FrameMs;  // a new animation frame once more than this has passed
};

// A walking ground creature; it never turns by itself, the spaceman's next run restarts it.
class TMenuCreature {
 public:
  THandle FSprite = 0;
  std::vector<THandle> FTextures;  // slots 1..2n; slot 0 unused
  uint8_t FDirection = 1;          // 1 right, 0 left
  int32_t FFrame = 1;
  uint32_t FLastTick = 0;
  long double FX = 0, FY = 0;

  explicit TMenuCreature(const TMenuFigureKind& kind) : FKind(kind) {}
  void Build();
  void Start(uint8_t Direction);
  void Update();
  // Back where a restart found it: place, direction, animation frame and clock.
  void Resume(long double x, long double y, uint8_t direction, int32_t frame, uint32_t lastTick);

 private:
  void ShowSlot(int32_t slot);
  const TMenuFigureKind& FKind;
  int32_t FShownSlot = 0;
};

class TMenuCangoroo : public TMenuCreature {
 public:
  TMenuCangoroo();
};
class TMenuMouse : public TMenuCreature {
 public:
  TMenuMouse();
};
class TMenuBlue : public TMenuCreature {
 public:
  TMenuBlue();
};
class TMenuToothy : public TMenuCreature {
 public:
  TMenuToothy();
};

class TMenuZorblin {
 public:
  static constexpr int32_t Frames = 8;
  THandle FSprite = 0;
  THandle FTextures[2 * Frames + 1] = {};  // slots 1..16
  uint8_t FDirection = 1;
  int32_t FFrame = 1;
  uint32_t FLastTick = 0;
  long double FX = 0, FY = 0;
  int32_t FCompanion1 = -1, FCompanion2 = -1;  // 0 kangaroo, 1 mouse, 2 blue, 3 toothy, -1 none

  void Build();
  // One walk across the screen: right with one creature ahead, left with two behind.
  void StartRun();
  void Update();
  void Resume(long double x, long double y, uint8_t direction, int32_t frame, uint32_t lastTick);

 private:
  void ShowSlot(int32_t slot);
  int32_t FShownSlot = 0;
};

class TMenuRaven {
 public:
  static constexpr int32_t Frames = 6;
  THandle FSprite = 0;
  THandle FTextures[2 * Frames + 1] = {};  // slots 1..12
  long double FX = 0, FY = 0, FTargetX = 0;
  int32_t FFrame = 1;
  uint8_t FDirection = 0;
  uint32_t FLastTick = 0;

  void Build();
  // One flight across the sky at a random height, towards a target beyond the far edge.
  void Fly(uint8_t Direction);
  void Update();
  void Resume(long double x, long double y, uint8_t direction, int32_t frame, uint32_t lastTick);

 private:
  void ShowSlot(int32_t slot);
  int32_t FShownSlot = 0;
};

// The ground creature of companion number 0..3; nullptr for any other number.
TMenuCreature* MenuCompanion(int32_t number);

// Updates the figures of the menu scene for one frame: the spaceman, his companions, the ravens.
void UpdateMenuFigures();

// The sprites of the spaceman and the four creatures, for showing and hiding the menu scene.
std::vector<THandle> MenuFigureSprites();

// The menu scene's figures, made at start-up.
extern TMenuZorblin* MenuZorblin;
extern TMenuCangoroo* MenuCangoroo;
extern TMenuMouse* MenuMouse;
extern TMenuBlue* MenuBlue;
extern TMenuToothy* MenuToothy;
extern std::vector<TMenuRaven*> MenuRavens;
