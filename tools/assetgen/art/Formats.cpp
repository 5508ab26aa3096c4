// The sprite model and the particle texture: tiny files in fixed formats.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtParts.h"

Bytes SpriteModel() {
  // A DirectX text mesh: one unit quad facing the camera, texture corners matching the picture's.
  const std::string text =
      "xof 0303txt 0032\n"
      "Mesh Quad {\n"
      " 4;\n"
      " -0.5;-0.5;0.0;,\n"
      " 0.5;-0.5;0.0;,\n"
      " 0.5;0.5;0.0;,\n"
      " -0.5;0.5;0.0;;\n"
      " 2;\n"
      " 3;0,2,1;,\n"
      " 3;0,3,2;;\n"
      " MeshNormals {\n"
      "  1;\n"
      "  0.0;0.0;-1.0;;\n"
      "  2;\n"
      "  3;0,0,0;,\n"
      "  3;0,0,0;;\n"
      " }\n"
      " MeshTextureCoords {\n"
      "  4;\n"
      "  0.0;1.0;,\n"
      "  1.0;1.0;,\n"
      "  1.0;0.0;,\n"
      "  0.0;0.0;;\n"
      " }\n"
      "}\n";
  return Bytes(text.begin(), text.end());
}

static void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

static Bytes DdsHeader(uint32_t size) {
  Bytes h = {'D', 'D', 'S', ' '};
  PutU32(h, 124);                             // header size
  PutU32(h, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  PutU32(h, size);                            // height
  PutU32(h, size);                            // width
  PutU32(h, size * 4);                        // pitch
  PutU32(h, 0);                               // depth
  PutU32(h, 0);                               // mipmap count
  for (int i = 0; i < 11; ++i) PutU32(h, 0);
  PutU32(h, 32);          // pixel format size
  PutU32(h, 0x40 | 0x1);  // RGB with alpha
  PutU32(h, 0);           // no FourCC
  PutU32(h, 32);          // bits per pixel
  PutU32(h, 0x00ff0000);  // red mask
  PutU32(h, 0x0000ff00);  // green mask
  PutU32(h, 0x000000ff);  // blue mask
  PutU32(h, 0xff000000);  // alpha mask
  PutU32(h, 0x1000);      // caps: texture
  for (int i = 0; i < 4; ++i) PutU32(h, 0);
  return h;
}

Bytes ParticleClot() {
  constexpr int kSize = 64;
  Bytes dds = DdsHeader(kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = (x + 0.5 - kSize / 2.0) / (kSize / 2.0);
      const double dy = (y + 0.5 - kSize / 2.0) / (kSize / 2.0);
      const double r2 = std::min(1.0, dx * dx + dy * dy);
      // A soft core that falls smoothly to nothing at the edge.
      const double a = (1 - r2) * (1 - r2) * std::exp(-1.5 * r2);
      dds.insert(dds.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  }
  return dds;
}
