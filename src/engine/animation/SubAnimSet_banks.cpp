// The texture banks of a sub-animation set: building their materials from
// the packages, bank changes and template redirects in patch-template
// look-ups, shader overrides and matching the patch banks to the skeleton.

#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPatchBankResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
namespace
{
AnimPatchBank* loadedPatchBank(const ResourceID& id)
{
    const Resource* resource = id.getResource();
    if (!resource || resource->getType() != Resource::ResourceType_AnimPatchBank)
        return nullptr;
    return static_cast<const AnimPatchBankResource*>(resource)->getPatchBank();
}
} // namespace

void SubAnimSet::linkSubAnimToTrack(ResourceContainer* container)
{
    m_localPackage.fillSkeletonAndAnimResources(container);
    m_containerId = container ? container->getId() : ResourceContainer::InvalidId;

    ResourceContainer* banks = container;
    if (m_template && m_template->m_separateBankContainer)
    {
        releaseBankContainer();
        m_bankContainer = new ResourceContainer();
        if (ResourceManager* manager = ResourceManager::getptr())
            manager->registerResourceContainer(m_bankContainer, "Dummy");
        banks = m_bankContainer;
    }
    vector<StringID, MemoryId::mId_Animation> seen;
    m_localPackage.fillTextureBankResources(banks, m_textureBanks, seen);
    if (m_template)
        m_template->m_package.fillTextureBankResources(banks, m_textureBanks, seen);
}

bool SubAnimSet::getTextureBankResource(const StringID& name, TextureBankResourceID& out) const
{
    const TextureBankResourceID* bank = m_textureBanks.get(name.getId());
    if (!bank || !bank->m_material || !bank->m_material->getTexture(TEXSET_ID_DIFFUSE) || !bank->m_patchBank.isValid())
        return false;
    out = *bank;
    return true;
}

bool SubAnimSet::getAnimTemplate(const TemplateRef& ref, AnimTemplate*& out) const
{
    const GFX_MATERIAL* material = nullptr;
    return getAnimTemplateAndMaterial(ref, out, material);
}

bool SubAnimSet::getAnimTemplateAndMaterial(const TemplateRef& ref, AnimTemplate*& out,
                                            const GFX_MATERIAL*& material) const
{
    StringID bankId = ref.m_bankId;
    if (m_template)
        m_template->processBankIdChange(m_appliedBankChanges, bankId);
    TextureBankResourceID bank;
    if (!getTextureBankResource(bankId, bank))
        return false;
    const AnimPatchBank* patchBank = loadedPatchBank(bank.m_patchBank);
    if (!patchBank)
        return false;
    StringID templateId = ref.m_templateId;
    const auto redirect = m_templateIdRedirects.find(templateId);
    if (redirect != m_templateIdRedirects.end())
        templateId = redirect->second;
    const i32* index = patchBank->m_templateIndexByName.get(templateId.getId());
    if (!index)
        return false;
    out = patchBank->getTemplate(templateId);
    material = bank.m_material;
    return out != nullptr;
}

void SubAnimSet::refreshTextureBank()
{
    deleteTextureBanks();
    vector<StringID, MemoryId::mId_Animation> seen;
    m_localPackage.refreshTextureBank(m_textureBanks, seen);
    if (m_template)
        m_template->m_package.refreshTextureBank(m_textureBanks, seen);
}

bool SubAnimSet::computePatchBankBoneInMainSkeleton(bool force)
{
    ResourceID skeleton = m_localPackage.m_skeletonResource;
    if (!skeleton.isValid() && m_template)
        skeleton = m_template->m_package.m_skeletonResource;
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        AnimPatchBank* patchBank = loadedPatchBank(m_textureBanks.getAt(i).m_patchBank);
        if (!patchBank)
            continue;
        if (force)
        {
            patchBank->ComputeBoneInMainSkeleton(skeleton, true);
            continue;
        }
        if (!patchBank->IsValidSkeleton(skeleton))
        {
            m_patchBonesOk = false;
            return false;
        }
        if (!patchBank->IsBoneComputedInMainSkeleton(skeleton))
            patchBank->ComputeBoneInMainSkeleton(skeleton, false);
    }
    m_patchBonesOk = true;
    return true;
}

void SubAnimSet::setMaterialShaderOverride(const Path& path)
{
    if (!path.isEmpty())
    {
        GFXMaterialShaderManager& shaders = GFXMaterialShaderManager::get();
        for (u32 i = 0; i < m_textureBanks.size(); ++i)
        {
            GFX_MATERIAL* material = m_textureBanks.getAt(i).m_material;
            if (!material)
                continue;
            shaders.release(material->getShaderTemplate());
            material->setShaderTemplate(shaders.acquire(path));
        }
    }
    else if (!m_shaderOverride.isEmpty())
    {
        vector<StringID, MemoryId::mId_Animation> seen;
        m_localPackage.restoreMatShader(m_textureBanks, seen);
        if (m_template)
            m_template->m_package.restoreMatShader(m_textureBanks, seen);
    }
    m_shaderOverride = path;
}

void SubAnimSet::deleteTextureBanks()
{
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        deleteTextureBankMaterial(m_textureBanks.getAt(i).m_material);
        m_textureBanks.getAt(i).m_material = nullptr;
    }
    m_textureBanks.clear();
}

void SubAnimSet::releaseBankContainer()
{
    if (!m_bankContainer)
        return;
    m_bankContainer->clear();
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->unregisterResourceContainer(m_bankContainer);
    delete m_bankContainer;
    m_bankContainer = nullptr;
}
} // namespace ZOR
