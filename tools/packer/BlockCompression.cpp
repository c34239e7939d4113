/*
 * Encodes a BGRA picture as 4×4-texel blocks, DXT1 when opaque and DXT5 when it keeps alpha,
 * inside a DDS file. EncodeDds checks the picture with CanCompress, writes the 128-byte header and
 * walks the blocks in row order. Each block's 16 texels go first to EncodeAlphaBlock when alpha is
 * kept, then to EncodeColourBlock, each filling 8 bytes. The colour encoder takes endpoints from
 * the colours' main axis, refines them by least squares and one-step nudges, and scores every pair
 * through Assign against the palette as decoded. It keeps colour 0 above colour 1 so that the
 * four-colour mode is used.
 */
#include "tools/packer/BlockCompression.h"

#include "platform/image/ImageDecoders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Header flag values of the DDS format; DDSD_LINEARSIZE marks the field at offset 20 as the total
// size of the block data rather than a row pitch.
constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;

// An endpoint colour in 0..255 floats, held before it is rounded to 5:6:5.
struct Colour {
    float c[3]; // R, G, B
};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Rounds each channel to the nearest 5-, 6- or 5-bit level and clamps it; for example green 64
// gives lround(64 * 63 / 255) = lround(15.8) = 16.
uint16_t To565(const Colour& colour) {
    int r = Clamp((int)std::lround(colour.c[0] * 31.0f / 255.0f), 0, 31);
    int g = Clamp((int)std::lround(colour.c[1] * 63.0f / 255.0f), 0, 63);
    int b = Clamp((int)std::lround(colour.c[2] * 31.0f / 255.0f), 0, 31);
    return (uint16_t)((r << 11) | (g << 5) | b);
}

// The palette as the sampler decodes it: four-colour mode.
void Palette(uint16_t c0, uint16_t c1, int out[4][3]) {
    // Expands with truncating integer division, so green field 16 gives 16 * 255 / 63 = 64. The
    // scores are only right if this matches the decoder's palette.
    const uint16_t ends[2] = {c0, c1};
    for (int e = 0; e < 2; ++e) {
        out[e][0] = ((ends[e] >> 11) & 31) * 255 / 31;
        out[e][1] = ((ends[e] >> 5) & 63) * 255 / 63;
        out[e][2] = (ends[e] & 31) * 255 / 31;
    }
    for (int i = 0; i < 3; ++i) {
        // Entries 2 and 3 lie a third and two thirds of the way from colour 0 to colour 1,
        // truncated.
        out[2][i] = (2 * out[0][i] + out[1][i]) / 3;
        out[3][i] = (out[0][i] + 2 * out[1][i]) / 3;
    }
}

// The nearest palette entry of every texel; the summed squared error.
int Assign(const int rgb[16][3], uint16_t c0, uint16_t c1, uint8_t indices[16]) {
    int palette[4][3];
    Palette(c0, c1, palette);
    int total = 0;
    for (int t = 0; t < 16; ++t) {
        int best = 0, bestError = 1 << 30;
        for (int p = 0; p < 4; ++p) {
            int dr = rgb[t][0] - palette[p][0], dg = rgb[t][1] - palette[p][1], db = rgb[t][2] - palette[p][2];
            int error = dr * dr + dg * dg + db * db;
            // A strict comparison, so on a tie the lower palette index wins.
            if (error < bestError)
                bestError = error, best = p;
        }
        indices[t] = (uint8_t)best;
        total += bestError;
    }
    return total;
}

// The error starts far above any real block error, so the first Consider always replaces it.
struct Candidate {
    uint16_t c0 = 0, c1 = 0;
    int error = 1 << 30;
};

// Scores the pair (a, b) against the block and keeps it in best only when its summed squared error
// is lower.
void Consider(const int rgb[16][3], uint16_t a, uint16_t b, Candidate& best) {
    // Four-colour mode needs colour 0 above colour 1; the palette is the same
    // either way round.
    if (a < b)
        std::swap(a, b);
    uint8_t indices[16];
    int error = Assign(rgb, a, b, indices);
    if (error < best.error)
        best = {a, b, error};
}

// Endpoints that fit the texels best for the indices they have now.
bool LeastSquares(const int rgb[16][3], uint16_t c0, uint16_t c1, Colour& a, Colour& b) {
    // The share of endpoint b for each index: index 0 is all a, 1 is all b, 2 one third b and 3
    // two thirds b.
    static const float weightOfB[4] = {0.0f, 1.0f, 1.0f / 3.0f, 2.0f / 3.0f};
    uint8_t indices[16];
    Assign(rgb, c0, c1, indices);
    float aa = 0, ab = 0, bb = 0, ap[3] = {0, 0, 0}, bp[3] = {0, 0, 0};
    for (int t = 0; t < 16; ++t) {
        float w = weightOfB[indices[t]], v = 1.0f - w;
        aa += v * v, ab += v * w, bb += w * w;
        for (int i = 0; i < 3; ++i)
            ap[i] += v * (float)rgb[t][i], bp[i] += w * (float)rgb[t][i];
    }
    // The determinant is zero when every texel has the same weight, for example all at index 0,
    // which gives bb = ab = 0; no fit is made then.
    float det = aa * bb - ab * ab;
    if (std::fabs(det) < 1e-6f)
        return false;
    for (int i = 0; i < 3; ++i) {
        // Cramer's rule on the two normal equations of each channel, clamped to the byte range.
        a.c[i] = std::min(255.0f, std::max(0.0f, (ap[i] * bb - bp[i] * ab) / det));
        b.c[i] = std::min(255.0f, std::max(0.0f, (bp[i] * aa - ap[i] * ab) / det));
    }
    return true;
}

