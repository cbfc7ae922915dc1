#include "gameplay/Managers/PlayerIDInfo.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
ObjectFactory* g_playerIDInfoFactory = nullptr;
} // namespace

void PlayerIDInfo::ActorInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("path", path);
    serializer->Serialize("activeInAllModes", activeInAllModes);
    serializer->Serialize("isMainActor", isMainActor);
    serializer->Serialize("gameModes", gameModes, flags);
    serializer->Serialize("spawnedByGameMode", spawnedByGameMode);
    serializer->Serialize("gameModeIndex", gameModeIndex);
}

void PlayerIDInfo::GameScreenInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("gameScreenId", gameScreenId);
    serializer->Serialize("actorInfos", actorInfos, flags);
}

void PlayerIDInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("idName", idName);
    serializer->Serialize("channelName", channelName);
    serializer->Serialize("gameScreenInfos", gameScreenInfos, flags);
    if (serializer->OpenGroup("defaultGameScreenInfo"))
    {
        defaultGameScreenInfo.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

const PlayerIDInfo::GameScreenInfo& PlayerIDInfo::getGameScreenInfo(const StringID& screenId) const
{
    for (u32 i = 0; i < gameScreenInfos.size(); ++i)
    {
        if (gameScreenInfos[i].gameScreenId == screenId)
            return gameScreenInfos[i];
    }
    return defaultGameScreenInfo;
}

ObjectFactory* getPlayerIDInfoFactory()
{
    if (g_playerIDInfoFactory != nullptr)
        return g_playerIDInfoFactory;
    // Lives as long as the program, like the template database's classes.
    static ObjectFactory* baseOnly = nullptr;
    if (baseOnly == nullptr)
    {
        baseOnly = new (MemoryId::mId_Factory) ObjectFactory("PlayerIDInfos");
        if (baseOnly != nullptr)
            baseOnly->RegisterObject<PlayerIDInfo>(PlayerIDInfo::GetClassCRCStatic());
    }
    return baseOnly;
}

void setPlayerIDInfoFactory(ObjectFactory* factory)
{
    g_playerIDInfoFactory = factory;
}
} // namespace ZOR
