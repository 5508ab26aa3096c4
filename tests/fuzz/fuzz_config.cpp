// "wdata\config.ini", the promotion screen's description, as a player's folder could hold it: the
// screen loads (enabled with every button and the exit button last, or disabled), and an enabled
// screen runs its frames of hover tests, drawing and countdown without a fault. Its sprites and
// textures go with it.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "promo/Share.h"

namespace {

const char* const kFile = "wdata\\config.ini";

// The promotion screen's pictures, each kept by one texture for the whole run: identical bytes share
// one decoded picture, so every input reads the files but decodes none of them again.
void KeepPicturesDecoded() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* name : {"wdata\\thanks.png", "wdata\\site.png", "wdata\\site_hover.png", "wdata\\exit.png",
                           "wdata\\exit_hover.png", "wdata\\exit_wait.png"})
    iTextureCreate(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  KeepPicturesDecoded();
  FuzzWriteFile(kFile, data, size);
  FuzzWatchAllocations();
  auto screen = std::make_unique<TShareScreen>();
  screen->Load();
  FuzzCheckAllocations(size, 2, size_t(4096) * 4096 * 4 + 64 * 1024);
  if (!screen->FEnabled) return 0;
  FUZZ_CHECK(screen->FButtonCount >= 1);
  FUZZ_CHECK(screen->FButtons.size() == size_t(screen->FButtonCount));
  FUZZ_CHECK(screen->FButtons.back()->IsExit());
  for (int frame = 0; frame < 3; ++frame) {
    screen->UpdateHover();
    screen->Frame();
  }
  iPrintsHide();
  return 0;
}
