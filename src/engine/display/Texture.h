#pragma once

#include "core/types.h"
#include "engine/resources/Resource.h"

// Textures: the resource of kind 0, a cooked texture file handed to the
// graphics adapter, which creates the device texture. Besides the device
// object a texture keeps what the renderer asks of it: its size, its UV atlas
// and two pixel ratios from the cooked header, the first of which decides
// whether geometry drawn with it may occlude. A render target is a texture
// created by the adapter, already loaded, never read from a file.

namespace ZOR
{
class UVAtlas;

// The adapter's device-side object of a texture.
class TexturePlatformObject
{
public:
    virtual ~TexturePlatformObject() = default;
};

// The header of a cooked texture file, as far as the generic parameters go.
struct TextureCookedHeader
{
    u16 m_width = 0;
    u16 m_height = 0;
    u16 m_depth = 0;
    u8 m_value0 = 0;
    u32 m_opaquePixelCount = 0;
    u32 m_secondPixelCount = 0;
    u8 m_value1 = 0;
    u8 m_value2 = 0;
    u32 m_format = 0;
};

// What the adapter creates a render target from.
struct RenderTargetInfo
{
    u32 m_width = 0;
    u32 m_height = 0;
    u32 m_value3 = 0;
    u32 m_value4 = 0;
    u32 m_value5 = 0;
};

class Texture : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Texture, Resource)

public:
    explicit Texture(const Path& path);
    ~Texture() override;

    ResourceType getType() const override { return ResourceType_Texture; }
    // True at once when loaded; otherwise the adapter loads the cooked file.
    bool tryLoadFile() override;
    // Releases the device texture, then the pixel copy.
    void flushPhysicalData() override;
    // Keeps the UV atlas of the texture's path.
    void postCreate() override;

    // Ratios from the header's pixel counts (unchanged for 0 pixels), then
    // the header's small values and its format word.
    void setGenericParams(const TextureCookedHeader& header);

    TexturePlatformObject* getPlatformObject() const { return m_platformObject; }
    // Takes ownership (the previous object is deleted).
    void setPlatformObject(TexturePlatformObject* object);
    f32 getOpaqueRatio() const { return m_opaqueRatio; }
    f32 getSecondRatio() const { return m_secondRatio; }
    const UVAtlas* getUVAtlas() const { return m_uvAtlas; }
    u32 getFormat() const { return m_format; }
    u32 getWidth() const { return m_width; }
    u32 getHeight() const { return m_height; }
    void setSize(u32 width, u32 height)
    {
        m_width = width;
        m_height = height;
    }
    // Owned copy of the pixels (freed with the device data).
    void setPixelCopy(u8* pixels);
    const u8* getPixelCopy() const { return m_pixelCopy; }

protected:
    TexturePlatformObject* m_platformObject = nullptr;
    f32 m_scaleU = 1.0f;
    f32 m_scaleV = 1.0f;
    u32 m_value1 = 1;
    u32 m_value0 = 0;
    f32 m_opaqueRatio = 0.5f;
    f32 m_secondRatio = 0.25f;
    f32 m_factor = 1.0f;
    const UVAtlas* m_uvAtlas = nullptr;
    u8* m_pixelCopy = nullptr;
    u8 m_header0 = 0;
    u8 m_header1 = 0;
    u8 m_header2 = 0;
    u32 m_format = 66051; // bytes 3, 2, 1, 0 from the lowest up
    u32 m_width = 1;
    u32 m_height = 1;
    u32 m_renderTargetValue = 0;
};

class RenderTarget : public Texture
{
public:
    // Named "RenderTarget" with an empty file path; one client, one load,
    // ready and loaded.
    explicit RenderTarget(const RenderTargetInfo& info);
    ~RenderTarget() override;

    // Hands the render target back to the resource manager (deleted there).
    void release();
};
} // namespace ZOR
