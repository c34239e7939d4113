// Textures from image bytes on the real device: the format follows the
// image's alpha, the texels arrive, and a default-pool texture bound through
// the texture device draws.
#include <gtest/gtest.h>

#include "tests/engine/device/DeviceFixture.h"

#include <windows.h>
#include <d3d8.h>

#include "engine/texture/d3d/D3dTextureDevice.h"
#include "engine/texture/Texture.h"
#include "tests/platform/image/TestImages.h"
#include "platform/texture/D3dxTexture.h"

namespace {

// Fixture over the device test's window and device, adding three helpers that load image bytes
// through D3DX and read back the resulting texture's format and texels.
class TextureDeviceTest : public DeviceTest {
protected:
    // Passing 0 for width and height makes D3DX take the size from the file, and D3DFMT_UNKNOWN
    // makes it keep the file's format; a colour key of 0 turns keying off. A failed load adds a
    // non-fatal failure and returns the pointer as the loader left it, so callers still assert on
    // null.
    IDirect3DTexture8* Create(const testimages::Bytes& bytes, UINT mipLevels, D3DPOOL pool) {
        IDirect3DTexture8* texture = nullptr;
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
            m_device, bytes.data(), (UINT)bytes.size(), 0, 0, mipLevels, 0, D3DFMT_UNKNOWN, pool,
            D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
        EXPECT_EQ(hr, D3D_OK);
        return texture;
    }

    static D3DFORMAT Format(IDirect3DTexture8* texture, UINT level = 0) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        return desc.Format;
    }

    // Reads one 32-bit texel, so it only makes sense for the 8888 formats. A failed lock returns a
    // fixed marker value in place of a texel.
    static DWORD Texel(IDirect3DTexture8* texture, UINT level, int x, int y) {
        D3DLOCKED_RECT locked;
        if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
            return 0xdeadbeef;
        DWORD v = ((const DWORD*)((const BYTE*)locked.pBits + y * locked.Pitch))[x];
        texture->UnlockRect(level);
        return v;
    }
};

TEST_F(TextureDeviceTest, PngAndDdsGiveTheirFormatAndTexels) {
    using namespace testimages;
    CImage clear = Pattern(4, 4, true), opaque = Pattern(4, 4, false);
    // The mask is 0x00ffffff for X8R8G8B8, whose top byte is unused padding and may hold anything,
    // so only the colour bytes are compared there.
    struct Case {
        const char* name;
        Bytes bytes;
        D3DFORMAT format;
        int x, y;
        DWORD texel, mask;
    } cases[] = {
        {"png alpha", Png(clear, true), D3DFMT_A8R8G8B8, 1, 2, clear.Texel(1, 2), 0xffffffff},
        {"png opaque", Png(opaque, false), D3DFMT_X8R8G8B8, 3, 1, opaque.Texel(3, 1), 0x00ffffff},
        {"dds argb", DdsArgb(clear, true), D3DFMT_A8R8G8B8, 2, 3, clear.Texel(2, 3), 0xffffffff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture8* managed = Create(c.bytes, 1, D3DPOOL_MANAGED);
        ASSERT_NE(managed, nullptr);
        EXPECT_EQ(Format(managed), c.format);
        // One level because Create was asked for exactly 1 mip level.
        EXPECT_EQ(managed->GetLevelCount(), 1u);
        EXPECT_EQ(Texel(managed, 0, c.x, c.y) & c.mask, c.texel & c.mask);
        managed->Release();

        // The loader's own settings: default pool.
        IDirect3DTexture8* pooled = Create(c.bytes, 1, D3DPOOL_DEFAULT);
        // A default-pool texture cannot be locked, so only its format is checked.
        ASSERT_NE(pooled, nullptr);
        EXPECT_EQ(Format(pooled), c.format);
        pooled->Release();
    }

    // Block-compressed files keep their format and their blocks as stored;
    // asked for more levels than they hold, they are decoded like any picture.
    struct BlockCase {
        const char* fourCc;
        D3DFORMAT format, decoded;
        DWORD texel, mask; // of the decoded copy at (1, 0)
    } blockCases[] = {
        {"DXT1", D3DFMT_DXT1, D3DFMT_X8R8G8B8, 0xffff0000, 0x00ffffff},
        {"DXT5", D3DFMT_DXT5, D3DFMT_A8R8G8B8, 0x88ff0000, 0xffffffff},
    };
    for (const BlockCase& c : blockCases) {
        SCOPED_TRACE(c.fourCc);
        Bytes bytes = DdsDxt(c.fourCc);
        // A DDS file opens with a 4-byte magic number and a 124-byte header, 128 bytes in all; the
        // rest is the stored block data compared below.
        const size_t blockBytes = bytes.size() - 128;
        for (D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_DEFAULT}) {
            IDirect3DTexture8* texture = Create(bytes, 1, pool);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(Format(texture), c.format);
            EXPECT_EQ(texture->GetLevelCount(), 1u);
            D3DLOCKED_RECT locked;
            // Only the managed texture is expected to lock. If the managed lock fails, the else
            // branch fails with the message; for the default pool it passes.
            if (pool == D3DPOOL_MANAGED && SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
                EXPECT_EQ(Bytes((const uint8_t*)locked.pBits, (const uint8_t*)locked.pBits + blockBytes),
                          Bytes(bytes.begin() + 128, bytes.end()));
                texture->UnlockRect(0);
            } else {
                EXPECT_EQ(pool, D3DPOOL_DEFAULT) << "the managed texture locks";
            }
            texture->Release();
        }
        // Asking for 0 levels requests a full chain. Three levels means a largest side of 4 (4, 2,
        // 1), and the texture is then decoded to an uncompressed format rather than kept in
        // blocks.
        IDirect3DTexture8* chain = Create(bytes, 0, D3DPOOL_MANAGED);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(Format(chain), c.decoded);
        EXPECT_EQ(chain->GetLevelCount(), 3u);
        EXPECT_EQ(Texel(chain, 0, 1, 0) & c.mask, c.texel & c.mask);
        chain->Release();
    }
    // A full mip chain on request; bad bytes, a truncated PNG or blocks cut
    // short, give no texture.
    IDirect3DTexture8* chain = Create(Png(clear, true), 0, D3DPOOL_MANAGED);
    ASSERT_NE(chain, nullptr);
    // The 4 × 4 PNG gives the same three levels, 4, 2 and 1.
    EXPECT_EQ(chain->GetLevelCount(), 3u);
    chain->Release();
    // Half a PNG and a DDS missing its last byte of block data are both expected to be refused as
    // invalid data.
    Bytes brokenPng = Png(clear, true), shortBlocks = DdsDxt("DXT5");
    brokenPng.resize(brokenPng.size() / 2);
    shortBlocks.resize(shortBlocks.size() - 1);
    for (const Bytes& broken : {brokenPng, shortBlocks}) {
        // Starts non-null so the check below proves the loader wrote null rather than leaving the
        // pointer untouched.
        IDirect3DTexture8* none = reinterpret_cast<IDirect3DTexture8*>(1);
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_device, broken.data(), (UINT)broken.size(), 0, 0, 1, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_TRIANGLE,
                                                      D3DX_FILTER_NONE, 0, nullptr, nullptr, &none),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(none, nullptr);
    }
}

