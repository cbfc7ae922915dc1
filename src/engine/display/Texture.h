#pragma once

#include "core/types.h"
#include "engine/resources/Resource.h"

// Textures: the resource of kind 0, a cooked texture file handed to the
// graphics adapter, which creates the device texture. Besides the device
// object a texture keeps what the renderer asks of it: its size, its UV atlas
// and two pixel ratios from the cooked header, the first of which decides
// whether geometry drawn with it may occlude. Render targets (RenderTarget.h)
// are textures created by the adapter, already loaded, never read from a file.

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
// On file it is packed little-endian in this order: width, height, depth
// (u16 each), an 8-bit value, the opaque and the second pixel count (u32
// each), two 8-bit values and the format word (u32); the adapter's pixel
// data follows it.
struct TextureCookedHeader
{
    static constexpr u32 CookedSize = 21;

    u16 m_width = 0;
    u16 m_height = 0;
    u16 m_depth = 0;
    u8 m_value0 = 0;
    u32 m_opaquePixelCount = 0;
    u32 m_secondPixelCount = 0;
    u8 m_value1 = 0;
    u8 m_value2 = 0;
    u32 m_format = 0;

    // The product of the three dimensions.
    u64 getPixelCount() const { return static_cast<u64>(m_width) * m_height * m_depth; }
    // Reads the header from the first bytes of a cooked file. False, with a
    // log line and out unchanged, when the bytes are too few or a pixel count
    // exceeds the texture's pixels.
    static bool read(const u8* data, u32 size, TextureCookedHeader& out);
    // Writes CookedSize bytes.
    void write(u8* out) const;
};

class Texture : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Texture, Resource)

public:
    // Pixel formats the adapter creates textures in (1: RGBA, 8 bits each).
    enum PixFormat : u32
    {
        PF_RGB = 0,
        PF_RGBA = 1,
        PF_DXT1 = 2,
        PF_DXT3 = 3,
        PF_DXT5 = 4,
        PF_L8 = 5,
        PF_A8 = 6,
    };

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
    // The two 32-bit values after the scales (1 and 0; a render target's come
    // from the fourth and third values of its info) and the value a render
    // target takes from the fifth.
    u32 getFirstValue() const { return m_value1; }
    u32 getSecondValue() const { return m_value0; }
    u32 getRenderTargetValue() const { return m_renderTargetValue; }
    // The header's small values as copied by setGenericParams.
    u8 getHeaderValue0() const { return m_header2; }
    u8 getHeaderValue1() const { return m_header0; }
    u8 getHeaderValue2() const { return m_header1; }
    void setSize(u32 width, u32 height)
    {
        m_width = width;
        m_height = height;
    }
    // Width / height (the adapter's setTextureSize keeps it).
    f32 getRatio() const { return m_factor; }
    void setRatio(f32 ratio) { m_factor = ratio; }
    // 1 / width and 1 / height cached by the adapter.
    f32 getScaleU() const { return m_scaleU; }
    f32 getScaleV() const { return m_scaleV; }
    void setCachedScale(f32 u, f32 v)
    {
        m_scaleU = u;
        m_scaleV = v;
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

} // namespace ZOR
