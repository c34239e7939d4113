// The Dds decoder, and the reader of stored blocks, on any bytes.
#include <cstddef>
#include <cstdint>

#include "platform/image/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CImage image;
    if (DecodeDds(data, size, image) && !image.IsEmpty()) {
        volatile uint32_t corner = image.Texel(image.width - 1, image.height - 1);
        (void)corner;
    }
    DdsBlocks blocks;
    if (ReadDdsBlocks(data, size, blocks) && blocks.rows > 0) {
        // The last byte of the last row must lie inside the input.
        volatile uint8_t last = blocks.blocks[blocks.rows * blocks.rowBytes - 1];
        (void)last;
    }
    return 0;
}
