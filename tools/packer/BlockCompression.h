#pragma once
#include <cstdint>
#include <vector>

#include "platform/image/Image.h"

// Block compression of textures for the texture archives: a picture becomes
// a DDS file of one level, DXT1 when it is opaque and DXT5 when it carries
// alpha. The device samples such textures as they are stored, at an eighth
// (DXT1) or a quarter (DXT5) of their 32-bit size.

// One 4 × 4 block of B, G, R, A texels (the layout of CImage), row by row.
using BlockTexels = uint8_t[16][4];

// The 8 bytes of a colour block in four-colour mode (colour 0 above colour
// 1), the endpoints fitted along the block's main axis of colour and refined
// by least squares; a block of one colour gives that colour exactly, as far
// as 5:6:5 holds it.
void EncodeColourBlock(const BlockTexels& texels, uint8_t out[8]);

// The 8 bytes of a DXT5 alpha block: whichever of the eight- and six-value
// modes gives the smaller error.
void EncodeAlphaBlock(const BlockTexels& texels, uint8_t out[8]);

// Whether a picture can be stored block-compressed: both sides a multiple of 4.
bool CanCompress(const CImage& image);

// The DDS file of the picture (DXT1 or DXT5 by hasAlpha). Empty when it
// cannot be compressed.
std::vector<uint8_t> EncodeDds(const CImage& image);
