// tw_png_pixels FILE.png   writes the picture's width and height on a line, then its pixels as RGB
//                          bytes, row by row, to standard output: what a picture shows, whatever
//                          the PNG encoder made of it (filters, compression). Exit status 1 and a
//                          message when the file cannot be read.
#define SDL_MAIN_HANDLED  // a plain main on every platform
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tw_png_pixels FILE.png\n");
    return 2;
  }
  SDL_Surface* read = IMG_Load(argv[1]);
  SDL_Surface* rgb = read ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  if (!rgb) {
    std::fprintf(stderr, "tw_png_pixels: %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  std::printf("%d %d\n", rgb->w, rgb->h);
  const auto* pixels = static_cast<const unsigned char*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y) std::fwrite(pixels + y * rgb->pitch, 3, size_t(rgb->w), stdout);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(read);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
