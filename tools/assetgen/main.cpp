// assetgen GAMEFOLDER [--contact-sheet FILE.png]: writes every picture, pack, sound, tune, the font,
// the model and the particle texture the game reads. The same bytes on every run. With
// --contact-sheet it also renders every picture it wrote into one labelled PNG for review.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "ContactSheet.h"
#include "Output.h"

int main(int argc, char** argv) {
  const bool sheet = argc == 4 && std::strcmp(argv[2], "--contact-sheet") == 0;
  if (argc != 2 && !sheet) {
    std::fprintf(stderr, "usage: assetgen GAMEFOLDER [--contact-sheet FILE.png]\n");
    return 2;
  }
  try {
    Output out(argv[1]);
    GenerateGameArt(out);
    GenerateUiArt(out);
    GenerateAudio(out);
    if (sheet) WriteContactSheet(out, argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
