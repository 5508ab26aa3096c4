// assetgen GAMEFOLDER [--contact-sheet FILE.png]: writes every picture, pack, sound, tune, the font,
// the model and the particle texture the game reads. The same bytes on every run.
#include <cstdio>
#include <cstring>
#include <exception>

#include "Output.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: assetgen GAMEFOLDER [--contact-sheet FILE.png]\n");
    return 2;
  }
  try {
    Output out(argv[1]);
    GenerateGameArt(out);
    GenerateUiArt(out);
    GenerateAudio(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
