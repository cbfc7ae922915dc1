#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"

#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"
#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"
#include "core/archive/ByteOrder.h"
#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/Texture.h"

#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 UPLOAD_ALIGNMENT = 0x2000;

constexpr u32 fourCC(char a, char b, char c, char d)
{
    return static_cast<u32>(static_cast<u8>(a)) | (static_cast<u32>(static_cast<u8>(b)) << 8) |
           (static_cast<u32>(static_cast<u8>(c)) << 16) | (static_cast<u32>(static_cast<u8>(d)) << 24);
}
} // namespace

u32 pixFormatFromFourCC(u32 code)
{
    switch (code)
    {
    case fourCC('D', 'X', 'T', '1'):
        return Texture::PF_DXT1;
    case fourCC('D', 'X', 'T', '2'):
    case fourCC('D', 'X', 'T', '3'):
        return Texture::PF_DXT3;
    case fourCC('D', 'X', 'T', '4'):
    case fourCC('D', 'X', 'T', '5'):
        return Texture::PF_DXT5;
    case fourCC('P', 'V', 'R', '4'):
        return Texture::PF_PVRTC4;
    default:
        return Texture::PF_RGBA;
    }
}

bool readDDSSurfaceDesc(const u8* data, u64 size, DDSSurfaceDesc& out)
{
    if (data == nullptr || size < DDSSurfaceDesc::HEADER_SIZE)
    {
        ZOR_LOG_ERROR("texture data: %llu bytes, the DDS header alone needs %u",
                      static_cast<unsigned long long>(data ? size : 0), DDSSurfaceDesc::HEADER_SIZE);
        return false;
    }
    DDSSurfaceDesc desc;
    desc.height = ByteOrder::loadLE<u32>(data + 12);
    desc.width = ByteOrder::loadLE<u32>(data + 16);
    desc.mipMapCount = ByteOrder::loadLE<u32>(data + 28);
    desc.fourCC = ByteOrder::loadLE<u32>(data + 84);
    desc.pixFormat = pixFormatFromFourCC(desc.fourCC);
    if (desc.width == 0 || desc.height == 0 || desc.width > DDSSurfaceDesc::MAX_DIMENSION ||
        desc.height > DDSSurfaceDesc::MAX_DIMENSION)
    {
        ZOR_LOG_ERROR("texture data: DDS size %u x %u outside 1..%u", desc.width, desc.height,
                      DDSSurfaceDesc::MAX_DIMENSION);
        return false;
    }
    const u32 chain = fullMipChainLength(desc.width, desc.height);
    if (desc.pixFormat == Texture::PF_PVRTC4)
    {
        // PVRTC data always carries the whole chain.
        desc.mipLevels = chain;
    }
    else
    {
        desc.mipLevels = desc.mipMapCount ? desc.mipMapCount : 1;
        if (desc.mipLevels > chain)
        {
            // Levels past 1 x 1 are none that GL samples: the chain is kept.
            ZOR_LOG_WARNING("texture data: %u mip levels for %u x %u, the first %u are used", desc.mipMapCount,
                            desc.width, desc.height, chain);
            desc.mipLevels = chain;
        }
    }
    desc.pixelBytes = computeTextureMipChainSize(desc.pixFormat, desc.width, desc.height, desc.mipLevels);
    const u64 present = size - DDSSurfaceDesc::HEADER_SIZE;
    if (desc.pixelBytes > present)
    {
        ZOR_LOG_ERROR("texture data: %u x %u, format %u, %u levels need %llu bytes of pixels, %llu present", desc.width,
                      desc.height, desc.pixFormat, desc.mipLevels, static_cast<unsigned long long>(desc.pixelBytes),
                      static_cast<unsigned long long>(present));
        return false;
    }
    out = desc;
    return true;
}

bool readCookedTexture(const u8* file, u64 size, TextureCookedHeader& header, DDSSurfaceDesc& surface)
{
    // Files of 4 GiB and more are not texture files; the header's offset is a
    // 32-bit word.
    if (size > 0xFFFFFFFFull)
    {
        ZOR_LOG_ERROR("texture file: %llu bytes, too large", static_cast<unsigned long long>(size));
        return false;
    }
    TextureCookedHeader cooked;
    if (!TextureCookedHeader::read(file, static_cast<u32>(size), cooked))
        return false;
    DDSSurfaceDesc desc;
    if (!readDDSSurfaceDesc(file + cooked.m_dataOffset, size - cooked.m_dataOffset, desc))
        return false;
    header = cooked;
    surface = desc;
    return true;
}

u8* allocateTextureUploadBuffer(u64 pixelBytes)
{
    const u64 bytes = DDSSurfaceDesc::HEADER_SIZE + pixelBytes;
    u8* buffer = static_cast<u8*>(Memory::alignedMallocCategory(bytes, UPLOAD_ALIGNMENT, MemoryId::mId_Texture));
    if (buffer == nullptr)
        ZOR_LOG_ERROR("texture data: no memory for an upload buffer of %llu bytes",
                      static_cast<unsigned long long>(bytes));
    return buffer;
}

