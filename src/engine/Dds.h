// Our own reader for DirectDraw Surface pictures: uncompressed RGB(A)/luminance and DXT1, DXT3 and
// DXT5 block compression; the first mip level only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

bool IsDds(const void* data, size_t size);
// Decodes to rows of RGBA bytes from the top. False (and rgba untouched) for damaged or
// unsupported data; never reads past size.
bool DecodeDds(const void* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);
