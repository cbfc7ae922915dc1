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

// Base of the adapters' device-side texture objects.
class BasePlatformTexture
{
public:
    virtual ~BasePlatformTexture() = default;
};

// The 56-byte header at the start of a cooked texture file; the platform data
// (a DDS surface) runs from m_dataOffset to the end of the file. Multi-byte
// fields are stored big-endian; the signature and the unnamed byte runs are
// kept as stored. Words marked "kept" are read and written back but carry
// nothing the engine uses.
struct TextureCookedHeader
{
    static constexpr u32 SIZE = 56;
    // The bytes "TEX" and 0, compared as stored.
    static constexpr u8 SIGNATURE[4] = {'T', 'E', 'X', 0};

    u32 m_word0 = 0; // kept
    u8 m_signature[4] = {'T', 'E', 'X', 0};
    u32 m_dataOffset = SIZE;
    u32 m_word12 = 0; // kept
    // The three dimensions; their product is the pixel count.
    u16 m_width = 0;
    u16 m_height = 0;
    u16 m_depth = 0;
    u8 m_bytes22[2] = {};
    // Bit 1: the top mip level may be dropped on upload.
    u8 m_cookedFlags = 0;
    u8 m_bytes25[3] = {};
    u32 m_word28 = 0; // kept
    u32 m_word32 = 0; // kept
    // Two per-pixel sums; divided by the pixel count they give the texture's
    // opaque ratio and its second ratio.
    u32 m_opaqueSum = 0;
    u32 m_secondSum = 0;
    u32 m_word44 = 0; // kept
    // 1 doubles the u (respectively v) texture coordinates drawn with it.
    u8 m_doubleU = 0;
    u8 m_doubleV = 0;
    u8 m_bytes50[2] = {};
    u32 m_format = 0;

    // The product of the three dimensions.
    u64 getPixelCount() const { return static_cast<u64>(m_width) * m_height * m_depth; }
    // Reads the header from the first bytes of a cooked file of `size` bytes.
    // False, with a log line and out unchanged, when the file is shorter than
    // the header, the signature differs or the platform data would start
    // inside the header or past the end of the file.
    [[nodiscard]] static bool read(const u8* data, u32 size, TextureCookedHeader& out);
    // Writes SIZE bytes.
    void write(u8* out) const;
};

class Texture : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Texture, Resource)

public:
    // Pixel-format numbers a texture carries; the adapter gives them their
    // meaning (1: 32-bit colour, 2 to 4: DXT1, DXT3, DXT5, 12 and 14: 8-bit
    // alpha, 13: 16 bits per pixel, 21: PVRTC at 4 bits per pixel).
    enum PixFormat : u32
    {
        PF_RGBA = 1,
        PF_DXT1 = 2,
        PF_DXT3 = 3,
        PF_DXT5 = 4,
        PF_A8 = 12,
        PF_16BPP = 13,
        PF_A8_2 = 14,
        PF_PVRTC4 = 21,
    };

    explicit Texture(const Path& path);
    ~Texture() override;

    ResourceType getType() const override { return ResourceType_Texture; }
    // True at once when loaded; otherwise the adapter loads the cooked file.
    [[nodiscard]] bool tryLoadFile() override;
    // Releases the device texture, then the pixel copy.
    void flushPhysicalData() override;
    // Keeps the UV atlas of the texture's path.
    void postCreate() override;

    // Ratios from the header's two sums over its pixel count (unchanged for
    // 0 pixels), then the two doubling flags, the format word and the cooked
    // flag byte.
    void setGenericParams(const TextureCookedHeader& header);

    BasePlatformTexture* getPlatformTexture() const { return m_platformTexture; }
    // Takes ownership (the previous object is deleted).
    void setPlatformTexture(BasePlatformTexture* object);
    // Hands the platform object over to the caller (the adapter, which
    // deletes it on its graphics thread) and leaves none.
    BasePlatformTexture* detachPlatformTexture()
    {
        BasePlatformTexture* object = m_platformTexture;
        m_platformTexture = nullptr;
        return object;
    }
    // Uploads of this texture waiting in the adapter's queue (kept by the
    // adapter under its upload lock).
    u32 getQueuedUploadCount() const { return m_queuedUploads; }
    void setQueuedUploadCount(u32 count) { m_queuedUploads = count; }
    // Addressing modes (GFX_TEXADRESSMODE values, 0 wrap) the texture is
    // drawn with along u and v.
    u32 getAddressModeU() const { return m_addressU; }
    u32 getAddressModeV() const { return m_addressV; }
    void setAddressModes(u32 u, u32 v)
    {
        m_addressU = u;
        m_addressV = v;
    }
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
    // Copied from the cooked header by setGenericParams.
    u8 getCookedFlags() const { return m_cookedFlags; }
    u8 getDoubleUFlag() const { return m_doubleU; }
    u8 getDoubleVFlag() const { return m_doubleV; }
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
    // What the adapter knows of the device data once it has it: the pixel
    // format (a PixFormat value), the storage size (the size of the pixels
    // as uploaded; the used size above may be smaller) and the number of mip
    // levels.
    u32 getPixFormat() const { return m_pixFormat; }
    void setPixFormat(u32 format) { m_pixFormat = format; }
    u32 getStorageWidth() const { return m_storageWidth; }
    u32 getStorageHeight() const { return m_storageHeight; }
    void setStorageSize(u32 width, u32 height)
    {
        m_storageWidth = width;
        m_storageHeight = height;
    }
    u32 getMipLevelCount() const { return m_mipLevelCount; }
    void setMipLevelCount(u32 count) { m_mipLevelCount = count; }
    // Owned copy of the pixels (freed with the device data).
    void setPixelCopy(u8* pixels);
    const u8* getPixelCopy() const { return m_pixelCopy; }

protected:
    BasePlatformTexture* m_platformTexture = nullptr;
    f32 m_scaleU = 1.0f;
    f32 m_scaleV = 1.0f;
    u32 m_value1 = 1;
    u32 m_value0 = 0;
    f32 m_opaqueRatio = 0.5f;
    f32 m_secondRatio = 0.25f;
    f32 m_factor = 1.0f;
    const UVAtlas* m_uvAtlas = nullptr;
    u8* m_pixelCopy = nullptr;
    u8 m_doubleU = 0;
    u8 m_doubleV = 0;
    u8 m_cookedFlags = 0;
    u32 m_format = 66051; // bytes 3, 2, 1, 0 from the lowest up
    u32 m_width = 1;
    u32 m_height = 1;
    u32 m_renderTargetValue = 0;
    u32 m_pixFormat = PF_RGBA;
    u32 m_storageWidth = 0;
    u32 m_storageHeight = 0;
    u32 m_mipLevelCount = 0;
    u32 m_addressU = 0;
    u32 m_addressV = 0;
    u32 m_queuedUploads = 0;
};

} // namespace ZOR
