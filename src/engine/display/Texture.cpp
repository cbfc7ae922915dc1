#include "engine/display/Texture.h"

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/UVAtlasManager.h"

#include <cstring>

namespace ZOR
{
Texture::Texture(const Path& path) : Resource(path) {}

Texture::~Texture()
{
    // The adapter drops the texture's queued uploads and takes its device
    // object for deletion on the graphics thread; without an adapter the
    // object goes here.
    if (m_platformTexture != nullptr || m_queuedUploads != 0)
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->cleanupTexture(this);
    delete m_platformTexture;
    m_platformTexture = nullptr;
    Memory::free(m_pixelCopy);
    m_pixelCopy = nullptr;
}

bool Texture::tryLoadFile()
{
    if (isPhysicallyLoaded())
        return true;
    GFXAdapter* adapter = GFXAdapter::getptr();
    return adapter != nullptr && adapter->loadTexture(this, getCookedPath());
}

void Texture::flushPhysicalData()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->cleanupTexture(this);
    Memory::free(m_pixelCopy);
    m_pixelCopy = nullptr;
}

void Texture::postCreate()
{
    // Without an atlas for its path the texture draws with its whole surface.
    UVAtlasManager* atlases = UVAtlasManager::getptr();
    m_uvAtlas = atlases ? atlases->getAtlas(getPath()) : nullptr;
}

void Texture::setGenericParams(const TextureCookedHeader& header)
{
    // Counted in 64 bits: three u16 dimensions overflow 32.
    const u64 pixels = header.getPixelCount();
    if (pixels != 0)
    {
        m_opaqueRatio = static_cast<f32>(header.m_opaqueSum) / static_cast<f32>(pixels);
        m_secondRatio = static_cast<f32>(header.m_secondSum) / static_cast<f32>(pixels);
    }
    m_doubleU = header.m_doubleU;
    m_doubleV = header.m_doubleV;
    m_format = header.m_format;
    m_cookedFlags = header.m_cookedFlags;
}

bool TextureCookedHeader::read(const u8* data, u32 size, TextureCookedHeader& out)
{
    if (data == nullptr || size < SIZE)
    {
        ZOR_LOG_ERROR("texture file: %u bytes, the header alone needs %u", data ? size : 0u, SIZE);
        return false;
    }
    if (std::memcmp(data + 4, SIGNATURE, sizeof(SIGNATURE)) != 0)
    {
        ZOR_LOG_ERROR("texture file: signature %02x %02x %02x %02x is not TEX", data[4], data[5], data[6], data[7]);
        return false;
    }
    TextureCookedHeader header;
    header.m_word0 = ByteOrder::loadBE<u32>(data);
    std::memcpy(header.m_signature, data + 4, sizeof(header.m_signature));
    header.m_dataOffset = ByteOrder::loadBE<u32>(data + 8);
    header.m_word12 = ByteOrder::loadBE<u32>(data + 12);
    header.m_width = ByteOrder::loadBE<u16>(data + 16);
    header.m_height = ByteOrder::loadBE<u16>(data + 18);
    header.m_depth = ByteOrder::loadBE<u16>(data + 20);
    std::memcpy(header.m_bytes22, data + 22, sizeof(header.m_bytes22));
    header.m_cookedFlags = data[24];
    std::memcpy(header.m_bytes25, data + 25, sizeof(header.m_bytes25));
    header.m_word28 = ByteOrder::loadBE<u32>(data + 28);
    header.m_word32 = ByteOrder::loadBE<u32>(data + 32);
    header.m_opaqueSum = ByteOrder::loadBE<u32>(data + 36);
    header.m_secondSum = ByteOrder::loadBE<u32>(data + 40);
    header.m_word44 = ByteOrder::loadBE<u32>(data + 44);
    header.m_doubleU = data[48];
    header.m_doubleV = data[49];
    std::memcpy(header.m_bytes50, data + 50, sizeof(header.m_bytes50));
    header.m_format = ByteOrder::loadBE<u32>(data + 52);
    // The platform data runs from its offset to the end of the file: an
    // offset inside the header or past the end would read the header as
    // pixels or run off the file.
    if (header.m_dataOffset < SIZE || header.m_dataOffset > size)
    {
        ZOR_LOG_ERROR("texture file: platform data at %u, outside %u..%u", header.m_dataOffset, SIZE, size);
        return false;
    }
    out = header;
    return true;
}

void TextureCookedHeader::write(u8* out) const
{
    ByteOrder::storeBE<u32>(out, m_word0);
    std::memcpy(out + 4, m_signature, sizeof(m_signature));
    ByteOrder::storeBE<u32>(out + 8, m_dataOffset);
    ByteOrder::storeBE<u32>(out + 12, m_word12);
    ByteOrder::storeBE<u16>(out + 16, m_width);
    ByteOrder::storeBE<u16>(out + 18, m_height);
    ByteOrder::storeBE<u16>(out + 20, m_depth);
    std::memcpy(out + 22, m_bytes22, sizeof(m_bytes22));
    out[24] = m_cookedFlags;
    std::memcpy(out + 25, m_bytes25, sizeof(m_bytes25));
    ByteOrder::storeBE<u32>(out + 28, m_word28);
    ByteOrder::storeBE<u32>(out + 32, m_word32);
    ByteOrder::storeBE<u32>(out + 36, m_opaqueSum);
    ByteOrder::storeBE<u32>(out + 40, m_secondSum);
    ByteOrder::storeBE<u32>(out + 44, m_word44);
    out[48] = m_doubleU;
    out[49] = m_doubleV;
    std::memcpy(out + 50, m_bytes50, sizeof(m_bytes50));
    ByteOrder::storeBE<u32>(out + 52, m_format);
}

void Texture::setPlatformTexture(BasePlatformTexture* object)
{
    if (object != m_platformTexture)
        delete m_platformTexture;
    m_platformTexture = object;
}

void Texture::setPixelCopy(u8* pixels)
{
    if (pixels != m_pixelCopy)
        Memory::free(m_pixelCopy);
    m_pixelCopy = pixels;
}

} // namespace ZOR
