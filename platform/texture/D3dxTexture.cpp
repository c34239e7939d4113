/*
 * Builds a Direct3D 8 texture from a picture file held in memory, in the manner of the D3DX
 * loader. The public entry checks its arguments and catches allocation failure around
 * CreateTexture. CreateTexture reads the device caps into layout limits and first tries
 * CreateFromBlocks, which copies a DDS file's compressed blocks unchanged. Failing that, it
 * decodes the file to 32-bit texels, applies the colour key, plans the size, resizes, and chooses
 * a format the device can sample. FillTexture then writes each mip level through WriteRow.
 * Default-pool textures are filled through a system-memory copy that the device uploads.
 */
#include "platform/texture/D3dxTexture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/image/ImageDecoders.h"
#include "platform/image/ImageResample.h"
#include "platform/image/TextureLayout.h"

namespace {

// Only the six formats that WriteRow can pack; the entry point refuses any other explicit format.
bool IsSupportedFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_R5G6B5: return true;
    default: return false;
    }
}

// Whether the device can sample textures of the format.
bool CanSample(IDirect3DDevice8* device, D3DFORMAT format, DWORD usage) {
    // GetDirect3D adds a reference to the Direct3D object, so it is released on every path after
    // the first check.
    IDirect3D8* d3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS params;
    D3DDISPLAYMODE mode;
    if (FAILED(device->GetDirect3D(&d3d)) || !d3d)
        return false;
    // The check uses the adapter and device type the device was created with, and the current
    // display mode's format as the adapter format.
    bool can = SUCCEEDED(device->GetCreationParameters(&params)) && SUCCEEDED(device->GetDisplayMode(&mode)) &&
               SUCCEEDED(d3d->CheckDeviceFormat(params.AdapterOrdinal, params.DeviceType, mode.Format, usage,
                                                D3DRTYPE_TEXTURE, format));
    d3d->Release();
    return can;
}

// The first format of the list that the device can sample from, else the first.
D3DFORMAT ChooseFormat(IDirect3DDevice8* device, const D3DFORMAT* candidates, int count, DWORD usage) {
    // Candidates are tried in order of preference; for example, if A8R8G8B8 fails and A4R4G4B4
    // passes, A4R4G4B4 is chosen.
    for (int i = 0; i < count; ++i)
        if (CanSample(device, candidates[i], usage))
            return candidates[i];
    // When no candidate passes, the first is still returned, and CreateTexture's own result
    // decides.
    return candidates[0];
}

// The source holds 4 bytes per texel in the order B, G, R, A; each is packed into the target
// format by keeping its top bits.
void WriteRow(const uint8_t* src, int width, D3DFORMAT format, uint8_t* dst) {
    for (int x = 0; x < width; ++x, src += 4) {
        uint32_t b = src[0], g = src[1], r = src[2], a = src[3];
        uint16_t v;
        switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            dst[0] = (uint8_t)b, dst[1] = (uint8_t)g, dst[2] = (uint8_t)r;
            dst[3] = format == D3DFMT_A8R8G8B8 ? (uint8_t)a : 0xff;
            dst += 4;
            continue;
        // Keeps the top 4 bits of each channel; a=255, r=0x80, g=0x40, b=0x10 gives 0xF841.
        case D3DFMT_A4R4G4B4: v = (uint16_t)(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)); break;
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X1R5G5B5:
            // X1R5G5B5 always sets the top bit; A1R5G5B5 sets it only for alpha of 128 or more, so
            // alpha 127 becomes fully transparent.
            v = (uint16_t)(((format == D3DFMT_X1R5G5B5 || a >= 128) ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) |
                           (b >> 3));
            break;
        default: // D3DFMT_R5G6B5
            // Green keeps 6 bits, red and blue 5; white gives 0xFFFF.
            v = (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            break;
        }
        // The 16-bit value is copied in the machine's byte order, which is the order the locked
        // surface expects.
        std::memcpy(dst, &v, 2);
        dst += 2;
    }
}

// Writes the image and the mip levels made from it into every level. Each
// level is made from the one above in one of two buffers; a level that
// cannot be allocated fails the fill.
HRESULT FillTexture(IDirect3DTexture8* texture, const CImage& top, D3DFORMAT format) {
    // Levels are counted from the texture, so the mip count chosen at creation decides how many
    // levels are built.
    UINT levels = texture->GetLevelCount();
    const CImage* current = &top;
    CImage even, odd;
    for (UINT level = 0; level < levels; ++level) {
        if (level > 0) {
            // The two buffers alternate so that the level being read is never the one being
            // overwritten: level 1 goes into odd from the top, level 2 into even from odd, level 3
            // into odd again.
            CImage& next = (level & 1) ? odd : even;
            if (!BuildMipLevel(*current, next))
                return E_OUTOFMEMORY;
            current = &next;
        }
        D3DSURFACE_DESC desc;
        // The level built here must have the same sides as the texture's own level; if they
        // differ, the fill is refused rather than writing outside the locked rows.
        if (FAILED(texture->GetLevelDesc(level, &desc)) || (int)desc.Width != current->width ||
            (int)desc.Height != current->height)
            return D3DERR_INVALIDCALL;
        D3DLOCKED_RECT locked;
        HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
        if (FAILED(hr))
            return hr;
        for (int y = 0; y < current->height; ++y)
            WriteRow(current->Row(y), current->width, format, (uint8_t*)locked.pBits + (size_t)y * locked.Pitch);
        texture->UnlockRect(level);
    }
    return D3D_OK;
}

