// The shell's global variables, read and written directly by every part of the game. The long-lived
// objects are created at start-up and live until the program ends.
#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "engine/Engine.h"

extern THandle Camera;
extern THandle BackgroundSprite;
extern THandle DecorSprite;
extern THandle Font;
extern THandle CursorSprite;
// The pointer's draw priority: in front of everything, priority 0 included.
inline constexpr int32_t kPointerPriority = -1;
extern THandle GameOverSprite;
extern THandle LoadingSprite;
extern THandle MenuChangeSound;

// The music player's song handle (0 = none) and the last pattern order seen for it.
extern int32_t Song;
extern int32_t LastSongOrder;

// Row 1..10 that a new high score will take.
extern int32_t NewRecordRow;

// Set by a boss-key minimisation in a window: the music and sound flags to give back afterwards.
extern uint8_t RestorePending;
extern uint8_t SavedMusicOn;
extern uint8_t SavedSoundOn;

extern Vector3 CameraLocation;

// The intro: its particle spiral and the background zooming out.
extern THandle ClotParticles;
extern THandle ClotEmitter;
extern long double IntroCounter;  // 3.0 at a fresh start, -1.0 when there is no intro
extern long double IntroAngle;
extern int32_t IntroZoomFrames;  // 0..120
extern Vector2 BackgroundScale;
extern Vector2 BackgroundLocation;

// The menu scene's sun and cloud.
extern THandle SunSprite;
extern THandle CloudSprite;
extern Vector2 SunScale;
extern long double SunAngle;
extern long double SunPhase;

// Pointer position of the previous frame, world units.
extern long double LastPointerX;
extern long double LastPointerY;
