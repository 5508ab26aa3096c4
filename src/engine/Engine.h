// The engine operations the game calls, over a retained scene (sprites, particles, prints, sounds,
// input, camera). Handles are 32-bit integers; 0 means none. The backend (SDL window or headless)
// draws the scene after each run event.
#pragma once

#include <cstdint>

using THandle = int32_t;

struct Vector2 {
  float x = 0, y = 0;
  Vector2() = default;
  Vector2(float ax, float ay) : x(ax), y(ay) {}
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  Vector3() = default;
  Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

// Camera. One camera; the game passes its handle (or 0) to sprites and fonts. Its location moves the
// view: a sprite or font made on the camera shifts by -location.xy * 16 / 5.5 world units (so it
// stays where a particle at its world * 5.5 / 16 is); one made with camera 0 stays fixed on screen
// (the pointer, full-screen pictures).
THandle iCameraCreate(float left, float top, float width, float height);
void iCameraLocationSet(THandle camera, const Vector3& location);
void iCameraFovSet(THandle camera, float degrees);

// Textures, reference counted: a destroyed texture still shown by a sprite stays until released.
// Textures made from identical bytes share one decoded picture.
THandle iTextureCreate(const char* fileName);
THandle iTextureCreateFromMemory(const void* data, int32_t size, int32_t tag);
void iTextureDestroy(THandle texture);
void iTextureMipLevelsSet(int32_t count);

// Sprites: a unit quad from a model file; scale (sx, sy) covers 1.6*sx x 1.6*sy world units.
// New sprites are hidden. Priority 0 is drawn in front of 1, 1 in front of 2; later-created in front.
// A model file that does not exist gives sprite 0. TextureSwap and TextureSet both show the texture
// given (a destroyed texture shows nothing); angles are degrees counter-clockwise.
THandle iSpriteCreate(const char* modelFile, THandle camera);
void iSpriteTextureSwap(THandle sprite, THandle texture);
void iSpriteTextureSet(THandle sprite, THandle texture);
void iSpriteLocationSet(THandle sprite, const Vector2& location);
void iSpriteLocation(THandle sprite, Vector2& location);
void iSpriteScale(THandle sprite, Vector2& scale);
// 1 while the sprite is shown, 0 when hidden or unknown.
int32_t iSpriteShown(THandle sprite);
int32_t iSpritePriority(THandle sprite);
void iSpriteScaleSet(THandle sprite, const Vector2& scale);
void iSpriteOrientationSet(THandle sprite, float degrees);
void iSpriteColorSet(THandle sprite, float r, float g, float b, float a);
void iSpritePrioritySet(THandle sprite, int32_t priority);
void iSpriteShow(THandle sprite);
void iSpriteHide(THandle sprite);
void iSpriteRender(THandle sprite, int32_t mode);  // draws the sprite at once and presents
void iSpriteDestroy(THandle sprite);

// Particles, in the camera's 3D space: world (x, y) of a sprite is (x*5.5/16, y*5.5/16, 0) here.
// They are drawn in front of the sprites of priority 2 and behind those of priorities 1 and 0.
// Render modes 1 and 4 add light; the others blend by alpha. Gravity is an acceleration (units per
// second squared); air resistance r damps velocities by a factor exp(-|r| * 0.1) per second.
// Colours run from `from` to `to` over a particle's life, which ends faded out. Emit(count, spread)
// makes count / 10 particles (fractions carry over to the next call), each drifting randomly at up
// to 0.45 * spread units per second (the engine's own generator); the scale ranges give each
// particle a random size at birth and at death (scale 1 is 0.18 units of particle space across).
// A system never holds more than its maximum: when full, the oldest particles make way.
THandle iParticleCreate(const char* textureFile, int32_t maxCount);
void iParticleRenderModeSet(THandle system, int32_t mode);
void iParticleGravitySet(THandle system, const Vector3& gravity);
void iParticleAirResistanceSet(THandle system, float resistance);
void iParticleColorSet(THandle system, const Vector3& from, const Vector3& to);
void iParticleLifeTimeSet(THandle system, float seconds);
void iParticleShow(THandle system);
// Hides the system and lets its living particles go, so showing it again starts empty.
void iParticleHide(THandle system);
void iParticleDestroy(THandle system);
THandle iParticleEmitterCreate(THandle system);
void iParticleEmitterLocationSet(THandle emitter, const Vector3& location);
void iParticleEmitterDirectionSet(THandle emitter, const Vector3& from, const Vector3& to);
void iParticleEmitterSpeedSet(THandle emitter, float from, float to);
void iParticleEmitterScaleSet(THandle emitter, const Vector2& startRange, const Vector2& endRange);
void iParticleEmitterEmit(THandle emitter, int32_t count, int32_t spread);
void iParticleEmitterDestroy(THandle emitter);

// Sounds (WAV). Play starts unless already playing; PlayNow restarts at once.
THandle iSoundCreate(const char* fileName, int32_t flags);
void iSoundPlay(THandle sound, int32_t flags);
void iSoundPlayNow(THandle sound, int32_t flags);
int32_t iSoundPlaying(THandle sound);
void iSoundDestroy(THandle sound);

// Text: single-byte MIK strings. Prints stay on screen until iPrintsHide; a print at the place of
// an earlier one (same location, scale and font) replaces it. The location is the top left of the
// line: the text starts there and its line (kFontWorldLineHeight * scale.y tall) hangs below it.
// Spacing adds spacing * scale.x world units after every character.
THandle iFontCreate(const char* fileName, THandle camera);
void iPrint(const char* text, const Vector2& location, const Vector2& scale, float spacing, THandle font);
void iPrintColorSet(float r, float g, float b, float a);
void iPrintsHide();
// How far a text printed with this horizontal scale, spacing and font reaches from its location:
// its characters' advances and the spacing between them, in world units (0 without the font). A
// text printed at x - width ends where one printed at x would start.
float iPrintWidth(const char* text, float scaleX, float spacing, THandle font);

// Input. Key codes are DirectInput scan codes. iKeyClick and iMouseButtonClick report a press made
// since the previous run event, for the whole of the run event. iMouseReset takes 0..1 from the
// left and top.
int32_t iKeyDown(int32_t code);
int32_t iKeyClick(int32_t code);
float iMouseX();  // 0..1 from the left of the logical screen
float iMouseY();  // 0..1 from the top
int32_t iMouseButtonClick(int32_t button);
void iMouseReset(const Vector2& location);
// Text input, for the fields the player types into. While it is on, the characters the player's
// keyboard layout types are collected; iTextTyped gives those typed since the previous run event
// (UTF-8), for the whole of the run event. While it is off nothing is collected, no input method
// window opens, and keys are only keys.
void iTextInputEnable(int32_t enable);
const char* iTextTyped();

// System. Escape ends the engine only after iEscEnable(1).
double iSystemTimer();  // seconds
void iExit();
void iEscEnable(int32_t enable);
void iWindowsMouseHide(int32_t hide);
