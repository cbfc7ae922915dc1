#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

// A configured player identity: its name, its channel name and, per game
// screen, the actor files to spawn for the player. Read from the game
// manager's configuration through the "playerIdInfo" factory.

namespace ZOR
{
class ObjectFactory;

class PlayerIDInfo : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayerIDInfo, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ActorInfo
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ActorInfo)

    public:
        Path path;
        bool activeInAllModes = false;
        bool isMainActor = false;
        vector<u32, MemoryId::mId_Vector> gameModes;
        bool spawnedByGameMode = false;
        u32 gameModeIndex = 0xFFFFFFFFu;
    };

    struct GameScreenInfo
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(GameScreenInfo)

    public:
        StringID gameScreenId;
        vector<ActorInfo, MemoryId::mId_Vector> actorInfos;
    };

    // The entry of that screen, else the default entry.
    const GameScreenInfo& getGameScreenInfo(const StringID& screenId) const;

    String8 idName;
    String8 channelName;
    vector<GameScreenInfo, MemoryId::mId_Vector> gameScreenInfos;
    GameScreenInfo defaultGameScreenInfo;
};

// The factory configurations read player identities from: the game
// interface's "playerIdInfo" factory once its factories are filled, else one
// holding the base class only (tools and tests read configurations without a
// game interface).
ObjectFactory* getPlayerIDInfoFactory();
void setPlayerIDInfoFactory(ObjectFactory* factory);
} // namespace ZOR
