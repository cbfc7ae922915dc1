#include "engine/display/Texture.h"

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/UVAtlasManager.h"

namespace ZOR
{
Texture::Texture(const Path& path) : Resource(path) {}

Texture::~Texture()
{
    delete m_platformObject;
    m_platformObject = nullptr;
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
    const u32 pixels = static_cast<u32>(header.m_width) * header.m_height * header.m_depth;
    if (pixels != 0)
    {
        m_opaqueRatio = static_cast<f32>(header.m_opaquePixelCount) / static_cast<f32>(pixels);
        m_secondRatio = static_cast<f32>(header.m_secondPixelCount) / static_cast<f32>(pixels);
    }
    m_header0 = header.m_value1;
    m_header1 = header.m_value2;
    m_format = header.m_format;
    m_header2 = header.m_value0;
}

bool TextureCookedHeader::read(const u8* data, u32 size, TextureCookedHeader& out)
{
    if (data == nullptr || size < CookedSize)
    {
        ZOR_LOG_ERROR("texture header: %u bytes, %u needed", size, CookedSize);
        return false;
    }
    TextureCookedHeader header;
    header.m_width = ByteOrder::loadLE<u16>(data);
    header.m_height = ByteOrder::loadLE<u16>(data + 2);
    header.m_depth = ByteOrder::loadLE<u16>(data + 4);
    header.m_value0 = data[6];
    header.m_opaquePixelCount = ByteOrder::loadLE<u32>(data + 7);
    header.m_secondPixelCount = ByteOrder::loadLE<u32>(data + 11);
    header.m_value1 = data[15];
    header.m_value2 = data[16];
    header.m_format = ByteOrder::loadLE<u32>(data + 17);
    // A count above the pixels would make a ratio above 1 (an occluder out of
    // a mostly transparent texture). Without pixels the ratios keep their
    // defaults whatever the counts say.
    const u64 pixels = header.getPixelCount();
    if (pixels != 0 && (header.m_opaquePixelCount > pixels || header.m_secondPixelCount > pixels))
    {
        ZOR_LOG_ERROR("texture header: pixel counts %u and %u exceed the %ux%ux%u pixels", header.m_opaquePixelCount,
                      header.m_secondPixelCount, header.m_width, header.m_height, header.m_depth);
        return false;
    }
    out = header;
    return true;
}

void TextureCookedHeader::write(u8* out) const
{
    ByteOrder::storeLE<u16>(out, m_width);
    ByteOrder::storeLE<u16>(out + 2, m_height);
    ByteOrder::storeLE<u16>(out + 4, m_depth);
    out[6] = m_value0;
    ByteOrder::storeLE<u32>(out + 7, m_opaquePixelCount);
    ByteOrder::storeLE<u32>(out + 11, m_secondPixelCount);
    out[15] = m_value1;
    out[16] = m_value2;
    ByteOrder::storeLE<u32>(out + 17, m_format);
}

void Texture::setPlatformObject(TexturePlatformObject* object)
{
    if (object != m_platformObject)
        delete m_platformObject;
    m_platformObject = object;
}

void Texture::setPixelCopy(u8* pixels)
{
    if (pixels != m_pixelCopy)
        Memory::free(m_pixelCopy);
    m_pixelCopy = pixels;
}

} // namespace ZOR
