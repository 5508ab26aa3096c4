/*
 * Reads back the files an Output has recorded, decodes them by extension and paints them into one
 * PNG. Collect turns the files into groups of labelled tiles, GroupHeight adds up the sheet's
 * height before the surface exists, and DrawTile then paints at the same spacing, so the layout
 * constants serve both passes and must stay in step. A picture that fails to decode keeps its
 * tile, with a null surface, and is shown as a text notice instead of stopping the run.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kColumns = 14;
constexpr int kCell = 150;
constexpr int kLabel = 16;
constexpr int kHeader = 24;
constexpr int kPad = 6;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

struct Tile {
  std::string label;
  SurfacePtr picture;
};

struct Group {
  std::string title;
  std::vector<Tile> tiles;
};

// A file that cannot be opened gives an empty vector, which the size checks in the decoders then
// reject.
Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Little-endian, with no bounds check: the caller must know that at + 3 lies inside b. The top
// byte is widened to unsigned first, because shifting a promoted int by 24 could run into the sign
// bit.
uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Lowercases its own copy of s, so tail must be given in lowercase.
bool EndsWith(std::string s, const std::string& tail) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Reader {
  const uint8_t* data;
  size_t left;
};

cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  // Cairo expects exactly length bytes, so a truncated picture has to fail here instead of giving
  // a short read.
  if (length > r->left) return CAIRO_STATUS_READ_ERROR;
  std::copy(r->data, r->data + length, out);
  r->data += length;
  r->left -= length;
  return CAIRO_STATUS_SUCCESS;
}

SurfacePtr DecodePng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) return {nullptr, cairo_surface_destroy};
  Reader reader{data, size};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
  // Cairo reports a failed decode through an error surface, not a null pointer, and that surface
  // still has to be released.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return {nullptr, cairo_surface_destroy};
  }
  return {s, cairo_surface_destroy};
}

// Uncompressed 32-bit DDS (BGRA, straight alpha) as the generator writes it.
SurfacePtr DecodeDds(const Bytes& b) {
  if (b.size() < 128 || b[0] != 'D' || b[1] != 'D' || b[2] != 'S') return {nullptr, cairo_surface_destroy};
  const int h = static_cast<int>(U32(b, 12)), w = static_cast<int>(U32(b, 16));
  // The product is taken in size_t because 40000 x 40000 x 4, for example, would overflow an int.
  if (w <= 0 || h <= 0 || b.size() < 128 + size_t(w) * h * 4) return {nullptr, cairo_surface_destroy};
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* px = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &b[128 + (size_t(y) * w + x) * 4];
      const uint32_t a = p[3];
      // Cairo's ARGB32 is premultiplied, one native 32-bit word per pixel, so each colour is
      // scaled by alpha: 200 at alpha 128 becomes 200 * 128 / 255 = 100.
      auto* out = reinterpret_cast<uint32_t*>(px + y * stride) + x;
      *out = a << 24 | (p[2] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[0] * a / 255);
    }
  cairo_surface_mark_dirty(s);
  return {s, cairo_surface_destroy};
}

// A pack's index has no count: entry 0's offset tells where the index ends.
std::vector<Tile> PackTiles(const Bytes& b, const std::string& name) {
  std::vector<Tile> tiles;
  // A first offset of 24 means three 8-byte index entries. This check also keeps the index reads
  // in the loop inside b.
  if (b.size() < 8 || U32(b, 0) % 8 != 0 || U32(b, 0) > b.size()) return tiles;
  const size_t count = U32(b, 0) / 8;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t offset = U32(b, 8 * i), size = U32(b, 8 * i + 4);
    // Subtracting avoids the 32-bit wrap that offset + size could have. A bad entry ends the list
    // but keeps the tiles before it.
    if (offset > b.size() || size > b.size() - offset) break;
    tiles.push_back({name + " #" + std::to_string(i), DecodePng(b.data() + offset, size)});
  }
  return tiles;
}

// Single pictures share the first group; each pack gets a group of its own.
std::vector<Group> Collect(const Output& out) {
  std::vector<Group> groups(1);
  groups[0].title = "pictures";
  for (const std::string& name : out.Written()) {
    const Bytes bytes = ReadAll(std::filesystem::path(out.Folder()) / name);
    const std::string base = std::filesystem::path(name).filename().string();
    if (EndsWith(name, ".png"))
      groups[0].tiles.push_back({base, DecodePng(bytes.data(), bytes.size())});
    else if (EndsWith(name, ".dds"))
      groups[0].tiles.push_back({base, DecodeDds(bytes)});
    else if (EndsWith(name, ".dat"))
      groups.push_back({name, PackTiles(bytes, base)});
  }
  return groups;
}

int GroupHeight(const Group& g) {
  // Rounds up to whole rows: 15 tiles give (15 + 13) / 14 = 2 rows, so the group is 24 + 2 * 172 =
  // 368 pixels high. A group without tiles still takes its header.
  const int rows = (static_cast<int>(g.tiles.size()) + kColumns - 1) / kColumns;
  return kHeader + rows * (kCell + kLabel + kPad);
}

void Checkerboard(cairo_t* cr, double x, double y) {
  for (int cy = 0; cy < kCell; cy += 10)
    for (int cx = 0; cx < kCell; cx += 10) {
      const bool dark = ((cx + cy) / 10) % 2;
      cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.82 : 0.94);
      cairo_rectangle(cr, x + cx, y + cy, 10, 10);
      cairo_fill(cr);
    }
}

void DrawTile(cairo_t* cr, const Tile& t, double x, double y) {
  Checkerboard(cr, x, y);
  if (t.picture) {
    const int w = cairo_image_surface_get_width(t.picture.get());
    const int h = cairo_image_surface_get_height(t.picture.get());
    // Shrinks but does not enlarge: a 300 x 100 picture gets 0.5 and is centred as 150 x 50, while
    // a 32 x 32 one keeps its size.
    const double s = std::min(1.0, std::min(double(kCell) / w, double(kCell) / h));
    cairo_save(cr);
    cairo_translate(cr, x + (kCell - w * s) / 2, y + (kCell - h * s) / 2);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, t.picture.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  } else {
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_move_to(cr, x + 8, y + kCell / 2.0);
    cairo_show_text(cr, "not a picture");
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
  cairo_move_to(cr, x + 2, y + kCell + 12);
  cairo_show_text(cr, t.label.c_str());
}

}  // namespace

void WriteContactSheet(const Output& out, const std::string& pngFile) {
  const std::vector<Group> groups = Collect(out);
  int height = kPad;
  for (const Group& g : groups) height += GroupHeight(g);
  const int width = kPad + kColumns * (kCell + kPad);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  double y = kPad;
  for (const Group& g : groups) {
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
    cairo_move_to(cr, kPad, y + 17);
    cairo_show_text(cr, (g.title + "  (" + std::to_string(g.tiles.size()) + ")").c_str());
    cairo_set_font_size(cr, 11);
    for (size_t i = 0; i < g.tiles.size(); ++i)
      DrawTile(cr, g.tiles[i], kPad + (i % kColumns) * (kCell + kPad),
               y + kHeader + (i / kColumns) * (kCell + kLabel + kPad));
    y += GroupHeight(g);
  }
  cairo_destroy(cr);
  // The status is kept until the surface is released, so the throw below does not leak it.
  const cairo_status_t status = cairo_surface_write_to_png(sheet, pngFile.c_str());
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pngFile);
}
