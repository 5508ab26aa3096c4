// The camera and the sprites of the retained scene.
#include <filesystem>

#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/WideName.h"

namespace {

// A handle that names no sprite, such as one already destroyed, gives null, and the setters below
// then do nothing.
Sprite* Find(THandle handle) {
  auto it = TheScene().sprites.find(handle);
  return it == TheScene().sprites.end() ? nullptr : &it->second;
}

// Looks on disk once per name and keeps the answer in the scene, a no as well as a yes, so a file
// added later goes unnoticed while that entry stands. An error while looking counts as no file.
bool ModelExists(const char* modelFile) {
  auto& models = TheScene().models;
  auto it = models.find(modelFile);
  if (it != models.end()) return it->second;
  std::error_code ec;
  bool exists = std::filesystem::is_regular_file(FsName(ResolvePath(modelFile)), ec);
  models[modelFile] = exists;
  return exists;
}

void ShowTexture(Sprite& sprite, THandle texture) {
  // Setting the same texture again must stop here: if it was destroyed while shown, TextureAddRef
  // would refuse it and the sprite would lose its picture.
  if (texture == sprite.texture) return;
  // The new reference is taken before the old one is given up; a handle with no live texture
  // leaves the sprite with 0.
  bool live = TextureAddRef(texture);
  TextureRelease(sprite.texture);
  sprite.texture = live ? texture : 0;
}

}  // namespace

THandle iCameraCreate(float, float, float, float) {
  Scene& s = TheScene();
  if (s.cameraHandle == 0) s.cameraHandle = NewHandle();
  return s.cameraHandle;
}

void iCameraLocationSet(THandle, const Vector3& location) {
  TheScene().camera = location;
}

void iCameraFovSet(THandle, float degrees) {
  // Both ends are shut out: 179 or 0.5 leaves the previous angle in place.
  if (degrees > 1 && degrees < 179) TheScene().fov = degrees;
}

THandle iSpriteCreate(const char* modelFile, THandle camera) {
  if (!modelFile || !ModelExists(modelFile)) return 0;
  Scene& s = TheScene();
  THandle handle = NewHandle();
  Sprite& sprite = s.sprites[handle];
  sprite.order = s.nextOrder++;
  // Only whether a camera was given is kept, not which one.
  sprite.cameraRelative = camera != 0;
  return handle;
}

// A picture change swaps the old texture out and the new one in; either way the last one given shows.
void iSpriteTextureSwap(THandle sprite, THandle texture) {
  iSpriteTextureSet(sprite, texture);
}

void iSpriteTextureSet(THandle sprite, THandle texture) {
  if (Sprite* s = Find(sprite)) ShowTexture(*s, texture);
}

void iSpriteLocationSet(THandle sprite, const Vector2& location) {
  if (Sprite* s = Find(sprite)) s->location = location;
}

// Leaves location untouched for an unknown sprite, so the caller needs a value in it beforehand.
void iSpriteLocation(THandle sprite, Vector2& location) {
  if (Sprite* s = Find(sprite)) location = s->location;
}

void iSpriteScale(THandle sprite, Vector2& scale) {
  if (Sprite* s = Find(sprite)) scale = s->scale;
}

int32_t iSpritePriority(THandle sprite) {
  const Sprite* s = Find(sprite);
  return s != nullptr ? s->priority : 0;
}

int32_t iSpriteShown(THandle sprite) {
  const Sprite* s = Find(sprite);
  return s != nullptr && s->shown ? 1 : 0;
}

void iSpriteScaleSet(THandle sprite, const Vector2& scale) {
  if (Sprite* s = Find(sprite)) s->scale = scale;
}

void iSpriteOrientationSet(THandle sprite, float degrees) {
  if (Sprite* s = Find(sprite)) s->angle = degrees;
}

void iSpriteColorSet(THandle sprite, float r, float g, float b, float a) {
  if (Sprite* s = Find(sprite)) {
    s->r = r;
    s->g = g;
    s->b = b;
    s->a = a;
  }
}

void iSpritePrioritySet(THandle sprite, int32_t priority) {
  if (Sprite* s = Find(sprite)) s->priority = priority;
}

void iSpriteShow(THandle sprite) {
  if (Sprite* s = Find(sprite)) s->shown = true;
}

void iSpriteHide(THandle sprite) {
  if (Sprite* s = Find(sprite)) s->shown = false;
}

void iSpriteDestroy(THandle sprite) {
  Sprite* s = Find(sprite);
  if (!s) return;
  // The reference goes back first, because the erase ends the life of the sprite that s points to.
  TextureRelease(s->texture);
  TheScene().sprites.erase(sprite);
}
