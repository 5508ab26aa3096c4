// Reading the files of the game folder, which players copy around and edit: only regular files are
// read (a folder, a FIFO or a device in place of a file is refused at once and never waited on),
// and never more bytes than a file of its kind can sensibly hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Size limits per kind of file, far above anything the game ships and small enough that a damaged
// or hostile file cannot exhaust memory or overflow a 32-bit size.
constexpr uint64_t kMaxPictureFileBytes = 96ull << 20;  // a 4096 x 4096 picture with its mip levels
constexpr uint64_t kMaxFontFileBytes = 65ull << 20;     // an 8192 x 8192 atlas and the glyph table
constexpr uint64_t kMaxSoundFileBytes = 16ull << 20;    // our longest sound lasts under a second
constexpr uint64_t kMaxTuneFileBytes = 32ull << 20;
constexpr uint64_t kMaxConfigFileBytes = 1ull << 20;
constexpr uint64_t kMaxLinkFileBytes = 64ull << 10;

enum class TFileRead { Ok, Missing, NotAFile, TooLarge, Failed };

// Why a read failed, for a line on stderr: "missing", "not a regular file", ...
const char* FileReadProblem(TFileRead result);

// Opens a path on disk for reading when it is a regular file, without blocking whatever it is.
// Returns the descriptor (the caller closes it), or -1 with the reason in result.
int OpenRegularFile(const std::string& path, TFileRead& result);

// Reads the whole regular file at path when it holds at most limit bytes.
TFileRead ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes);

// Identifies the file on disk: a file replaced or changed since has another identity.
struct TFileIdentity {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const TFileIdentity&) const = default;
};
bool RegularFileIdentity(const std::string& path, TFileIdentity& identity);
