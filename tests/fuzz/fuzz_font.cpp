// Our font file reader on any bytes: iFontCreate gives a font or 0 and never reads outside the file,
// and a font it accepts draws every one of the 256 codes without a fault. No allocation is larger
// than the file plus the atlas as RGBA pixels (four times the file).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

const char* const kFontFile = "data\\fuzz.wid";

// The CPU drawing on an 800 x 600 picture, made once: the prints are drawn as the game would.
SceneRenderer& Renderer() {
  static SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32);
  static SceneRenderer* renderer = new SceneRenderer(target);
  return *renderer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteFile(kFontFile, data, size);
  FuzzWatchAllocations();
  const THandle font = iFontCreate(kFontFile, Camera);
  FuzzCheckAllocations(size, 4, 64 * 1024);
  if (!font) return 0;
  char text[256];
  for (int code = 1; code < 256; ++code) text[code - 1] = char(code);
  text[255] = 0;
  iPrint(text, Vector2(-16, 0), Vector2(1, 1), 0.1f, font);
  Renderer().Draw();
  iPrintsHide();
  // The engine has no call to destroy a font; the game makes one for the whole run.
  TheScene().fonts.erase(font);
  return 0;
}
