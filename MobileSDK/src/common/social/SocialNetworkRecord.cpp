#include "common/social/SocialNetworkRecord.h"

#include "common/SDKMemory.h"

namespace MobileSDKAPI
{
msdk_SocialNetwork* CreateSocialNetwork(bool connection, bool friends, bool achievements, bool communication,
                                        bool scores)
{
    auto* network = static_cast<msdk_SocialNetwork*>(msdk_Alloc(sizeof(msdk_SocialNetwork)));
    if (network == nullptr)
        return nullptr;
    if (connection)
        network->connection = static_cast<msdk_ConnectionInterface*>(msdk_Alloc(sizeof(msdk_ConnectionInterface)));
    if (friends)
        network->friends = static_cast<msdk_FriendsInterface*>(msdk_Alloc(sizeof(msdk_FriendsInterface)));
    if (achievements)
        network->achievements = static_cast<msdk_AchievementInterface*>(msdk_Alloc(sizeof(msdk_AchievementInterface)));
    if (communication)
        network->communication =
            static_cast<msdk_CommunicationInterface*>(msdk_Alloc(sizeof(msdk_CommunicationInterface)));
    if (scores)
        network->scores = static_cast<msdk_ScoreInterface*>(msdk_Alloc(sizeof(msdk_ScoreInterface)));
    return network;
}

void DestroySocialNetwork(msdk_SocialNetwork* network)
{
    if (network == nullptr)
        return;
    msdk_Free(network->connection);
    msdk_Free(network->friends);
    msdk_Free(network->achievements);
    msdk_Free(network->communication);
    msdk_Free(network->scores);
    msdk_Free(network);
}
} // namespace MobileSDKAPI
