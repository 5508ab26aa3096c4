/*
 * Gives the shell's shared variables their storage and the values they hold until other code
 * assigns them. Handles start at 0, before any object has been created.
 */
#include "core/Globals.h"

THandle Camera = 0;
THandle BackgroundSprite = 0;
THandle DecorSprite = 0;
THandle Font = 0;
THandle CursorSprite = 0;
THandle GameOverSprite = 0;
THandle LoadingSprite = 0;
THandle MenuChangeSound = 0;

int32_t Song = 0;
int32_t LastSongOrder = 0;
int32_t NewRecordRow = 0;

uint8_t RestorePending = 0;
uint8_t SavedMusicOn = 0;
uint8_t SavedSoundOn = 0;

Vector3 CameraLocation{0, 0, -10};

THandle ClotParticles = 0;
THandle ClotEmitter = 0;
// -1.0 is the no-intro value, so the intro stays off unless the counter is set.
long double IntroCounter = -1.0L;
long double IntroAngle = 0.0L;
int32_t IntroZoomFrames = 0;
Vector2 BackgroundScale{0, 0};
Vector2 BackgroundLocation{0, 0};

THandle SunSprite = 0;
THandle CloudSprite = 0;
Vector2 SunScale{6.4f, 6.4f};
long double SunAngle = 0.0L;
long double SunPhase = 0.0L;

long double LastPointerX = 0.0L;
long double LastPointerY = 0.0L;
