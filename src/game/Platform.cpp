/*
 * Init gives the platform its half sizes, sprite and picture, so Game's block textures must exist
 * by then; a changed centre reaches the sprite only through Place.
 */
#include "game/Platform.h"

#include "game/Game.h"
#include "level/Limits.h"
#include "level/Resources.h"

TPlatform::~TPlatform() {
  iSpriteDestroy(FSprite);
}

void TPlatform::Init(uint8_t kind) {
  FX = 0;
  FY = -4;
  FHalfHeight = kPlatformHalfHeight;
  FHalfWidth = kPlatformHalfWidth;
  FKind = kind;
  FSprite = NewGameSprite();
  iSpriteScaleSet(FSprite, Vector2(4.5f, 2.5f));
  iSpriteTextureSet(FSprite, Game->FBlockTextures[kind]);
}

void TPlatform::Place() {
  iSpriteLocationSet(FSprite, Vector2(static_cast<float>(FX), static_cast<float>(FY)));
}
