/*
 * Turns the engine's key queries, typed text and pointer position into forms the screens use
 * directly. HeldModifiers and BossModifiers pack their answers into the same bit layout, so the
 * two can be compared as plain numbers.
 */
#include "core/Input.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "engine/Engine.h"
#include "platform/Platform.h"
#include "protocol/MikText.h"

namespace {

constexpr uint8_t MaxFieldLength = 10;

}  // namespace

bool Pressed(int32_t code) {
  return iKeyClick(code) != 0;
}

bool Held(int32_t code) {
  return iKeyDown(code) != 0;
}

bool AltHeld() {
  return Held(keyLeftAlt) || Held(keyRightAlt);
}

uint8_t HeldModifiers() {
  uint8_t set = 0;
  if (Held(keyLeftShift) || Held(keyRightShift)) set |= modShift;
  if (AltHeld()) set |= modAlt;
  if (Held(keyLeftCtrl) || Held(keyRightCtrl)) set |= modCtrl;
  return set;
}

// Any nonzero settings byte counts as set: BossShift and BossCtrl alone give 1 | 4 = 5.
uint8_t BossModifiers() {
  return (Settings.BossShift ? modShift : 0) | (Settings.BossAlt ? modAlt : 0) |
         (Settings.BossCtrl ? modCtrl : 0);
}

int32_t FirstPressedKey() {
  for (int32_t code = 1; code <= 255; ++code)
    if (Pressed(code)) return code;
  return 256;
}

bool PointerPosition(double& x, double& y) {
  if (!PlatformPointerPosition(x, y)) return false;
  iSpriteLocationSet(CursorSprite, Vector2(static_cast<float>(x), static_cast<float>(y)));
  return true;
}

std::string TypedText() {
  return MikFromTyped(iTextTyped());
}

// Appending comes before Backspace: a full field drops a letter typed in the same frame, then goes
// from 10 to 9. The check for Length > 0 keeps an empty field from wrapping to 255.
void TypeIntoField(TShortString10& field, std::string_view typed, int32_t key) {
  if (field.Length > MaxFieldLength) field.Length = MaxFieldLength;  // a damaged file's length
  for (char c : typed) {
    if (field.Length >= MaxFieldLength) break;
    field.Chars[field.Length++] = static_cast<uint8_t>(c);
  }
  if (key == keyBackspace && field.Length > 0) --field.Length;
}
