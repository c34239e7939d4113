// DirectDraw surfaces: the 'DDS ' magic, the 124-byte header and the top
// level of a 2D surface. Cube maps and volumes are refused.
#include <cstring>

#include "platform/image/ImageDecoders.h"

namespace {

// The magic plus the header; the pixel data is read from directly after it.
constexpr size_t HEADER = 4 + 124;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// Packs the four characters with the first one in the low byte, the order in which the header's
// FourCC field is read.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return (uint32_t)(uint8_t)a | ((uint32_t)(uint8_t)b << 8) | ((uint32_t)(uint8_t)c << 16) |
           ((uint32_t)(uint8_t)d << 24);
}

// Scales a masked field to 0..255. The shift finds the mask's lowest set bit, and max is the
// field's full value. For example, mask 0x7C00 gives shift 10 and max 31, and a field of 16 gives
// 16*255/31 = 131. The 64-bit product keeps a 32-bit field times 255 from overflowing.
uint8_t MaskedValue(uint32_t pixel, uint32_t mask, uint8_t absent) {
    if (!mask)
        return absent;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    uint32_t max = mask >> shift;
    return (uint8_t)((uint64_t)((pixel & mask) >> shift) * 255u / max);
}

// Scales the 5-, 6- and 5-bit fields to 0..255, so 31 and 63 both become 255.
void Expand565(uint16_t c, int rgb[3]) {
    rgb[0] = ((c >> 11) & 31) * 255 / 31;
    rgb[1] = ((c >> 5) & 63) * 255 / 63;
    rgb[2] = (c & 31) * 255 / 31;
}

// The colour half of a DXT block into 16 texels of B, G, R, A (alpha 255, or
// 0 for DXT1's transparent index when threeColour).
void DecodeColourBlock(const uint8_t* block, bool allowThreeColour, uint8_t texels[16][4]) {
    uint16_t c0 = ReadLe16(block), c1 = ReadLe16(block + 2);
    int palette[4][4];
    int a[3], b[3];
    Expand565(c0, a);
    Expand565(c1, b);
    for (int i = 0; i < 3; ++i) {
        palette[0][i] = a[i];
        palette[1][i] = b[i];
        // Four-colour mode applies when c0 > c1, and always for DXT2 to DXT5. With endpoints 255
        // and 0 the middle entries are 170 and 85. Three-colour mode gives the midpoint 127, and
        // index 3 becomes black.
        if (c0 > c1 || !allowThreeColour) {
            palette[2][i] = (2 * a[i] + b[i]) / 3;
            palette[3][i] = (a[i] + 2 * b[i]) / 3;
        } else {
            palette[2][i] = (a[i] + b[i]) / 2;
            palette[3][i] = 0;
        }
    }
    palette[0][3] = palette[1][3] = palette[2][3] = 255;
    palette[3][3] = (c0 <= c1 && allowThreeColour) ? 0 : 255;
    uint32_t bits = ReadLe32(block + 4);
    for (int t = 0; t < 16; ++t) {
        const int* p = palette[(bits >> (2 * t)) & 3];
        // The palette is built as R, G, B, but texels are stored as B, G, R, A.
        texels[t][0] = (uint8_t)p[2], texels[t][1] = (uint8_t)p[1], texels[t][2] = (uint8_t)p[0];
        texels[t][3] = (uint8_t)p[3];
    }
}