// A default-pool frame made and bound through the texture device draws its
// texels: the top-left quarter of a 2 × 2 texture, point-sampled.
TEST_F(TextureDeviceTest, BoundFrameDrawsItsTexels) {
    using namespace testimages;
    CImage image;
    ASSERT_TRUE(image.Allocate(2, 2));
    const uint32_t colours[4] = {0xffff8000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    // Texel i goes to row i / 2 and column i % 2, with 4 bytes per texel stored lowest byte first.
    // For example, i = 3 fills bytes 4 to 7 of row 1 with the bytes of 0xffffffff.
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            image.Row(i / 2)[(i % 2) * 4 + b] = (uint8_t)(colours[i] >> (8 * b));
    // A 24-bit TGA has no alpha, so the frame is expected to be opaque X8R8G8B8.
    Bytes tga = Tga(image, 24);

    CD3dTextureDevice device(m_device);
    // The texture device is a local object, so the global hook is set only while the frame is made
    // and bound, then cleared before the device goes out of scope.
    SetTextureDevice(&device);
    CTexture texture("drawn", TFM_POINT, TFM_POINT, TFM_NONE, TAM_CLAMP, TAM_CLAMP, 1, false);
    CTextureFrame* frame = device.CreateFrame(tga.data(), tga.size(), 1);
    ASSERT_NE(frame, nullptr);
    texture.AppendFrame(frame);
    EXPECT_FALSE(texture.IsTranslucent());
    EXPECT_EQ(frame->GetFormat(), (uint32_t)D3DFMT_X8R8G8B8);
    texture.BindToStage(0);
    SetTextureDevice(nullptr);

    struct Vertex {
        float x, y, z, rhw, u, v;
    };
    // The vertices are pre-transformed (XYZRHW) screen positions covering the whole SIZE × SIZE
    // target. They go in strip order (top left, top right, bottom left, bottom right) with uv
    // running 0 to 1, so each texel covers one quarter of the target.
    const Vertex quad[4] = {
        {0, 0, 0.5f, 1, 0, 0}, {SIZE, 0, 0.5f, 1, 1, 0}, {0, SIZE, 0.5f, 1, 0, 1}, {SIZE, SIZE, 0.5f, 1, 1, 1}};
    m_device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // The colour is taken straight from the texture, with no vertex colour or lighting mixed in.
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    m_device->SetTexture(0, nullptr);

    // Packs the read channels as 0xRRGGBB so they compare directly with the colour constants.
    auto pixel = [&](int x, int y) -> DWORD {
        int rgb[3] = {0, 0, 0};
        EXPECT_TRUE(ReadPixel(x, y, rgb));
        return DWORD(rgb[0]) << 16 | DWORD(rgb[1]) << 8 | DWORD(rgb[2]);
    };
    // These are quadrant centres; with SIZE 64, (16, 16) hits texel (0, 0), (48, 16) hits texel
    // (1, 0) and (48, 48) hits texel (1, 1).
    DWORD topLeft = pixel(SIZE / 4, SIZE / 4), bottomRight = pixel(3 * SIZE / 4, 3 * SIZE / 4);
    DWORD topRight = pixel(3 * SIZE / 4, SIZE / 4);
    // Each channel may differ by up to 8. The back buffer takes the display mode's format, and in
    // a 16-bit mode the 5- or 6-bit channels round the stored colours.
    auto isClose = [](DWORD got, DWORD want) {
        for (int s = 0; s < 24; s += 8) {
            int d = (int)((got >> s) & 255) - (int)((want >> s) & 255);
            if (d < -8 || d > 8)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(isClose(topLeft, 0xff8000)) << std::hex << topLeft;
    EXPECT_TRUE(isClose(topRight, 0x00ff00)) << std::hex << topRight;
    EXPECT_TRUE(isClose(bottomRight, 0xffffff)) << std::hex << bottomRight;
}

// A picture wider than the device's limit (held at IMAGE_MAX_SIDE at most)
// gives no texture; one at the limit does.
TEST_F(TextureDeviceTest, ImagesBeyondTheTextureLimitAreRefused) {
    using namespace testimages;
    D3DCAPS8 caps;
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    int limit = ImageLimits::Within(caps.MaxTextureWidth, caps.MaxTextureHeight).maxWidth;
    ASSERT_GT(limit, 256);
    for (int width : {limit, limit + 1}) {
        SCOPED_TRACE(width);
        CImage line;
        // The over-limit case starts from a 1-pixel image and then patches its header, so no
        // full-width picture has to be built.
        ASSERT_TRUE(line.Allocate(width == limit ? width : 1, 1));
        Bytes bmp = Bmp(line, 24);
        if (width != limit) {
            // The same header claiming one texel more than the limit, with its pixels there.
            WriteLe32(bmp.data() + 18, (uint32_t)width);
            // The 54-byte headers are followed by one row of 3-byte pixels padded to a multiple of
            // 4. For example, width 5 gives 15 + 3 = 18, rounded down to 16 bytes.
            bmp.resize(54 + (((size_t)width * 3 + 3) & ~(size_t)3), 0);
        }
        IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(m_device, bmp.data(), (UINT)bmp.size(), 0, 0, 1, 0,
                                                         D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                         D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
        if (width == limit) {
            ASSERT_EQ(hr, D3D_OK);
            ASSERT_NE(texture, nullptr);
            texture->Release();
        } else {
            EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
            EXPECT_EQ(texture, nullptr);
        }
    }
}

// A 16-bit TGA without an alpha bit is opaque: asked for with an alpha
// format its texels stay visible, and an opaque colour key finds its colour.
TEST_F(TextureDeviceTest, SixteenBitTgaWithoutAlphaBitIsOpaque) {
    using namespace testimages;
    // In the 1-5-5-5 layout, 0x7c00 sets all five red bits and 0x001f all five blue bits.
    const uint16_t red = 0x7c00, blue = 0x001f; // top bit clear in both
    for (int alphaBits : {0, 1}) {
        SCOPED_TRACE(alphaBits);
        Bytes tga = Tga16(2, 1, {red, blue}, alphaBits);
        IDirect3DTexture8* texture = nullptr;
        // Asks for an alpha format with the opaque red colour key 0xffff0000, so the file's
        // alpha-bit count decides both the texels' alpha and whether red matches the key.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_device, tga.data(), (UINT)tga.size(), 0, 0, 1, 0,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                      D3DX_FILTER_NONE, 0xffff0000, nullptr, nullptr, &texture),
                  D3D_OK);
        ASSERT_NE(texture, nullptr);
        // Keyed red becomes transparent black; blue keeps its alpha.
        EXPECT_EQ(Texel(texture, 0, 0, 0), alphaBits ? 0x00ff0000u : 0x00000000u);
        // Blue is opaque with 0 alpha bits, but takes alpha 0 from its clear top bit when the file
        // declares one alpha bit.
        EXPECT_EQ(Texel(texture, 0, 1, 0), alphaBits ? 0x000000ffu : 0xff0000ffu);
        texture->Release();
    }
}

} // namespace
