// Block compression of the texture archives' pictures: what the encoder
// writes decodes back close to the picture, in the format its alpha asks
// for, and only TGA entries of texture archives are compressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/archive/ArchiveTable.h"
#include "platform/image/ImageDecoders.h"
#include "tools/packer/BlockCompression.h"
#include "tools/packer/Manifest.h"

namespace {

using Painter = void (*)(int x, int y, uint8_t bgra[4]);

// Pixels are B, G, R, A; alpha is set to 255 before the painter runs, so painters that leave alpha
// alone give opaque pixels.
CImage Paint(int w, int h, bool alpha, Painter painter) {
    CImage image;
    EXPECT_TRUE(image.Allocate(w, h));
    image.hasAlpha = alpha;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.Row(y) + x * 4;
            p[3] = 255;
            painter(x, y, p);
        }
    return image;
}

// Colour and alpha errors are kept apart, since only pictures with alpha go through an alpha
// encoder.
struct Errors {
    double meanColour = 0; // mean absolute difference per colour channel
    int maxColour = 0;
    int maxAlpha = 0;
};

// Both pictures are taken to have the same size; the mean divides by the 3 * w * h colour samples.
Errors Compare(const CImage& a, const CImage& b) {
    Errors e;
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int i = 0; i < 4; ++i) {
                // Channel 3 is alpha, compared only for its largest difference.
                int d = std::abs(a.Row(y)[x * 4 + i] - b.Row(y)[x * 4 + i]);
                if (i == 3) {
                    e.maxAlpha = std::max(e.maxAlpha, d);
                } else {
                    sum += d;
                    e.maxColour = std::max(e.maxColour, d);
                }
            }
    e.meanColour = sum / (3.0 * a.width * a.height);
    return e;
}

// A 24-bit TGA, bottom row first.
std::vector<uint8_t> Tga(const CImage& image) {
    // An 18-byte TGA header: type 2 is uncompressed true colour, bytes 12 to 15 are the width and
    // height little-endian, and 16 is the bit depth.
    std::vector<uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = (uint8_t)image.width, b[13] = (uint8_t)(image.width >> 8);
    b[14] = (uint8_t)image.height, b[15] = (uint8_t)(image.height >> 8);
    b[16] = 24;
    // A zero descriptor byte means the first stored row is the bottom one, and the first three
    // bytes of each pixel are already in TGA's B, G, R order.
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            b.insert(b.end(), image.Row(y) + x * 4, image.Row(y) + x * 4 + 3);
    return b;
}

