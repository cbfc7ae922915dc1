#pragma once

#include "core/types.h"
#include "engine/display/material/GFXMaterialParams.h"
#include "engine/resources/ResourceID.h"

// What a draw call is drawn with: up to eight textures, a shader template
// that fixes the shading and the render passes, two UV animations, shader
// parameters, a blend mode and a material type. Materials are plain values:
// meshes, trails, particles and components hold their own copies; every copy
// holds its own reference on each of its textures.

namespace ZOR
{
class GFXMaterialShader_Template;
class ResourceContainer;
class Texture;
struct GFXMaterialTexturePathSet;

enum TextureSetSubID : u32
{
    // The main texture: its opaque ratio decides occlusion.
    TEXSET_ID_DIFFUSE = 0,
    TEXSET_ID_1 = 1,
    TEXSET_ID_2 = 2,
    // The second texture layer (used when the template's second-layer switch is set).
    TEXSET_ID_SECOND_LAYER = 3,
    // The further pair (used when the template's extra-pair switch is set).
    TEXSET_ID_EXTRA_0 = 4,
    TEXSET_ID_EXTRA_1 = 5,
    TEXSET_ID_6 = 6,
    // Bound together with the three colours of the primitive parameters.
    TEXSET_ID_COLORS = 7,
    TEXSET_ID_COUNT = 8,
};

// The eight texture slots of a material. Each non-empty slot holds one client
// reference on its texture resource, counted through the resource manager
// (directly on the resource when there is no manager).
class GFXMaterialTextureSet
{
public:
    // A static empty set.
    static const GFXMaterialTextureSet defaultTextureSet;

    GFXMaterialTextureSet() = default;
    GFXMaterialTextureSet(const GFXMaterialTextureSet& other);
    ~GFXMaterialTextureSet();
    // clean(), then the other set's slots with a reference each, and its
    // extra pointer.
    GFXMaterialTextureSet& operator=(const GFXMaterialTextureSet& other);

    // Releases every non-empty slot and empties it.
    void clean();
    // clean(), then a texture resource of each non-empty path of slots 0 to 7
    // (the ninth path is never turned into a texture).
    void buildFromPathSet(const GFXMaterialTexturePathSet& paths);
    // Ignored for a slot above 7; releases the old texture and takes a
    // reference on the new one.
    void setTexture(TextureSetSubID slot, Texture* texture);
    // Releases the old texture and stores the id's texture with a reference
    // (empty for the invalid id). A slot above 7 or a resource that is not a
    // texture is refused with a log line and changes nothing.
    void setTextureResID(TextureSetSubID slot, const ResourceID& id);
    // Null for an empty slot or a slot above 7.
    Texture* getTexture(TextureSetSubID slot) const { return slot < TEXSET_ID_COUNT ? m_textures[slot] : nullptr; }
    // The invalid id for an empty slot or a slot above 7.
    ResourceID getTextureResID(TextureSetSubID slot) const;

    // Adds the texture of each non-empty slot to the container (one more
    // client reference each), so that it loads and unloads with its owner;
    // cleanResContainer removes them again.
    void fillResContainer(ResourceContainer& container) const;
    void cleanResContainer(ResourceContainer& container) const;
    bool hasValidResource() const { return true; }

    // Copied and compared with the set; holds no reference.
    const void* getExtra() const { return m_extra; }
    void setExtra(const void* extra) { m_extra = extra; }

    bool operator==(const GFXMaterialTextureSet& o) const;
    bool operator!=(const GFXMaterialTextureSet& o) const { return !(*this == o); }

private:
    Texture* m_textures[TEXSET_ID_COUNT] = {};
    const void* m_extra = nullptr;
};

// A UV animation of a material. The adapter advances and applies it when it
// binds the material.
struct GFX_UVANIM
{
    enum Flags : u32
    {
        UVANIM_F_TRANS = 0x1,
        UVANIM_F_ROTATE = 0x2,
        UVANIM_F_FREEZE = 0x8,
    };

    // Takes the current frame number.
    GFX_UVANIM();

    u32 m_lastFrame = 0;
    // Accumulated scroll (kept within -8..8 by the adapter).
    f32 m_scrollU = 0.0f;
    f32 m_scrollV = 0.0f;
    f32 m_pivotU = 0.0f;
    f32 m_pivotV = 0.0f;
    // Handed to the UV transform as they stand.
    f32 m_transformValue0 = 1.0f;
    f32 m_transformValue1 = 1.0f;
    f32 m_offsetU = 0.0f;
    f32 m_offsetV = 0.0f;
    u32 m_flags = 0;
    // Per second.
    f32 m_speedU = 0.0f;
    f32 m_speedV = 0.0f;
    f32 m_rotationSpeed = 0.0f;
    // Accumulated angle.
    f32 m_rotation = 0.0f;
    f32 m_tilingU = 1.0f;
    f32 m_tilingV = 1.0f;

    // Equal when every field but the frame number and the scroll is equal.
    bool operator==(const GFX_UVANIM& o) const;
    bool operator!=(const GFX_UVANIM& o) const { return !(*this == o); }
};

class GFX_MATERIAL
{
public:
    // The value of an override that takes the template's setting.
    static constexpr u32 Override_FromTemplate = 0xFFFFFFFFu;