// Moves one 5:6:5 field by step; at the field's ends the colour comes back unchanged, and Consider
// then only scores it again.
uint16_t Nudge(uint16_t c, int channel, int step) {
    static const int shift[3] = {11, 5, 0}, maxv[3] = {31, 63, 31};
    int v = (c >> shift[channel]) & maxv[channel];
    int n = v + step;
    if (n < 0 || n > maxv[channel])
        return c;
    return (uint16_t)((c & ~(maxv[channel] << shift[channel])) | (n << shift[channel]));
}

// Like Assign for alpha: the nearest of the eight values per texel, squared differences summed,
// and ties keep the lower index.
int AlphaError(const BlockTexels& texels, const int values[8], uint8_t indices[16]) {
    int total = 0;
    for (int t = 0; t < 16; ++t) {
        int best = 0, bestError = 1 << 30;
        for (int v = 0; v < 8; ++v) {
            int d = texels[t][3] - values[v];
            if (d * d < bestError)
                bestError = d * d, best = v;
        }
        indices[t] = (uint8_t)best;
        total += bestError;
    }
    return total;
}

} // namespace

void EncodeColourBlock(const BlockTexels& texels, uint8_t out[8]) {
    int rgb[16][3];
    Colour mean = {{0, 0, 0}};
    for (int t = 0; t < 16; ++t) {
        // Texels arrive in B, G, R, A order; the encoder works in R, G, B.
        rgb[t][0] = texels[t][2], rgb[t][1] = texels[t][1], rgb[t][2] = texels[t][0];
        for (int i = 0; i < 3; ++i)
            mean.c[i] += (float)rgb[t][i] / 16.0f;
    }
    // The main axis of the block's colours, by power iteration on their
    // covariance.
    float cov[3][3] = {};
    for (int t = 0; t < 16; ++t)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                cov[i][j] += ((float)rgb[t][i] - mean.c[i]) * ((float)rgb[t][j] - mean.c[j]);
    // Start from the row of the channel that varies most: it is never
    // orthogonal to the main axis, as a fixed start can be.
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        if (cov[i][i] > cov[widest][widest])
            widest = i;
    // When the start row has zero length (a flat block), the axis stays zero and the iteration is
    // skipped, so lo = hi = 0 and both endpoints are the mean.
    float axis[3] = {cov[widest][0], cov[widest][1], cov[widest][2]};
    float startLength = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (int i = 0; i < 3; ++i)
        axis[i] = startLength > 1e-6f ? axis[i] / startLength : 0.0f;
    for (int iteration = 0; iteration < 8 && startLength > 1e-6f; ++iteration) {
        float next[3];
        for (int i = 0; i < 3; ++i)
            next[i] = cov[i][0] * axis[0] + cov[i][1] * axis[1] + cov[i][2] * axis[2];
        float length = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
        if (length < 1e-6f)
            break;
        for (int i = 0; i < 3; ++i)
            axis[i] = next[i] / length;
    }
    // Projects each texel onto the axis; the farthest projections on either side give endpoints a
    // and b.
    float lo = 1e9f, hi = -1e9f;
    for (int t = 0; t < 16; ++t) {
        float d = 0;
        for (int i = 0; i < 3; ++i)
            d += ((float)rgb[t][i] - mean.c[i]) * axis[i];
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
    Colour a, b;
    for (int i = 0; i < 3; ++i) {
        a.c[i] = std::min(255.0f, std::max(0.0f, mean.c[i] + hi * axis[i]));
        b.c[i] = std::min(255.0f, std::max(0.0f, mean.c[i] + lo * axis[i]));
    }

    Candidate best;
    Consider(rgb, To565(a), To565(b), best);
    // The mean as one colour is also scored, so a block that is almost flat can end as a single
    // colour.
    Consider(rgb, To565(mean), To565(mean), best);
    // Least squares runs at most twice, stops once the block is exact, and stops when the indices
    // give no fit.
    for (int round = 0; round < 2 && best.error > 0; ++round) {
        Colour la, lb;
        if (!LeastSquares(rgb, best.c0, best.c1, la, lb))
            break;
        Consider(rgb, To565(la), To565(lb), best);
    }
    // Last, step each endpoint's channels by one while that helps.
    for (int round = 0; round < 4 && best.error > 0; ++round) {
        Candidate start = best;
        for (int channel = 0; channel < 3; ++channel)
            for (int step = -1; step <= 1; step += 2) {
                // Consider swaps the pair, so a nudged colour 0 that falls below colour 1 is tried
                // the other way round.
                Consider(rgb, Nudge(start.c0, channel, step), start.c1, best);
                Consider(rgb, start.c0, Nudge(start.c1, channel, step), best);
            }
        // Stops once a full round of nudges gave no gain.
        if (best.error == start.error)
            break;
    }

    uint8_t indices[16];
    Assign(rgb, best.c0, best.c1, indices);
    // Equal endpoints make the decoder use its three-colour mode, where index 3 is transparent;
    // index 0 gives colour 0 in either mode.
    if (best.c0 == best.c1)
        std::memset(indices, 0, sizeof indices); // one colour: index 0 in either mode
    // Texel t = row * 4 + column takes bits 2t and 2t + 1.
    uint32_t bits = 0;
    for (int t = 0; t < 16; ++t)
        bits |= (uint32_t)indices[t] << (2 * t);
    WriteLe16(out, best.c0);
    WriteLe16(out + 2, best.c1);
    WriteLe32(out + 4, bits);
}

void EncodeAlphaBlock(const BlockTexels& texels, uint8_t out[8]) {
    // The inner extremes leave out 0 and 255, which the six-value mode holds exactly anyway.
    int lo = 255, hi = 0, innerLo = 255, innerHi = 0;
    for (int t = 0; t < 16; ++t) {
        int a = texels[t][3];
        lo = std::min(lo, a), hi = std::max(hi, a);
        if (a != 0 && a != 255)
            innerLo = std::min(innerLo, a), innerHi = std::max(innerHi, a);
    }
    int values[8];
    uint8_t indices[16], other[16];
    // Eight values from the extremes (one value when they meet).
    Dxt5AlphaValues(hi, lo, values);
    int error = AlphaError(texels, values, indices);
    int a0 = hi, a1 = lo;
    // Six values between the inner extremes, with 0 and 255 exact.
    if (innerLo > innerHi)
        innerLo = innerHi = 0;
    Dxt5AlphaValues(innerLo, innerHi, values);
    // The six-value choice must be strictly better; on a tie the eight-value endpoints are kept.
    if (AlphaError(texels, values, other) < error) {
        a0 = innerLo, a1 = innerHi;
        std::memcpy(indices, other, sizeof indices);
    }
    // The 48 index bits, 3 per texel, are stored as six little-endian bytes after the two
    // endpoints.
    out[0] = (uint8_t)a0, out[1] = (uint8_t)a1;
    uint64_t bits = 0;
    for (int t = 0; t < 16; ++t)
        bits |= (uint64_t)indices[t] << (3 * t);
    for (int i = 0; i < 6; ++i)
        out[2 + i] = (uint8_t)(bits >> (8 * i));
}

// Besides sides that are multiples of 4, the pixel buffer must hold exactly 4 bytes per pixel.
bool CanCompress(const CImage& image) {
    return !image.IsEmpty() && image.width % 4 == 0 && image.height % 4 == 0 &&
           image.pixels.size() == (size_t)image.width * (size_t)image.height * 4;
}

std::vector<uint8_t> EncodeDds(const CImage& image) {
    std::vector<uint8_t> file;
    // A picture that cannot be compressed gives an empty vector.
    if (!CanCompress(image))
        return file;
    const size_t blockBytes = image.hasAlpha ? 16 : 8;
    const size_t blocksX = (size_t)image.width / 4, blocksY = (size_t)image.height / 4;
    const size_t dataBytes = blocksX * blocksY * blockBytes;
    // The file is zero-filled, so every header field that is not written stays zero.
    file.assign(128 + dataBytes, 0);
    uint8_t* h = file.data();
    std::memcpy(h, "DDS ", 4);
    // 124 is the size of the DDS header after the magic, and 32 at offset 76 is the size of its
    // pixel-format part.
    WriteLe32(h + 4, 124);
    WriteLe32(h + 8, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_LINEARSIZE);
    WriteLe32(h + 12, (uint32_t)image.height);
    WriteLe32(h + 16, (uint32_t)image.width);
    WriteLe32(h + 20, (uint32_t)dataBytes);
    WriteLe32(h + 76, 32);
    WriteLe32(h + 80, DDPF_FOURCC);
    std::memcpy(h + 84, image.hasAlpha ? "DXT5" : "DXT1", 4);
    WriteLe32(h + 108, DDSCAPS_TEXTURE);
    uint8_t* block = file.data() + 128;
    for (size_t by = 0; by < blocksY; ++by) {
        for (size_t bx = 0; bx < blocksX; ++bx, block += blockBytes) {
            BlockTexels texels;
            for (int t = 0; t < 16; ++t)
                std::memcpy(texels[t], image.Row((int)(by * 4 + (size_t)(t >> 2))) + (bx * 4 + (size_t)(t & 3)) * 4, 4);
            if (image.hasAlpha) {
                // A DXT5 block holds its alpha half first and its colour half second.
                EncodeAlphaBlock(texels, block);
                EncodeColourBlock(texels, block + 8);
            } else {
                EncodeColourBlock(texels, block);
            }
        }
    }
    return file;
}