// Each case gives an upper bound on the errors after a round trip through EncodeDds and
// DecodeImage.
TEST(BlockCompression, PicturesComeBackCloseInTheFormatTheirAlphaAsks) {
    struct Case {
        const char* name;
        CImage image;
        const char* fourCc;
        double meanColour;
        int maxColour, maxAlpha;
    } cases[] = {
        // One colour that 5:6:5 holds exactly comes back exactly.
        {"flat", Paint(8, 8, false, [](int, int, uint8_t p[4]) { p[0] = 0x83, p[1] = 0x40, p[2] = 0xff; }), "DXT1", 0.0,
         0, 0},
        // Two such colours a block are its two endpoints.
        {"two colours a block",
         Paint(16, 8, false,
               [](int x, int y, uint8_t p[4]) {
                   // A checkerboard of blue and green, with red switching every four columns, so
                   // each 4×4 block holds exactly two colours.
                   bool a = ((x ^ y) & 1) != 0;
                   p[0] = a ? 0xff : 0x00, p[1] = a ? 0x00 : 0xff, p[2] = (x / 4) % 2 ? 0xff : 0x00;
               }),
         "DXT1", 0.0, 0, 0},
        // A smooth gradient, as the painted walls and skin are.
        {"gradient",
         Paint(64, 64, false,
               [](int x, int y, uint8_t p[4]) {
                   p[0] = (uint8_t)(x * 4), p[1] = (uint8_t)(y * 4), p[2] = (uint8_t)(255 - (x + y) * 2);
               }),
         "DXT1", 2.5, 10, 0},
        // Fine noise on a base colour: the worst a painted texture gives.
        {"noise",
         Paint(32, 32, false,
               [](int x, int y, uint8_t p[4]) {
                   // n stays within −20..20, since the left operand of % is never negative.
                   int n = ((x * 7919 + y * 104729) ^ (x * y * 31)) % 41 - 20;
                   p[0] = (uint8_t)(90 + n), p[1] = (uint8_t)(140 + n), p[2] = (uint8_t)(200 + n / 2);
               }),
         "DXT1", 8.0, 40, 0},
        // A cut-out keeps 0 and 255 exact; a soft edge stays close.
        {"cut-out",
         Paint(16, 16, true,
               [](int x, int y, uint8_t p[4]) {
                   p[0] = 40, p[1] = 80, p[2] = 160;
                   // Alpha 0 for x below 6, 60 + y * 8 (60..180) for x from 6 to 9, and 255 from x
                   // = 10.
                   p[3] = x < 6 ? 0 : (x < 10 ? (uint8_t)(60 + y * 8) : 255);
               }),
         "DXT5", 1.0, 4, 6},
        {"alpha ramp",
         Paint(16, 16, true,
               [](int x, int y, uint8_t p[4]) {
                   p[0] = p[1] = p[2] = 200;
                   // Alpha runs from 0 to 15 * 16 + 15 = 255 across the block.
                   p[3] = (uint8_t)(x * 16 + y);
               }),
         "DXT5", 1.5, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> dds = EncodeDds(c.image);
        // A 128-byte header plus 8 bytes per 4×4 block for DXT1 or 16 for DXT5; for example 16×8
        // opaque gives 128 + 8 * 8 = 192.
        ASSERT_EQ(dds.size(), 128 + (size_t)c.image.width * c.image.height / 16 * (c.image.hasAlpha ? 16 : 8));
        // The fourCC sits at bytes 84 to 87 of the header.
        EXPECT_EQ(std::string(dds.begin() + 84, dds.begin() + 88), c.fourCc);
        CImage decoded;
        ImageFileFormat format = IFF_UNKNOWN;
        ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), decoded, &format));
        EXPECT_EQ(format, IFF_DDS);
        ASSERT_EQ(decoded.width, c.image.width);
        ASSERT_EQ(decoded.height, c.image.height);
        EXPECT_EQ(decoded.hasAlpha, c.image.hasAlpha);
        Errors e = Compare(c.image, decoded);
        EXPECT_LE(e.meanColour, c.meanColour);
        EXPECT_LE(e.maxColour, c.maxColour);
        EXPECT_LE(e.maxAlpha, c.maxAlpha);
        DdsBlocks blocks;
        ASSERT_TRUE(ReadDdsBlocks(dds.data(), dds.size(), blocks));
        // The blocks start right after the 128-byte header and cover the rest of the file.
        EXPECT_EQ(blocks.blocks, dds.data() + 128);
        EXPECT_EQ(blocks.rows * blocks.rowBytes, dds.size() - 128);
    }
}

// A rich colour pattern, so many blocks have distinct endpoints that could come out in either
// order.
TEST(BlockCompression, OpaqueBlocksNeverUseTheTransparentIndex) {
    // Colour 0 must stay above colour 1, or DXT1 reads index 3 as transparent.
    CImage image = Paint(64, 64, false, [](int x, int y, uint8_t p[4]) {
        p[0] = (uint8_t)((x * 37 + y * 11) & 0xff), p[1] = (uint8_t)(y * 3), p[2] = (uint8_t)(x ^ y);
    });
    std::vector<uint8_t> dds = EncodeDds(image);
    for (size_t at = 128; at + 8 <= dds.size(); at += 8) {
        // Each DXT1 block is two little-endian 5:6:5 endpoints followed by 32 index bits.
        uint16_t c0 = (uint16_t)(dds[at] | dds[at + 1] << 8), c1 = (uint16_t)(dds[at + 2] | dds[at + 3] << 8);
        uint32_t bits = (uint32_t)dds[at + 4] | dds[at + 5] << 8 | dds[at + 6] << 16 | (uint32_t)dds[at + 7] << 24;
        // Equal endpoints are allowed only when every index is 0, which means colour 0 in either
        // mode.
        EXPECT_TRUE(c0 > c1 || bits == 0) << "block at " << at;
    }
    CImage decoded;
    // Decoding gives opaque alpha for every texel, so no index fell on the transparent entry.
    ASSERT_TRUE(DecodeDds(dds.data(), dds.size(), decoded));
    for (size_t i = 3; i < decoded.pixels.size(); i += 4)
        ASSERT_EQ(decoded.pixels[i], 255) << "texel " << i / 4;
}

