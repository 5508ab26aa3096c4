// The floor for bench/realrun.sh: a bare SDL program that opens the game's 800 x 600 window and shows
// one static picture 75 times per second, presented the way the game presents without a GPU (SDL's
// software renderer into the window's surface, no OpenGL). It times its presents like tw_realgame,
// and answers each key press by changing its picture (tinted, then not), timed the same way.
// Usage: tw_floor --picture FILE.png --log FILE --end SECONDS
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "KeyStamps.h"
#include "PresentLog.h"

int main(int argc, char** argv) {
  static PresentLog presents(75 * 120);
  std::string picture, log;
  double end = 30;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--picture") picture = argv[i + 1];
    if (name == "--log") log = argv[i + 1];
    if (name == "--end") end = std::atof(argv[i + 1]);
  }
  if (picture.empty() || log.empty()) {
    SDL_Log("usage: tw_floor --picture FILE.png --log FILE --end SECONDS");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer ? IMG_LoadTexture(renderer, picture.c_str()) : nullptr;
  if (!texture) return 1;
  WatchKeyStamps(presents);
  SDL_ShowWindow(window);
  const auto start = std::chrono::steady_clock::now();
  bool running = true, tinted = false;
  for (long n = 1; running; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      running = running && e.type != SDL_QUIT;
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        tinted = !tinted;
        SDL_SetTextureColorMod(texture, 255, tinted ? 160 : 255, 255);
        presents.Answered();
      }
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    presents.Presented();
    running = running && presents.Elapsed() < end;
    std::this_thread::sleep_until(start + std::chrono::nanoseconds(n * 1000000000LL / 75));
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return presents.Write(log) ? 0 : 1;
}
