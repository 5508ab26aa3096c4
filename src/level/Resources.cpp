/*
 * Wraps the engine's sprite, texture and sound calls and paces animations by the tick clock.
 */
#include "level/Resources.h"

#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/Platform.h"

THandle NewGameSprite() {
  return iSpriteCreate("data\\sprite.x", Camera);
}

THandle TextureFromBlock(const TPackBlock& block, int32_t tag) {
  if (block.Data == nullptr || block.Size <= 0) return 0;
  return iTextureCreateFromMemory(block.Data, block.Size, tag);
}

void SwitchPicture(THandle sprite, THandle from, THandle to) {
  iSpriteTextureSwap(sprite, from);
  iSpriteTextureSwap(sprite, to);
}

bool TickPassed(int32_t& lastTick, int32_t interval) {
  int32_t now = static_cast<int32_t>(GetTickCount());
  if (now - lastTick <= interval) return false;
  // Counting restarts from now, so a late call gives one step, not several: with interval 100, a
  // gap of 250 ms still yields one.
  lastTick = now;
  return true;
}

void PlaySoundNow(THandle sound) {
  if (Settings.SoundOn) iSoundPlayNow(sound, 0);
}