// IFF_TGA and any other value fall to TGA.
D3DXIMAGE_FILEFORMAT ToD3dxFormat(ImageFileFormat format) {
    switch (format) {
    case IFF_BMP: return D3DXIFF_BMP;
    case IFF_JPEG: return D3DXIFF_JPG;
    case IFF_PNG: return D3DXIFF_PNG;
    case IFF_DDS: return D3DXIFF_DDS;
    default: return D3DXIFF_TGA;
    }
}

// A null info pointer is allowed and skipped; depth and mip count are always reported as 1.
void FillSourceInfo(D3DXIMAGE_INFO* info, int width, int height, D3DFORMAT format, D3DXIMAGE_FILEFORMAT file) {
    if (!info)
        return;
    info->Width = (UINT)width;
    info->Height = (UINT)height;
    info->Depth = 1;
    info->MipLevels = 1;
    info->Format = format;
    info->ResourceType = D3DRTYPE_TEXTURE;
    info->ImageFileFormat = file;
}

// A block-compressed DDS file that fits the device as it is (same sides, one
// level) becomes a texture of its own format, its blocks copied as stored.
// S_FALSE when the file is not such a file or the device cannot sample the
// format: the caller then decodes it like any picture.
HRESULT CreateFromBlocks(IDirect3DDevice8* device, LPCVOID srcData, UINT srcDataSize, UINT width, UINT height,
                         UINT mipLevels, DWORD usage, D3DPOOL pool, const TextureLimits& limits,
                         D3DXIMAGE_INFO* srcInfo, IDirect3DTexture8** texture) {
    // The DDS header's sides are checked against the device's maximum texture sides before
    // anything is created.
    DdsBlocks blocks;
    if (!ReadDdsBlocks((const uint8_t*)srcData, srcDataSize, blocks,
                       ImageLimits::Within(limits.maxWidth, limits.maxHeight)))
        return S_FALSE;
    TextureLayout layout;
    // The FourCC doubles as the Direct3D format value, so it can be cast directly.
    const D3DFORMAT format = (D3DFORMAT)blocks.fourCc;
    // A file is taken as it stands only when the planned layout keeps its exact sides and a single
    // level; a request for resizing or mip levels falls back to decoding.
    if (!PlanTextureLayout(blocks.width, blocks.height, width, height, mipLevels, limits, layout) ||
        (int)layout.width != blocks.width || (int)layout.height != blocks.height || layout.levels != 1 ||
        !CanSample(device, format, usage))
        return S_FALSE;
    IDirect3DTexture8* result = nullptr;
    HRESULT hr = device->CreateTexture(layout.width, layout.height, 1, usage, format, pool, &result);
    if (FAILED(hr))
        return hr;
    IDirect3DTexture8* target = result;
    IDirect3DTexture8* staging = nullptr;
    if (pool == D3DPOOL_DEFAULT) {
        // The staging copy is created with usage 0 in system memory so that it can be locked. A
        // failure here skips the lock and releases the result below.
        hr = device->CreateTexture(layout.width, layout.height, 1, 0, format, D3DPOOL_SYSTEMMEM, &staging);
        target = staging;
    }
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(hr))
        hr = target->LockRect(0, &locked, nullptr, 0);
    if (SUCCEEDED(hr)) {
        // The pitch of a block format is the bytes of one row of blocks.
        for (size_t row = 0; row < blocks.rows; ++row)
            std::memcpy((uint8_t*)locked.pBits + row * (size_t)locked.Pitch, blocks.blocks + row * blocks.rowBytes,
                        blocks.rowBytes);
        target->UnlockRect(0);
        // UpdateTexture copies the staging texture into the default-pool texture.
        if (staging)
            hr = device->UpdateTexture(staging, result);
    }
    if (staging)
        staging->Release();
    if (FAILED(hr)) {
        result->Release();
        return hr;
    }
    // Source info is filled only on success, with the file's own block format.
    FillSourceInfo(srcInfo, blocks.width, blocks.height, format, D3DXIFF_DDS);
    *texture = result;
    return D3D_OK;
}

