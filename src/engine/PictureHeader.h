// The format and size a picture declares in its header, read before decoding, so that a damaged or
// hostile file cannot make a decoder allocate gigabytes. Only formats whose header we read are
// decoded at all, each by the decoder of the format found here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// No picture of ours is larger; anything larger is taken as damaged.
constexpr uint32_t kMaxPictureSide = 4096;

enum class TPictureFormat { Unknown, Dds, Png, Jpeg, Bmp, Gif, Qoi, Webp, Tga };

struct TPictureHeader {
  TPictureFormat format = TPictureFormat::Unknown;
  uint32_t width = 0, height = 0;
};

// False when the bytes are no picture of a format we decode, or their header is cut short.
bool ReadPictureHeader(const void* data, size_t size, TPictureHeader& header);

// A header we read, of a picture no wider or taller than kMaxPictureSide and not empty.
bool PictureSizeAcceptable(const TPictureHeader& header);

// The bytes the picture file at path (a path on disk) decodes to, from its header alone: 4 a pixel
// for a picture of an acceptable size, 0 for any file the engine would not decode (unreadable,
// damaged, too large), which costs no memory either.
uint64_t PictureFileDecodedBytes(const std::string& path);
