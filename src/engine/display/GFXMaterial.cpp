#include "engine/display/GFXMaterial.h"

#include "core/log/Log.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
// One client reference more on the texture: through the resource manager
// (which serializes counter changes with its loading thread), directly on
// the resource when there is none.
void addTextureReference(Texture* texture)
{
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->newResourceRequest(ResourceID(texture));
    else
        texture->newClient();
}

void releaseTextureReference(Texture* texture)
{
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->releaseResource(ResourceID(texture));
    else
        texture->removeClient();
}
} // namespace

// ---- GFXMaterialTextureSet

const GFXMaterialTextureSet GFXMaterialTextureSet::defaultTextureSet;

GFXMaterialTextureSet::GFXMaterialTextureSet(const GFXMaterialTextureSet& other)
{
    *this = other;
}

GFXMaterialTextureSet::~GFXMaterialTextureSet()
{
    clean();
}

GFXMaterialTextureSet& GFXMaterialTextureSet::operator=(const GFXMaterialTextureSet& other)
{
    if (this == &other)
        return *this;
    // The new references are taken before the old ones go, so that a texture
    // present in both sets never drops to no client in between.
    for (Texture* texture : other.m_textures)
    {
        if (texture != nullptr)
            addTextureReference(texture);
    }
    clean();
    for (u32 i = 0; i < TEXSET_ID_COUNT; ++i)
        m_textures[i] = other.m_textures[i];
    m_extra = other.m_extra;
    return *this;
}

void GFXMaterialTextureSet::clean()
{
    for (Texture*& texture : m_textures)
    {
        if (texture == nullptr)
            continue;
        Texture* released = texture;
        texture = nullptr;
        releaseTextureReference(released);
    }
}

void GFXMaterialTextureSet::buildFromPathSet(const GFXMaterialTexturePathSet& paths)
{
    clean();
    ResourceManager* manager = ResourceManager::getptr();
    for (u32 i = 0; i < TEXSET_ID_COUNT; ++i)
    {
        const Path& path = paths.m_paths[i];
        if (path.isEmpty())
            continue;
        if (manager == nullptr)
        {
            ZOR_LOG_ERROR("material: no resource manager to load a texture of slot %u", i);
            continue;
        }
        // The manager's client reference is the one the slot holds.
        const ResourceID id = manager->newResourceFromFile(Resource::ResourceType_Texture, path);
        if (id.isValid())
            m_textures[i] = static_cast<Texture*>(id.getResource());
    }
}

void GFXMaterialTextureSet::setTexture(TextureSetSubID slot, Texture* texture)
{
    if (slot >= TEXSET_ID_COUNT)
        return;
    if (texture != nullptr)
        addTextureReference(texture);
    Texture* old = m_textures[slot];
    m_textures[slot] = texture;
    if (old != nullptr)
        releaseTextureReference(old);
}

void GFXMaterialTextureSet::setTextureResID(TextureSetSubID slot, const ResourceID& id)
{
    if (slot >= TEXSET_ID_COUNT)
    {
        ZOR_LOG_ERROR("material: texture slot %u does not exist", static_cast<u32>(slot));
        return;
    }
    Resource* resource = id.getResource();
    if (resource != nullptr && resource->getType() != Resource::ResourceType_Texture)
    {
        ZOR_LOG_ERROR("material: resource of kind %u set in texture slot %u", static_cast<u32>(resource->getType()),
                      static_cast<u32>(slot));
        return;
    }
    setTexture(slot, static_cast<Texture*>(resource));
}

ResourceID GFXMaterialTextureSet::getTextureResID(TextureSetSubID slot) const
{
    return ResourceID(getTexture(slot));
}

void GFXMaterialTextureSet::fillResContainer(ResourceContainer& container) const
{
    for (Texture* texture : m_textures)
    {
        if (texture != nullptr)
            container.addResourceFromResId(ResourceID(texture));
    }
}

void GFXMaterialTextureSet::cleanResContainer(ResourceContainer& container) const
{
    for (Texture* texture : m_textures)
    {
        if (texture != nullptr)
            container.removeResource(ResourceID(texture));
    }
}

bool GFXMaterialTextureSet::operator==(const GFXMaterialTextureSet& o) const
{
    for (u32 i = 0; i < TEXSET_ID_COUNT; ++i)
    {
        if (m_textures[i] != o.m_textures[i])
            return false;
    }
    return m_extra == o.m_extra;
}

