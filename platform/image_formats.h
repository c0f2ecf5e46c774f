#pragma once
// The readers behind DecodeImage (internal to the platform layer).

#include <cstddef>
#include <cstdint>

#include "platform/image.h"

namespace Platform {

// The largest side of an image this layer reads.
constexpr std::uint32_t kLargestImageSide = 8192;

// Reads a DDS file; false for bytes that are not one of the plain textures or cube maps the layer
// reads.
bool ReadDds(const std::uint8_t* bytes, std::size_t size, Image& image, ImageInfo& info);

// Decodes one 4 x 4 block of a DXT format into 16 texels 0xAARRGGBB, rows top first.
void DecodeDxtBlock(D3DFORMAT format, const std::uint8_t* block, std::uint32_t texels[16]);

} // namespace Platform
