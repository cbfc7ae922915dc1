#include "engine/animation/AnimResourcePackage.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

#include <cfloat>

namespace ZOR
{
namespace
{
bool isSeen(const vector<StringID, MemoryId::mId_Animation>& seen, const StringID& name)
{
    for (u32 i = 0; i < seen.size(); ++i)
    {
        if (seen[i] == name)
            return true;
    }
    return false;
}

// The shader of a bank: its own when its path is set and the template can
// be had; otherwise the material keeps the default one.
void setBankShader(GFX_MATERIAL& material, const Path& shaderPath)
{
    if (shaderPath.isEmpty())
        return;
    if (const GFXMaterialShader_Template* shader = GFXMaterialShaderManager::get().acquire(shaderPath))
        material.setShaderTemplate(shader);
    else
        ZOR_LOG_ERROR("texture bank: shader %s cannot be had, the default one is used", shaderPath.getBasename());
}

void recordBank(KeyArray<TextureBankResourceID>& banks, const StringID& name, const TextureBankResourceID& bank)
{
    if (TextureBankResourceID* previous = banks.get(name.getId()))
        deleteTextureBankMaterial(previous->m_material);
    banks.set(name.getId(), bank);
}

GFX_MATERIAL* buildBankMaterial(const TextureBankPath& entry)
{
    GFX_MATERIAL* material = new GFX_MATERIAL();
    material->getTextureSet().buildFromPathSet(entry.m_texturePaths);
    setBankShader(*material, entry.m_shaderPath);
    return material;
}
} // namespace

void deleteTextureBankMaterial(GFX_MATERIAL* material)
{
    if (!material)
        return;
    GFXMaterialShaderManager::get().release(material->getShaderTemplate());
    delete material;
}

void IdRedirect::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("fromId", m_fromId);
    serializer->Serialize("toId", m_toId);
}

void BankIdChange::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("redirects", m_redirects, flags);
}

void BankIdChange::computeData()
{
    m_map.clear();
    m_map.reserve(m_redirects.size());
    for (u32 i = 0; i < m_redirects.size(); ++i)
        m_map.set(m_redirects[i].m_fromId.getId(), m_redirects[i].m_toId);
}

bool BankIdChange::processId(StringID& id) const
{
    const StringID* to = m_map.get(id.getId());
    if (!to)
        return false;
    id = *to;
    return true;
}

void TextureBankPath::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("bankPath", m_bankPath);
    // Editor descriptions name the bank's first texture on its own.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("texturePath", m_texturePaths.m_paths[0]);
    m_texturePaths.Serialize(serializer, flags);
    serializer->Serialize("shaderPath", m_shaderPath);
}

void AnimPathAABB::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("trackPath", m_trackPath);
    m_bounds.Serialize(serializer, flags);
}

void AnimResourcePackage::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("skeletonPath", m_skeletonPath);
    serializer->Serialize("textureBanks", m_textureBanks, flags);
    serializer->Serialize("tracks", m_tracks, flags);
    serializer->Serialize("packageFlagA", m_packageFlagA);
    serializer->Serialize("packageFlagB", m_packageFlagB);
    serializer->Serialize("packageFlagC", m_packageFlagC);
}

void AnimResourcePackage::fillSkeletonAndAnimResources(ResourceContainer* container)
{
    m_bounds = AABB(Vec2d(FLT_MAX, FLT_MAX), Vec2d(-FLT_MAX, -FLT_MAX));
    if (!m_skeletonPath.isEmpty() && container)
        m_skeletonResource = container->addResourceFromFile(Resource::ResourceType_AnimSkeleton, m_skeletonPath);

    m_trackResources.reserve(m_tracks.size());
    for (u32 i = 0; i < m_tracks.size(); ++i)
    {
        const AnimPathAABB& entry = m_tracks[i];
        const ResourceID id = container
                                  ? container->addResourceFromFile(Resource::ResourceType_AnimTrack, entry.m_trackPath)
                                  : ResourceID::Invalid;
        m_trackResources.set(entry.m_name.getId(), id);
        // Track boxes are cooked with y down.
        m_bounds.grow(AABB(Vec2d(entry.m_bounds.m_min.x, -entry.m_bounds.m_max.y),
                           Vec2d(entry.m_bounds.m_max.x, -entry.m_bounds.m_min.y)));
    }
}

bool AnimResourcePackage::getTrackResource(const StringID& name, ResourceID& out) const
{
    const ResourceID* id = m_trackResources.get(name.getId());
    if (!id || !id->isValid())
        return false;
    out = *id;
    return true;
}

void AnimResourcePackage::addTextureBankPath(const vector<TextureBankPath, MemoryId::mId_Animation>& list)
{
    vector<TextureBankPath, MemoryId::mId_Animation> banks = list;
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        bool replaced = false;
        for (u32 j = 0; j < list.size() && !replaced; ++j)
            replaced = list[j].m_name == m_textureBanks[i].m_name;
        if (!replaced)
            banks.push_back(m_textureBanks[i]);
    }
    m_textureBanks = banks;
}

void AnimResourcePackage::fillTextureBankResources(ResourceContainer* container, KeyArray<TextureBankResourceID>& banks,
                                                   vector<StringID, MemoryId::mId_Animation>& seen) const
{
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        const TextureBankPath& entry = m_textureBanks[i];
        if (entry.m_bankPath.isEmpty() || isSeen(seen, entry.m_name))
            continue;
        TextureBankResourceID bank;
        if (container)
            bank.m_patchBank = container->addResourceFromFile(Resource::ResourceType_AnimPatchBank, entry.m_bankPath);
        bank.m_material = buildBankMaterial(entry);
        if (container)
            bank.m_material->getTextureSet().fillResContainer(*container);
        recordBank(banks, entry.m_name, bank);
        seen.push_back(entry.m_name);
    }
}

void AnimResourcePackage::refreshTextureBank(KeyArray<TextureBankResourceID>& banks,
                                             vector<StringID, MemoryId::mId_Animation>& seen) const
{
    ResourceManager* manager = ResourceManager::getptr();
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        const TextureBankPath& entry = m_textureBanks[i];
        if (entry.m_bankPath.isEmpty() || isSeen(seen, entry.m_name))
            continue;
        TextureBankResourceID bank;
        if (manager)
            bank.m_patchBank = manager->findResource(entry.m_bankPath, Resource::ResourceType_AnimPatchBank);
        bank.m_material = buildBankMaterial(entry);
        recordBank(banks, entry.m_name, bank);
        seen.push_back(entry.m_name);
    }
}

void AnimResourcePackage::restoreMatShader(KeyArray<TextureBankResourceID>& banks,
                                           vector<StringID, MemoryId::mId_Animation>& seen) const
{
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        const TextureBankPath& entry = m_textureBanks[i];
        if (isSeen(seen, entry.m_name))
            continue;
        TextureBankResourceID* bank = banks.get(entry.m_name.getId());
        if (bank && bank->m_material)
        {
            GFXMaterialShaderManager::get().release(bank->m_material->getShaderTemplate());
            bank->m_material->setShaderTemplate(&GFXMaterialShader_Template::defaultTpl);
            setBankShader(*bank->m_material, entry.m_shaderPath);
        }
        seen.push_back(entry.m_name);
    }
}
} // namespace ZOR