HRESULT CreateTexture(IDirect3DDevice8* device, LPCVOID srcData, UINT srcDataSize, UINT width, UINT height,
                      UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, D3DCOLOR colorKey,
                      D3DXIMAGE_INFO* srcInfo, IDirect3DTexture8** texture) {
    // Without caps there are no limits to plan against, so the call is refused.
    D3DCAPS8 caps;
    if (FAILED(device->GetDeviceCaps(&caps)))
        return D3DERR_INVALIDCALL;
    TextureLimits limits;
    limits.powerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    limits.conditionalNonPowerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    limits.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    limits.maxWidth = caps.MaxTextureWidth;
    limits.maxHeight = caps.MaxTextureHeight;

    // Blocks cannot be colour-keyed or converted, so the block path is tried only when neither a
    // format nor a key is asked for. Any result other than S_FALSE, success or failure, is final.
    if (format == D3DFMT_UNKNOWN && colorKey == 0) {
        HRESULT hr = CreateFromBlocks(device, srcData, srcDataSize, width, height, mipLevels, usage, pool, limits,
                                      srcInfo, texture);
        if (hr != S_FALSE)
            return hr;
    }

    // A picture larger than the device takes is refused from its header,
    // before its texels are allocated.
    CImage image;
    ImageFileFormat fileFormat = IFF_UNKNOWN;
    if (!DecodeImage((const uint8_t*)srcData, srcDataSize, image, &fileFormat,
                     ImageLimits::Within(caps.MaxTextureWidth, caps.MaxTextureHeight)))
        return D3DXERR_INVALIDDATA;
    // Info is filled before the colour key is applied, so it reports whether the file itself has
    // alpha.
    FillSourceInfo(srcInfo, image.width, image.height, image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
                   ToD3dxFormat(fileFormat));
    // Every texel equal to the key becomes transparent black. Marking the image as having alpha
    // then steers the format choice towards the alpha list.
    if (colorKey != 0) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.Texel(x, y) == colorKey)
                    std::memset(image.Row(y) + (size_t)x * 4, 0, 4);
        image.hasAlpha = true;
    }

    TextureLayout layout;
    // The file's sides, the requested sides and mip count, and the caps give the final sides and
    // level count; a request that cannot be met is refused.
    if (!PlanTextureLayout(image.width, image.height, width, height, mipLevels, limits, layout))
        return D3DERR_INVALIDCALL;
    UINT w = layout.width, h = layout.height, levels = layout.levels;

    if (format == D3DFMT_UNKNOWN) {
        static const D3DFORMAT withAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
        static const D3DFORMAT opaque[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
        format = image.hasAlpha ? ChooseFormat(device, withAlpha, 3, usage) : ChooseFormat(device, opaque, 3, usage);
    }

    CImage sized;
    const CImage* top = &image;
    if ((int)w != image.width || (int)h != image.height) {
        // Only the low byte of the filter selects the filter; for example, POINT combined with
        // flag bits above that byte still resizes by nearest texel. Any other filter resizes
        // smoothly.
        bool nearest = (filter & 0xff) == D3DX_FILTER_NONE || (filter & 0xff) == D3DX_FILTER_POINT;
        if (!ResizeImage(image, (int)w, (int)h, sized, nearest))
            return D3DERR_INVALIDCALL;
        top = &sized;
    }

    IDirect3DTexture8* result = nullptr;
    HRESULT hr = device->CreateTexture(w, h, levels, usage, format, pool, &result);
    if (FAILED(hr))
        return hr;
    if (pool == D3DPOOL_DEFAULT) {
        // Default-pool textures cannot be locked: fill a system-memory copy
        // and let the device upload it.
        IDirect3DTexture8* staging = nullptr;
        hr = device->CreateTexture(w, h, levels, 0, format, D3DPOOL_SYSTEMMEM, &staging);
        if (SUCCEEDED(hr)) {
            hr = FillTexture(staging, *top, format);
            if (SUCCEEDED(hr))
                hr = device->UpdateTexture(staging, result);
            staging->Release();
        }
    } else {
        hr = FillTexture(result, *top, format);
    }
    // On any failure the created texture is released and *texture stays null.
    if (FAILED(hr)) {
        result->Release();
        return hr;
    }
    *texture = result;
    return D3D_OK;
}

} // namespace

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, LPCVOID srcData, UINT srcDataSize,
                                                   UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                   D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                                   IDirect3DTexture8** texture) {
    // *texture is cleared first, so that every later failure leaves it null.
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || !srcData || srcDataSize == 0)
        return D3DERR_INVALIDCALL;
    // D3DFMT_UNKNOWN means the format is chosen from what the device can sample.
    if (format != D3DFMT_UNKNOWN && !IsSupportedFormat(format))
        return D3DERR_INVALIDCALL;
    // The decoders refuse what they cannot allocate; the copies, resized
    // images and mip levels made here are caught as well, so that a texture
    // too large for the process is a refused texture.
    try {
        return CreateTexture(device, srcData, srcDataSize, width, height, mipLevels, usage, format, pool, filter,
                             colorKey, srcInfo, texture);
    } catch (const std::bad_alloc&) {
        // Allocation failure anywhere in creation, decoding or filling becomes E_OUTOFMEMORY
        // rather than escaping the Win32 call.
        return E_OUTOFMEMORY;
    }
}