// DXT3 stores sixteen 4-bit alphas, two texels per byte with the low nibble first; multiplying by
// 17 maps 15 to 255.
void DecodeExplicitAlpha(const uint8_t* block, uint8_t texels[16][4]) {
    for (int t = 0; t < 16; ++t) {
        int nibble = (block[t / 2] >> ((t & 1) * 4)) & 15;
        texels[t][3] = (uint8_t)(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t texels[16][4]) {
    int values[8];
    Dxt5AlphaValues(block[0], block[1], values);
    // The 48 bits of 3-bit indices in bytes 2 to 7 are gathered into one value, and texel t reads
    // bits 3t to 3t+2.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= (uint64_t)block[2 + i] << (8 * i);
    for (int t = 0; t < 16; ++t)
        texels[t][3] = (uint8_t)values[(bits >> (3 * t)) & 7];
}

// 1, 3 or 5 by the FourCC's kind of alpha; 0 for no block format.
int BlockKind(uint32_t fourCc) {
    if (fourCc == FourCc('D', 'X', 'T', '1'))
        return 1;
    if (fourCc == FourCc('D', 'X', 'T', '2') || fourCc == FourCc('D', 'X', 'T', '3'))
        return 3;
    if (fourCc == FourCc('D', 'X', 'T', '4') || fourCc == FourCc('D', 'X', 'T', '5'))
        return 5;
    return 0;
}

bool DecodeCompressed(const uint8_t* p, size_t available, uint32_t fourCc, int width, int height, CImage& out) {
    int kind = BlockKind(fourCc);
    if (!kind)
        return false;
    size_t blockBytes = kind == 1 ? 8 : 16;
    size_t blocksX = ((size_t)width + 3) / 4, blocksY = ((size_t)height + 3) / 4;
    // The size is tested by division, so no product can overflow. A 10×6 DXT1 surface has 3×2
    // blocks and needs 48 bytes.
    if (available / blockBytes / blocksX < blocksY || !out.Allocate(width, height))
        return false;
    for (size_t by = 0; by < blocksY; ++by) {
        for (size_t bx = 0; bx < blocksX; ++bx) {
            const uint8_t* block = p + (by * blocksX + bx) * blockBytes;
            uint8_t texels[16][4];
            // DXT2 to DXT5 blocks carry 8 bytes of alpha first and then the colour half; DXT1
            // blocks are only colour.
            DecodeColourBlock(block + (kind == 1 ? 0 : 8), kind == 1, texels);
            if (kind == 3)
                DecodeExplicitAlpha(block, texels);
            else if (kind == 5)
                DecodeInterpolatedAlpha(block, texels);
            for (int t = 0; t < 16; ++t) {
                size_t x = bx * 4 + (t & 3), y = by * 4 + (t >> 2);
                // Blocks on the right and bottom edges cover texels past the surface, and those
                // texels are dropped.
                if (x < (size_t)out.width && y < (size_t)out.height)
                    std::memcpy(out.Row((int)y) + x * 4, texels[t], 4);
            }
        }
    }
    // DXT1's transparent index is a one-bit mask: the surface counts as opaque.
    out.hasAlpha = kind != 1;
    return true;
}

} // namespace

void Dxt5AlphaValues(int a0, int a1, int values[8]) {
    values[0] = a0, values[1] = a1;
    // With a0 > a1 the eight values form a ramp; otherwise there are six interpolated values plus
    // fixed 0 and 255. With a0 = 255 and a1 = 0, values[2] = 6*255/7 = 218.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i)
            values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i)
            values[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        values[6] = 0, values[7] = 255;
    }
}

