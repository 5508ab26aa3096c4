/*
 * Parses a compiled gettext catalogue held in memory, in either byte order. ReadMagic must succeed
 * first, since it proves the header is present and sets the byte order for every later Word.
 * ReadMoCatalogue then checks both tables against the file size and pairs originals with
 * translations by index.
 */
#include "core/MoCatalogue.h"

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
constexpr size_t kHeaderSize = 28;

class TMoReader {
 public:
  explicit TMoReader(const std::vector<uint8_t>& bytes) : FBytes(bytes) {}

  bool ReadMagic() {
    if (FBytes.size() < kHeaderSize) return false;
    // The magic number is read as little-endian first; a big-endian file then shows it reversed,
    // which turns swapping on.
    FSwapped = false;
    const uint32_t magic = Word(0);
    if (magic == kSwappedMagic) FSwapped = true;
    return magic == kMagic || magic == kSwappedMagic;
  }

  // Does no bounds check: the caller must already know that four bytes exist at the offset.
  uint32_t Word(size_t offset) const {
    const uint8_t* p = FBytes.data() + offset;
    const uint32_t little =
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    const uint32_t big = uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    return FSwapped ? big : little;
  }

  // Subtracts rather than adds, so huge values cannot wrap. In a 100-byte file, offset 96 with
  // length 8 fails because 8 > 4.
  bool Fits(uint64_t offset, uint64_t length) const {
    return offset <= FBytes.size() && length <= FBytes.size() - offset;
  }

  // The string of table entry `index` of the table at `table`: its bytes up to the first NUL (the
  // singular of a plural entry), which must lie within its stated length plus the closing NUL.
  bool String(uint32_t table, uint32_t index, std::string& out) const {
    const uint64_t slot = uint64_t(table) + uint64_t(index) * 8;
    if (!Fits(slot, 8)) return false;
    const uint32_t length = Word(size_t(slot)), offset = Word(size_t(slot) + 4);
    // The 64-bit sum keeps a length of 0xFFFFFFFF from wrapping to 0. The NUL required at the end
    // stops the scan below inside the file.
    if (!Fits(offset, uint64_t(length) + 1) || FBytes[size_t(offset) + length] != 0) return false;
    const char* start = reinterpret_cast<const char*>(FBytes.data() + offset);
    out.assign(start, std::char_traits<char>::length(start));
    return true;
  }

 private:
  const std::vector<uint8_t>& FBytes;
  bool FSwapped = false;
};

}  // namespace

bool ReadMoCatalogue(const std::vector<uint8_t>& bytes, TCatalogue& catalogue, std::string& error) {
  catalogue.clear();
  TMoReader reader(bytes);
  if (!reader.ReadMagic()) {
    error = "not a gettext catalogue";
    return false;
  }
  const uint32_t count = reader.Word(8), originals = reader.Word(12), translations = reader.Word(16);
  if (!reader.Fits(originals, uint64_t(count) * 8) || !reader.Fits(translations, uint64_t(count) * 8)) {
    error = "damaged catalogue (tables outside the file)";
    return false;
  }
  // Collected separately so that an error at a later entry leaves the caller's catalogue empty,
  // not half filled.
  TCatalogue read;
  for (uint32_t i = 0; i < count; ++i) {
    std::string id, text;
    if (!reader.String(originals, i, id) || !reader.String(translations, i, text)) {
      error = "damaged catalogue (entry " + std::to_string(i) + ")";
      return false;
    }
    // emplace keeps the first translation when an id occurs twice.
    if (!id.empty() && !text.empty()) read.emplace(std::move(id), std::move(text));
  }
  catalogue = std::move(read);
  return true;
}
