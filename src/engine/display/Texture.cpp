#include "engine/display/Texture.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/resources/ResourceManager.h"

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

RenderTarget::RenderTarget(const RenderTargetInfo& info) : Texture(Path("RenderTarget"))
{
    m_path = Path();
    m_cookedPath = Path();
    m_clientCount = 1;
    m_loadCount = 1;
    m_state = ResourceState_Ready;
    m_physicallyLoaded = true;
    m_width = info.m_width;
    m_height = info.m_height;
    m_value1 = info.m_value4;
    m_value0 = info.m_value3;
    m_renderTargetValue = info.m_value5;
}

RenderTarget::~RenderTarget() = default;

void RenderTarget::release()
{
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->releaseEmptyResource(this);
    else
        delete this;
}
} // namespace ZOR