TEST(BlockCompression, SidesThatAreNoMultipleOfFourStayAsTheyAre) {
    // Sides of 6 and 2 are no multiple of 4, and 1×1 is smaller than a block.
    for (auto [w, h] : {std::pair{6, 8}, std::pair{8, 2}, std::pair{1, 1}}) {
        CImage image = Paint(w, h, false, [](int, int, uint8_t p[4]) { p[0] = p[1] = p[2] = 9; });
        EXPECT_FALSE(CanCompress(image)) << w << "x" << h;
        EXPECT_TRUE(EncodeDds(image).empty()) << w << "x" << h;
    }
    // An empty picture cannot be compressed either.
    EXPECT_FALSE(CanCompress(CImage()));
}

TEST(BlockCompression, OnlyTgaEntriesOfTextureArchivesAreCompressed) {
    // Slots are found by file name, so the test does not depend on where in the archive table they
    // sit.
    int textureSlot = -1, modelSlot = -1;
    for (int s = 0; s < ARCHIVE_SLOT_COUNT; ++s) {
        std::string name = ArchiveFileName(s);
        if (name == "model/texture01.bin")
            textureSlot = s;
        if (name == "model/model01.bin")
            modelSlot = s;
    }
    ASSERT_GE(textureSlot, 0);
    ASSERT_GE(modelSlot, 0);
    CImage square =
        Paint(8, 8, false, [](int x, int y, uint8_t p[4]) { p[0] = (uint8_t)(x * 30), p[2] = (uint8_t)(y * 2); });
    CImage odd = Paint(6, 6, false, [](int, int, uint8_t p[4]) { p[1] = 200; });
    const std::vector<uint8_t> tga = Tga(square), oddTga = Tga(odd);
    const std::vector<uint8_t> text = {'h', 'g', 'm', '!'};
    ArchiveInputs inputs = EmptyArchiveInputs();
    // Of the texture slot's entries, only a.tga can be compressed: odd.tga is 6×6 and notes.txt is
    // no TGA.
    inputs[size_t(textureSlot)] = {{"model/a.tga", tga}, {"model/odd.tga", oddTga}, {"model/notes.txt", text}};
    inputs[size_t(modelSlot)] = {{"model/b.tga", tga}};

    // The count of entries turned into DDS, here 1; the entry's path and its place in the list
    // stay the same.
    EXPECT_EQ(CompressTextureEntries(inputs), 1);
    const std::vector<PackInput>& textures = inputs[size_t(textureSlot)];
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(textures[0].path, "model/a.tga");
    EXPECT_EQ(DetectImageFormat(textures[0].bytes.data(), textures[0].bytes.size()), IFF_DDS);
    CImage decoded;
    ASSERT_TRUE(DecodeImage(textures[0].bytes.data(), textures[0].bytes.size(), decoded));
    EXPECT_LE(Compare(square, decoded).meanColour, 4.0);
    // Entries that are not compressed keep their original bytes, as does the TGA in the model
    // archive.
    EXPECT_EQ(textures[1].bytes, oddTga);
    EXPECT_EQ(textures[2].bytes, text);
    EXPECT_EQ(inputs[size_t(modelSlot)][0].bytes, tga);
}

TEST(BlockCompression, TruncatedOrForeignFilesGiveNoBlocks) {
    CImage image = Paint(8, 8, true, [](int, int, uint8_t p[4]) { p[3] = 128; });
    std::vector<uint8_t> dds = EncodeDds(image);
    DdsBlocks blocks;
    // One byte short of the last block.
    std::vector<uint8_t> cut(dds.begin(), dds.end() - 1);
    EXPECT_FALSE(ReadDdsBlocks(cut.data(), cut.size(), blocks));
    EXPECT_EQ(blocks.blocks, nullptr);
    std::vector<uint8_t> tga = Tga(image);
    EXPECT_FALSE(ReadDdsBlocks(tga.data(), tga.size(), blocks));
    // Limits of 4×4 reject the 8×8 picture even when the file itself is whole.
    EXPECT_FALSE(ReadDdsBlocks(dds.data(), dds.size(), blocks, ImageLimits::Within(4, 4)));
    EXPECT_TRUE(ReadDdsBlocks(dds.data(), dds.size(), blocks));
    // The fourCC is read as a little-endian 32-bit value, so 'D' is its lowest byte; the picture
    // has alpha, hence DXT5.
    EXPECT_EQ(blocks.fourCc, (uint32_t)('D' | 'X' << 8 | 'T' << 16 | '5' << 24));
}

} // namespace