void freeTextureUploadBuffer(u8* buffer)
{
    Memory::alignedFree(buffer);
}

u8* decodeDXTPlatformData(const DDSSurfaceDesc& surface, const u8* data)
{
    const int method = dxtMethodForPixFormat(surface.pixFormat);
    if (method == 0 || data == nullptr)
    {
        ZOR_LOG_ERROR("texture data: format %u is not DXT, nothing to decode", surface.pixFormat);
        return nullptr;
    }
    const u32 levels = surface.mipLevels ? surface.mipLevels : 1;
    const u64 total = computeTextureMipChainSize(Texture::PF_RGBA, surface.width, surface.height, levels);
    u8* buffer = allocateTextureUploadBuffer(total);
    if (buffer == nullptr)
        return nullptr;
    u8* target = buffer + DDSSurfaceDesc::HEADER_SIZE;
    const u8* source = data + DDSSurfaceDesc::HEADER_SIZE;
    for (u32 level = 0; level < levels; ++level)
    {
        const u32 w = mipLevelExtent(surface.width, level);
        const u32 h = mipLevelExtent(surface.height, level);
        decompressDXTImage(target, static_cast<int>(w), static_cast<int>(h), source, method);
        target += static_cast<u64>(4) * w * h;
        u32 levelBytes = 0;
        ComputeTextureMipLevelSizeAndPitch(surface.pixFormat, surface.width, surface.height, level, &levelBytes,
                                           nullptr);
        source += levelBytes;
    }
    return buffer;
}

bool readCookedTextureHeader(File& file, TextureCookedHeader& header)
{
    const u64 length = file.getLength();
    if (length > 0xFFFFFFFFull)
    {
        ZOR_LOG_ERROR("texture file: %llu bytes, too large", static_cast<unsigned long long>(length));
        return false;
    }
    u8 bytes[TextureCookedHeader::SIZE];
    file.seek(0, 0);
    if (length < TextureCookedHeader::SIZE || !file.read(bytes, TextureCookedHeader::SIZE))
    {
        ZOR_LOG_ERROR("texture file: %llu bytes, the header alone needs %u", static_cast<unsigned long long>(length),
                      TextureCookedHeader::SIZE);
        return false;
    }
    return TextureCookedHeader::read(bytes, static_cast<u32>(length), header);
}

u8* readTexturePlatformData(File& file, const TextureCookedHeader& header, DDSSurfaceDesc& surface)
{
    const u64 length = file.getLength();
    if (header.m_dataOffset > length || length > 0xFFFFFFFFull)
    {
        ZOR_LOG_ERROR("texture file: platform data at %u, past the end (%llu bytes)", header.m_dataOffset,
                      static_cast<unsigned long long>(length));
        return nullptr;
    }
    const u64 bytes = length - header.m_dataOffset;
    // The DDS header is checked against the bytes present before the buffer
    // for the whole data is allocated.
    u8 head[DDSSurfaceDesc::HEADER_SIZE] = {};
    file.seek(header.m_dataOffset, 0);
    if (bytes >= DDSSurfaceDesc::HEADER_SIZE && !file.read(head, DDSSurfaceDesc::HEADER_SIZE))
    {
        ZOR_LOG_ERROR("texture file: the DDS header could not be read");
        return nullptr;
    }
    DDSSurfaceDesc desc;
    if (!readDDSSurfaceDesc(head, bytes, desc))
        return nullptr;
    u8* buffer = allocateTextureUploadBuffer(bytes - DDSSurfaceDesc::HEADER_SIZE);
    if (buffer == nullptr)
        return nullptr;
    std::memcpy(buffer, head, DDSSurfaceDesc::HEADER_SIZE);
    const u32 rest = static_cast<u32>(bytes - DDSSurfaceDesc::HEADER_SIZE);
    if (rest != 0 && !file.read(buffer + DDSSurfaceDesc::HEADER_SIZE, rest))
    {
        ZOR_LOG_ERROR("texture file: %u bytes of pixels could not be read", rest);
        freeTextureUploadBuffer(buffer);
        return nullptr;
    }
    surface = desc;
    return buffer;
}

bool prepareTexturePlatformData(u8*& data, DDSSurfaceDesc& surface, bool s3tcSupported)
{
    if (s3tcSupported || dxtMethodForPixFormat(surface.pixFormat) == 0)
        return true;
    u8* decoded = decodeDXTPlatformData(surface, data);
    if (decoded == nullptr)
        return false;
    freeTextureUploadBuffer(data);
    data = decoded;
    surface.pixFormat = Texture::PF_RGBA;
    surface.pixelBytes = computeTextureMipChainSize(Texture::PF_RGBA, surface.width, surface.height, surface.mipLevels);
    return true;
}

bool dropsTopMipLevel(u32 mipLevels, u8 cookedFlags, u32 width, u32 height, u32 performanceTier)
{
    if (mipLevels < 2 || (cookedFlags & 2) == 0)
        return false;
    return (width > 1023 && height > 1023) || performanceTier == 1 || performanceTier == 2;
}
} // namespace ZOR
