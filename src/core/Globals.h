// The shell's global variables, read and written directly by every part of the game. The long-lived
// objects are created at start-up and live until the program ends.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GameState.h"
#include "engine/Engine.h"

class TGame;
class TMainMenu;
class THelpMenu;
class TExitMenu;
class TOptMenu;
class TRecordsMenu;
class TRecordInputMenu;
class TMenuZorblin;
class TMenuCangoroo;
class TMenuMouse;
class TMenuBlue;
class TMenuToothy;
class TMenuRaven;
class ConnThrd;
class TShareScreen;

extern TGame* Game;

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

extern TMainMenu* MainMenu;
extern THelpMenu* HelpMenu;
extern TExitMenu* ExitMenu;
extern TOptMenu* OptMenu;
extern TRecordsMenu* RecordsMenu;
extern TRecordInputMenu* RecordInputMenu;

extern TMenuZorblin* MenuZorblin;
extern TMenuCangoroo* MenuCangoroo;
extern TMenuMouse* MenuMouse;
extern TMenuBlue* MenuBlue;
extern TMenuToothy* MenuToothy;
extern std::vector<TMenuRaven*> MenuRavens;

// The music player's song handle (0 = none) and the last pattern order seen for it.
extern int32_t Song;
extern int32_t LastSongOrder;

// Row 1..10 that a new high score will take.
extern int32_t NewRecordRow;

extern ConnThrd* ScoreThread;
extern TShareScreen* ShareScreen;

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
