// Reads arbitrary bytes as DDS platform data and as a cooked texture file,
// from memory and through a file.
// Whatever is accepted must keep every level inside the bytes given, and a
// DXT surface must decode (under ASan, without reading or writing out of
// bounds) into a buffer of 4 bytes per pixel of every level.
#include "FuzzSupport.h"
#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"
#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "core/file/FileMemoryShared.h"
#include "engine/display/Texture.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
void exercise(const u8* data, u64 size, const DDSSurfaceDesc& desc)
{
    check(desc.width >= 1 && desc.width <= DDSSurfaceDesc::MAX_DIMENSION);
    check(desc.height >= 1 && desc.height <= DDSSurfaceDesc::MAX_DIMENSION);
    check(desc.mipLevels >= 1 && desc.mipLevels <= fullMipChainLength(desc.width, desc.height));
    check(desc.pixelBytes == computeTextureMipChainSize(desc.pixFormat, desc.width, desc.height, desc.mipLevels));
    check(DDSSurfaceDesc::HEADER_SIZE + desc.pixelBytes <= size);
    if (dxtMethodForPixFormat(desc.pixFormat) == 0)
        return;
    u8* decoded = decodeDXTPlatformData(desc, data);
    check(decoded != nullptr);
    // Touch the last decoded byte: the buffer holds every level.
    const u64 total = computeTextureMipChainSize(Texture::PF_RGBA, desc.width, desc.height, desc.mipLevels);
    volatile u8 last = decoded[DDSSurfaceDesc::HEADER_SIZE + total - 1];
    (void)last;
    freeTextureUploadBuffer(decoded);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    DDSSurfaceDesc desc;
    if (readDDSSurfaceDesc(data, size, desc))
        exercise(data, size, desc);
    TextureCookedHeader header;
    if (readCookedTexture(data, size, header, desc))
        exercise(data + header.m_dataOffset, size - header.m_dataOffset, desc);
    // The same bytes read as an open file, as the loading thread reads them.
    FileMemoryShared file(const_cast<uint8_t*>(data), size, false);
    if (readCookedTextureHeader(file, header))
    {
        u8* platform = readTexturePlatformData(file, header, desc);
        if (platform != nullptr)
        {
            exercise(platform, DDSSurfaceDesc::HEADER_SIZE + desc.pixelBytes, desc);
            check(prepareTexturePlatformData(platform, desc, false));
            check(dxtMethodForPixFormat(desc.pixFormat) == 0);
            freeTextureUploadBuffer(platform);
        }
    }
    return 0;
}
