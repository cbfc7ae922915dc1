#include "gameplay/GameMaterial_Template.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/display/GFXMaterial.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameMaterialManager.h"

namespace ZOR
{
void GameMaterial_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("fxIds", m_fxIds, flags);
    serializer->Serialize("isSolid", m_isSolid);
    serializer->Serialize("collisionMask", m_collisionMask);
    serializer->Serialize("noStim", m_noStim);
    serializer->Serialize("noStick", m_noStick);
    serializer->Serialize("forceDetach", m_forceDetach);
    serializer->Serialize("noShadow", m_noShadow);
    serializer->Serialize("edgeMoveDistance", m_edgeMoveDistance);
    serializer->Serialize("edgeSpeedAdd", m_edgeSpeedAdd);
    serializer->Serialize("groundFrictionFactor", m_groundFrictionFactor);
    serializer->Serialize("materialValue4", m_materialValue4);
    serializer->Serialize("regionFrictionA", m_regionFrictionA);
    serializer->Serialize("regionFrictionB", m_regionFrictionB);
    serializer->Serialize("airFriction", m_airFriction);
    serializer->Serialize("materialInt", m_materialInt);
    serializer->Serialize("bodyValue", m_bodyValue);
    serializer->Serialize("soundSwitchId", m_soundSwitchId);
}

bool GameMaterial_Template::shouldCollide(u32 a, u32 b) const
{
    return (m_collisionMask & a) != 0 && (m_collisionMask & b) == 0;
}

GameMaterial_Template::~GameMaterial_Template()
{
    GameMaterialManager::forgetGameMaterial(this);
}

namespace
{
FeedbackFXManager* feedbackManager()
{
    return Singletons::m_this ? Singletons::m_this->m_feedbackFXManager : nullptr;
}
} // namespace

bool GameMaterial_Template::onTemplateLoaded(bool hotReload)
{
    acquireResourceContainer(hotReload);
    if (!hotReload)
        GameMaterialManager::registerGameMaterial(this);
    // A material built from its defaults in a load-in-place block asks for
    // no feedback effect.
    FeedbackFXManager* feedback = feedbackManager();
    if (feedback != nullptr && !isLoadedInPlace() && !m_fxIds.empty() && !m_fxAcquired)
    {
        vector<const GFX_MATERIAL*> materials;
        vector<Path> paths;
        feedback->acquireExtraResources(m_fxIds, materials, paths);
        m_fxAcquired = true;
        // The effects' textures load and unload with the material.
        if (m_resourceContainer != nullptr)
        {
            for (const GFX_MATERIAL* material : materials)
            {
                if (material != nullptr)
                    material->getTextureSet().fillResContainer(*m_resourceContainer);
            }
        }
        for (const Path& path : paths)
        {
            const ResourceID id = addResource(Resource::ResourceType_Unsupported1, path);
            if (id.isValid())
                m_extraResources.push_back(id);
        }
    }
    return true;
}

void GameMaterial_Template::onTemplateDelete(bool hotReload)
{
    m_extraResources.clear();
    if (m_fxAcquired)
    {
        if (FeedbackFXManager* feedback = feedbackManager())
            feedback->releaseExtraResources(m_fxIds);
        m_fxAcquired = false;
    }
    releaseResourceContainer(hotReload);
    if (!hotReload)
        GameMaterialManager::unregisterGameMaterial(this);
}
} // namespace ZOR
