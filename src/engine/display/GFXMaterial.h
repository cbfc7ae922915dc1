#pragma once

#include "core/types.h"
#include "engine/resources/ResourceID.h"

// A drawing material: the textures it samples (by resource id, one per slot
// of its texture set) and its blend mode. Materials are plain values: copied
// whole, changed, and handed back to the component that draws with them.

namespace ZOR
{
enum TextureSetSubID : u32
{
    TEXSET_ID_DIFFUSE = 0,
    TEXSET_ID_BACK_LIGHT = 1,
    TEXSET_ID_NORMAL = 2,
    TEXSET_ID_SEPARATE_ALPHA = 3,
    TEXSET_ID_DIFFUSE_2 = 4,
    TEXSET_ID_BACK_LIGHT_2 = 5,
    TEXSET_ID_ANIM_IMPOSTOR = 6,
    TEXSET_ID_COUNT = 7,
};

class GFXMaterialTextureSet
{
public:
    const ResourceID& getTextureResID(TextureSetSubID slot) const { return m_textures[slotIndex(slot)]; }
    // Sets one slot; an out-of-range slot is clamped to the last one.
    void setTextureResID(TextureSetSubID slot, const ResourceID& id) { m_textures[slotIndex(slot)] = id; }

    bool operator==(const GFXMaterialTextureSet& o) const
    {
        for (u32 i = 0; i < TEXSET_ID_COUNT; ++i)
        {
            if (m_textures[i] != o.m_textures[i])
                return false;
        }
        return true;
    }

private:
    static u32 slotIndex(TextureSetSubID slot)
    {
        return static_cast<u32>(slot) < TEXSET_ID_COUNT ? static_cast<u32>(slot) : TEXSET_ID_COUNT - 1;
    }
    ResourceID m_textures[TEXSET_ID_COUNT];
};

class GFX_MATERIAL
{
public:
    GFXMaterialTextureSet& getTextureSet() { return m_textureSet; }
    const GFXMaterialTextureSet& getTextureSet() const { return m_textureSet; }
    u32 getBlendMode() const { return m_blendMode; }
    void setBlendMode(u32 mode) { m_blendMode = mode; }

    bool operator==(const GFX_MATERIAL& o) const
    {
        return m_textureSet == o.m_textureSet && m_blendMode == o.m_blendMode;
    }

private:
    GFXMaterialTextureSet m_textureSet;
    // GFX_BLENDMODE value; 2 (alpha blending) by default.
    u32 m_blendMode = 2;
};
} // namespace ZOR
