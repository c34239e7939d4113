#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/image/Image.h"

// The picture file formats the texture loader reads, told apart by their bytes.
enum ImageFileFormat {
    IFF_UNKNOWN = -1,
    IFF_BMP = 0,
    IFF_JPEG = 1,
    IFF_TGA = 2,
    IFF_PNG = 3,
    IFF_DDS = 4,
};

// BMP, PNG, JPEG and DDS by their signatures; anything else that parses as a
// TGA header counts as TGA (the format has no signature).
ImageFileFormat DetectImageFormat(const uint8_t* data, size_t size);

// Each decoder reads exactly [data, data + size) and either fills out
// completely and answers true, or leaves it empty and answers false: malformed
// or truncated bytes, a picture larger than the limits, or memory that cannot
// be had give no image.
bool DecodeImage(const uint8_t* data, size_t size, CImage& out, ImageFileFormat* format = nullptr,
                 const ImageLimits& limits = ImageLimits());
bool DecodeBmp(const uint8_t* data, size_t size, CImage& out, const ImageLimits& limits = ImageLimits());
bool DecodeTga(const uint8_t* data, size_t size, CImage& out, const ImageLimits& limits = ImageLimits());
// The stored sample values as they are: gamma and colour-space chunks are not
// applied, and 16-bit samples are rounded to 8 bits.
bool DecodePng(const uint8_t* data, size_t size, CImage& out, const ImageLimits& limits = ImageLimits());
bool DecodeJpeg(const uint8_t* data, size_t size, CImage& out, const ImageLimits& limits = ImageLimits());
// The top level of a plain 2D surface: uncompressed (16, 24 or 32 bits with
// masks, luminance, alpha) or DXT1 to DXT5.
bool DecodeDds(const uint8_t* data, size_t size, CImage& out, const ImageLimits& limits = ImageLimits());

// The eight alpha values of a DXT5 block from its two endpoints: seven steps
// from a0 to a1 when a0 > a1, else five steps and then 0 and 255.
void Dxt5AlphaValues(int a0, int a1, int values[8]);

// The top level of a block-compressed DDS file as it is stored, for a
// texture of the same format: the FourCC (DXT1 to DXT5, equal to the
// Direct3D format's value), the sides and the blocks, rows of blocks packed
// from the top. False for any other file, and when the file holds fewer
// bytes than its blocks or its sides are outside the limits.
struct DdsBlocks {
    uint32_t fourCc = 0;
    int width = 0;
    int height = 0;
    const uint8_t* blocks = nullptr;
    size_t rowBytes = 0; // one row of 4-texel-high blocks
    size_t rows = 0;
};
bool ReadDdsBlocks(const uint8_t* data, size_t size, DdsBlocks& out, const ImageLimits& limits = ImageLimits());