// ---- GFX_UVANIM

GFX_UVANIM::GFX_UVANIM() : m_lastFrame(Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0) {}

bool GFX_UVANIM::operator==(const GFX_UVANIM& o) const
{
    return m_pivotU == o.m_pivotU && m_pivotV == o.m_pivotV && m_transformValue0 == o.m_transformValue0 &&
           m_transformValue1 == o.m_transformValue1 && m_offsetU == o.m_offsetU && m_offsetV == o.m_offsetV &&
           m_flags == o.m_flags && m_speedU == o.m_speedU && m_speedV == o.m_speedV &&
           m_rotationSpeed == o.m_rotationSpeed && m_rotation == o.m_rotation && m_tilingU == o.m_tilingU &&
           m_tilingV == o.m_tilingV;
}

// ---- GFX_MATERIAL

GFX_MATERIAL::GFX_MATERIAL() : m_shaderTemplate(&GFXMaterialShader_Template::defaultTpl)
{
    resetFromShaderTemplate();
}

GFX_MATERIAL::GFX_MATERIAL(const GFX_MATERIAL& other)
    : m_textureSet(other.m_textureSet),
      m_shaderTemplate(other.m_shaderTemplate), m_uvAnims{other.m_uvAnims[0], other.m_uvAnims[1]},
      m_params(other.m_params), m_paramBlock(other.m_paramBlock), m_blendMode(other.m_blendMode),
      m_materialType(other.m_materialType), m_stencilMode(other.m_stencilMode), m_noSelfOverlap(other.m_noSelfOverlap),
      m_noDepthTest(other.m_noDepthTest), m_twoSided(other.m_twoSided), m_alphaTestOverride(other.m_alphaTestOverride),
      m_alphaRefOverride(other.m_alphaRefOverride), m_slot0BindSwitch(1)
{
}

GFX_MATERIAL& GFX_MATERIAL::operator=(const GFX_MATERIAL& other)
{
    if (this == &other)
        return *this;
    m_textureSet = other.m_textureSet;
    m_shaderTemplate = other.m_shaderTemplate;
    m_uvAnims[0] = other.m_uvAnims[0];
    m_uvAnims[1] = other.m_uvAnims[1];
    m_params = other.m_params;
    m_paramBlock = other.m_paramBlock;
    m_blendMode = other.m_blendMode;
    m_materialType = other.m_materialType;
    m_stencilMode = other.m_stencilMode;
    m_noSelfOverlap = other.m_noSelfOverlap;
    m_noDepthTest = other.m_noDepthTest;
    m_twoSided = other.m_twoSided;
    m_alphaTestOverride = other.m_alphaTestOverride;
    m_alphaRefOverride = other.m_alphaRefOverride;
    return *this;
}

void GFX_MATERIAL::setShaderTemplate(const GFXMaterialShader_Template* shaderTemplate)
{
    m_shaderTemplate = shaderTemplate != nullptr ? shaderTemplate : &GFXMaterialShader_Template::defaultTpl;
    resetFromShaderTemplate();
}

void GFX_MATERIAL::resetFromShaderTemplate()
{
    m_params = m_shaderTemplate->m_params;
    m_blendMode = m_shaderTemplate->m_blendMode;
    m_materialType = m_shaderTemplate->m_materialType;
}

bool GFX_MATERIAL::getAlphaTest() const
{
    return m_alphaTestOverride == Override_FromTemplate ? m_shaderTemplate->m_alphaTest : m_alphaTestOverride != 0;
}

u32 GFX_MATERIAL::getAlphaRef() const
{
    return m_alphaRefOverride == Override_FromTemplate ? m_shaderTemplate->m_alphaRef : m_alphaRefOverride;
}

bool GFX_MATERIAL::operator==(const GFX_MATERIAL& o) const
{
    return m_textureSet == o.m_textureSet && m_shaderTemplate == o.m_shaderTemplate && m_blendMode == o.m_blendMode &&
           m_uvAnims[0] == o.m_uvAnims[0] && m_uvAnims[1] == o.m_uvAnims[1] && m_params == o.m_params &&
           m_materialType == o.m_materialType && m_noSelfOverlap == o.m_noSelfOverlap &&
           m_noDepthTest == o.m_noDepthTest && getAlphaTest() == o.getAlphaTest() && getAlphaRef() == o.getAlphaRef();
}
} // namespace ZOR