bool DecodeDds(const uint8_t* data, size_t size, CImage& out, const ImageLimits& limits) {
    out.Clear();
    if (!data || size < HEADER || std::memcmp(data, "DDS ", 4) != 0 || ReadLe32(data + 4) != 124)
        return false;
    // Offsets from here are into the 124-byte header: flags at 4, height at 8, width at 12, pitch
    // at 16, pixel format at 72 (whose own size field must read 32) and caps2 at 108.
    const uint8_t* h = data + 4;
    uint32_t height = ReadLe32(h + 8);
    uint32_t width = ReadLe32(h + 12);
    uint32_t pitch = ReadLe32(h + 16);
    const uint8_t* pf = h + 72;
    if (ReadLe32(pf) != 32)
        return false;
    uint32_t flags = ReadLe32(pf + 4);
    uint32_t fourCc = ReadLe32(pf + 8);
    uint32_t bits = ReadLe32(pf + 12);
    uint32_t rMask = ReadLe32(pf + 16), gMask = ReadLe32(pf + 20), bMask = ReadLe32(pf + 24);
    uint32_t aMask = ReadLe32(pf + 28);
    uint32_t caps2 = ReadLe32(h + 108);
    if (caps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME))
        return false;
    if (!limits.Fits(width, height))
        return false;
    const uint8_t* p = data + HEADER;
    size_t available = size - HEADER;

    if (flags & DDPF_FOURCC) {
        // The image is cleared on failure because Allocate may already have run.
        if (!DecodeCompressed(p, available, fourCc, (int)width, (int)height, out)) {
            out.Clear();
            return false;
        }
        return true;
    }
    // Only pixel sizes of whole bytes, from one to four, are accepted.
    if (!(flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)) || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
    bool hasAlpha = (flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) && aMask;
    // A one-bit mask (A1R5G5B5) is a key, not a real alpha channel.
    bool realAlpha = hasAlpha && (aMask & (aMask - 1)) != 0;
    size_t bytes = bits / 8;
    // Rows are packed unless the header gives a plausible pitch.
    size_t stride = (size_t)width * bytes;
    // The header's pitch replaces the packed row length only when its flag is set and it is at
    // least that length.
    if (pitch >= stride && (ReadLe32(h + 4) & DDSD_PITCH))
        stride = pitch;
    if (available / stride < height || !out.Allocate((int)width, (int)height))
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = p + stride * y;
        uint8_t* dst = out.Row((int)y);
        for (uint32_t x = 0; x < width; ++x, dst += 4) {
            const uint8_t* s = src + x * bytes;
            // A three-byte pixel is put together from its low byte upward.
            uint32_t pixel = bytes == 1   ? s[0]
                             : bytes == 2 ? ReadLe16(s)
                             : bytes == 3 ? (ReadLe16(s) | ((uint32_t)s[2] << 16))
                                          : ReadLe32(s);
            // An alpha-only surface is white, and a missing mask falls back to the low byte.
            if (flags & DDPF_ALPHA) {
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = MaskedValue(pixel, aMask ? aMask : 0xff, 255);
            } else if (flags & DDPF_LUMINANCE) {
                dst[0] = dst[1] = dst[2] = MaskedValue(pixel, rMask, 0);
                dst[3] = hasAlpha ? MaskedValue(pixel, aMask, 255) : 255;
            } else {
                dst[0] = MaskedValue(pixel, bMask, 0);
                dst[1] = MaskedValue(pixel, gMask, 0);
                dst[2] = MaskedValue(pixel, rMask, 0);
                dst[3] = hasAlpha ? MaskedValue(pixel, aMask, 255) : 255;
            }
        }
    }
    out.hasAlpha = realAlpha || (flags & DDPF_ALPHA);
    return true;
}

bool ReadDdsBlocks(const uint8_t* data, size_t size, DdsBlocks& out, const ImageLimits& limits) {
    // The output is reset first so that a refusal leaves no fields from an earlier call.
    out = DdsBlocks();
    if (!data || size < HEADER || std::memcmp(data, "DDS ", 4) != 0 || ReadLe32(data + 4) != 124)
        return false;
    const uint8_t* h = data + 4;
    uint32_t height = ReadLe32(h + 8), width = ReadLe32(h + 12);
    const uint8_t* pf = h + 72;
    uint32_t fourCc = ReadLe32(pf + 8);
    int kind = BlockKind(fourCc);
    if (ReadLe32(pf) != 32 || !(ReadLe32(pf + 4) & DDPF_FOURCC) || !kind ||
        (ReadLe32(h + 108) & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) || !limits.Fits(width, height))
        return false;
    size_t rowBytes = ((size_t)width + 3) / 4 * (kind == 1 ? 8 : 16), rows = ((size_t)height + 3) / 4;
    // Rows here are rows of 4×4 blocks. The size is checked by division, as in DecodeCompressed.
    if ((size - HEADER) / rowBytes < rows)
        return false;
    out.fourCc = fourCc;
    out.width = (int)width;
    out.height = (int)height;
    // The output points into data without copying it, so data must outlive the blocks' use.
    out.blocks = data + HEADER;
    out.rowBytes = rowBytes;
    out.rows = rows;
    return true;
}
