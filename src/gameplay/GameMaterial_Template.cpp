#include "gameplay/GameMaterial_Template.h"

#include "core/serializer/CSerializerObject.h"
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

bool GameMaterial_Template::onTemplateLoaded(bool hotReload)
{
    if (!hotReload)
        GameMaterialManager::registerGameMaterial(this);
    return TemplateObj::onTemplateLoaded(hotReload);
}

void GameMaterial_Template::onTemplateDelete(bool hotReload)
{
    TemplateObj::onTemplateDelete(hotReload);
    if (!hotReload)
        GameMaterialManager::unregisterGameMaterial(this);
}
} // namespace ZOR
