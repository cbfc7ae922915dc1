#include "gameplay/Managers/GameManagerConfig_Template.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/Managers/PlayerIDInfo.h"

namespace ZOR
{
GameManagerConfig_Template::~GameManagerConfig_Template()
{
    if (m_loadedInPlace)
        return;
    for (u32 i = 0; i < playerIDInfos.size(); ++i)
    {
        delete playerIDInfos[i];
        playerIDInfos[i] = nullptr;
    }
}

void GameManagerConfig_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("pathList", pathList, flags);
    serializer->Serialize("configPath1", configPath1);
    serializer->Serialize("configPath2", configPath2);
    serializer->Serialize("playerIDInfos", playerIDInfos, getPlayerIDInfoFactory(), flags);
    serializer->Serialize("nameList", nameList, flags);
    serializer->Serialize("configPath3", configPath3);
    serializer->Serialize("defaultSequenceBlendTime", defaultSequenceBlendTime);
    serializer->Serialize("maxLocalPlayers", maxLocalPlayers);
    serializer->Serialize("maxPlayers", maxPlayers);
    serializer->Serialize("touchScreenPlayerIDName", touchScreenPlayerIDName);
    serializer->Serialize("configValue50", configValue50);
}
} // namespace ZOR