    // Stencil modes.
    enum StencilMode : u32
    {
        StencilMode_None = 0,
        // The first two shader-parameter vectors go to the shaders.
        StencilMode_Vectors = 1,
        // Writes stencil bit 0x10 only.
        StencilMode_Write = 2,
        // Draws only where stencil bit 0x10 differs from the reference, and
        // clears it.
        StencilMode_Test = 3,
    };

    // Material types the adapter and the pass filter know.
    enum MaterialType : u32
    {
        MatType_Default = 0,
        MatType_Refraction = 1,
        MatType_AlphaFade = 5,
        MatType_7 = 7,
        MatType_FluidOnly = 8,
        MatType_Fluid = 9,
        MatType_10 = 10,
        MatType_Mask = 11,
        MatType_MaskedTexture = 12,
    };

    // Empty textures, the default template and what it gives.
    GFX_MATERIAL();
    // Every field but the slot-0 binding switch (constructors set it to 1);
    // the textures gain a reference.
    GFX_MATERIAL(const GFX_MATERIAL& other);
    // Every field but the slot-0 binding switch, which stays as it is.
    GFX_MATERIAL& operator=(const GFX_MATERIAL& other);
    ~GFX_MATERIAL() = default;

    GFXMaterialTextureSet& getTextureSet() { return m_textureSet; }
    const GFXMaterialTextureSet& getTextureSet() const { return m_textureSet; }
    void setTextureSet(const GFXMaterialTextureSet& set) { m_textureSet = set; }
    // The slot's texture, null when empty.
    Texture* getTexture(TextureSetSubID slot) const { return m_textureSet.getTexture(slot); }

    // Never null: the default template when the material has none.
    const GFXMaterialShader_Template* getShaderTemplate() const { return m_shaderTemplate; }
    // Null means the default template; then resetFromShaderTemplate.
    void setShaderTemplate(const GFXMaterialShader_Template* shaderTemplate);
    // Copies the shader parameters, the blend mode and the material type from
    // the template.
    void resetFromShaderTemplate();

    // Layer 0 moves the main texture, layer 1 the second texture layer.
    GFX_UVANIM& getUVAnim(u32 layer = 0) { return m_uvAnims[layer < 2 ? layer : 1]; }
    const GFX_UVANIM& getUVAnim(u32 layer = 0) const { return m_uvAnims[layer < 2 ? layer : 1]; }

    GFX_MaterialParamsValues& getMatParams() { return m_params; }
    const GFX_MaterialParamsValues& getMatParams() const { return m_params; }
    GFXMaterialSerializableParam& getParamBlock() { return m_paramBlock; }
    const GFXMaterialSerializableParam& getParamBlock() const { return m_paramBlock; }

    // GFX_BLENDMODE value.
    u32 getBlendMode() const { return m_blendMode; }
    void setBlendMode(u32 mode) { m_blendMode = mode; }
    u32 getMaterialType() const { return m_materialType; }
    void setMaterialType(u32 type) { m_materialType = type; }
    u32 getStencilMode() const { return m_stencilMode; }
    void setStencilMode(u32 mode) { m_stencilMode = mode; }
    bool getNoSelfOverlap() const { return m_noSelfOverlap; }
    void setNoSelfOverlap(bool value) { m_noSelfOverlap = value; }
    bool getNoDepthTest() const { return m_noDepthTest; }
    void setNoDepthTest(bool value) { m_noDepthTest = value; }
    // When false the adapter culls (cull mode 2).
    bool getTwoSided() const { return m_twoSided; }
    void setTwoSided(bool value) { m_twoSided = value; }

    // Overrides as stored (Override_FromTemplate takes the template's value).
    u32 getAlphaTestOverride() const { return m_alphaTestOverride; }
    void setAlphaTestOverride(u32 value) { m_alphaTestOverride = value; }
    u32 getAlphaRefOverride() const { return m_alphaRefOverride; }
    void setAlphaRefOverride(u32 value) { m_alphaRefOverride = value; }
    // The overrides resolved against the template.
    bool getAlphaTest() const;
    u32 getAlphaRef() const;

    u32 getSlot0BindSwitch() const { return m_slot0BindSwitch; }
    void setSlot0BindSwitch(u32 value) { m_slot0BindSwitch = value; }

    // Textures (pointers), template, blend mode, UV animations, shader
    // parameters, material type, no self-overlap, no depth test and the
    // resolved alpha test (by truth) and alpha reference. Stencil mode,
    // two-sided, the parameter block and the slot-0 switch are not compared.
    bool operator==(const GFX_MATERIAL& o) const;
    bool operator!=(const GFX_MATERIAL& o) const { return !(*this == o); }

protected:
    GFXMaterialTextureSet m_textureSet;
    const GFXMaterialShader_Template* m_shaderTemplate;
    GFX_UVANIM m_uvAnims[2];
    GFX_MaterialParamsValues m_params;
    GFXMaterialSerializableParam m_paramBlock;
    u32 m_blendMode = 2;
    u32 m_materialType = 0;
    u32 m_stencilMode = StencilMode_None;
    bool m_noSelfOverlap = false;
    bool m_noDepthTest = false;
    bool m_twoSided = true;
    u32 m_alphaTestOverride = Override_FromTemplate;
    u32 m_alphaRefOverride = Override_FromTemplate;
    u32 m_slot0BindSwitch = 1;
};
} // namespace ZOR
