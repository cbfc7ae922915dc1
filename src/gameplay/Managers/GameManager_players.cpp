// The game manager's player slots: start-up, lookups, connection and
// activation, and game-mode changes.

#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneConfigs.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameModeController.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <strings.h>

namespace ZOR
{
namespace
{
u32 controllerCount()
{
    const InputAdapter* input = InputAdapter::getptr();
    return input != nullptr ? input->getControllerCount() : 0;
}

bool isPadConnected(u32 controllerId)
{
    const InputAdapter* input = InputAdapter::getptr();
    if (input == nullptr || controllerId >= input->getControllerCount())
        return false;
    const InputAdapter::Controller* controller = input->getController(controllerId);
    return controller != nullptr && controller->padCount > 0;
}

// The controller's presence goes back to the default state (nothing without
// network services).
void setDefaultPresence(u32 state, u32 controllerId)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_networkServices != nullptr)
        Singletons::m_this->m_networkServices->setPresenceInfo_State(state, controllerId);
}

void broadcastPlayerEvent(Event& event)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&event);
}

void broadcastActivationChanged(Player* player, bool hadJoinedBefore, bool connectOption)
{
    EventPlayerActivationChanged event;
    event.setPlayer(player);
    event.setHadJoinedBefore(hadJoinedBefore);
    event.setConnectOption(connectOption);
    broadcastPlayerEvent(event);
}
} // namespace

void GameManager::initPlayers()
{
    m_mainPlayerIndex = 0xFFFFFFFFu;
    m_mainControllerId = 0xFFFFFFFFu;
    m_freeControllerIds.clear();
    const u32 identities = getPlayerIDInfoCount();
    const u32 maxLocal = getMaxLocalPlayers();
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        delete m_players[i];
        Player* player = allocPlayer();
        m_players[i] = player;
        if (player == nullptr)
            continue;
        player->m_index = i;
        player->m_initialIndex = i;
        player->m_available = true;
        if (i < identities && i < maxLocal)
        {
            const PlayerIDInfo* identity = getPlayerIDInfo(i % identities);
            player->m_idName = identity != nullptr ? StringID(identity->idName) : StringID::Invalid;
            player->setCurrentPlayerIDInfo(identity);
        }
    }
    m_playerIteratorBase = 0;
    const u32 controllers = controllerCount();
    for (u32 id = 0; id < controllers; ++id)
        m_freeControllerIds.push_back(id);

    const String8& touchName = getTouchScreenPlayerIDName();
    if (touchName.isEmpty())
        return;
    for (u32 i = 0; i < maxLocal && i < m_players.size(); ++i)
    {
        const PlayerIDInfo* identity = getPlayerIDInfoFromPlayerIndex(i);
        if (m_players[i] != nullptr && identity != nullptr &&
            strcasecmp(identity->channelName.cStr(), touchName.cStr()) == 0)
            m_players[i]->makeTouchScreenPlayer();
    }
}

Player* GameManager::allocPlayer()
{
    return new (MemoryId::mId_System) Player();
}

// ---- lookups

Player* GameManager::getPlayer(u32 index) const
{
    return index < m_players.size() ? m_players[index] : nullptr;
}

const PlayerIDInfo* GameManager::getPlayerIDInfoFromPlayerIndex(u32 index) const
{
    const Player* player = getPlayer(index);
    if (player == nullptr || !player->getCurrentIDInfoId().isValid())
        return nullptr;
    for (u32 i = 0; i < getPlayerIDInfoCount(); ++i)
    {
        const PlayerIDInfo* identity = getPlayerIDInfo(i);
        if (identity != nullptr && StringID(identity->idName) == player->getCurrentIDInfoId())
            return identity;
    }
    return nullptr;
}

Actor* GameManager::getActivePlayer(u32 index) const
{
    const Player* player = getPlayer(index);
    return player != nullptr && player->isActive() ? player->getActor() : nullptr;
}

Actor* GameManager::getActivePlayerByName(const StringID& name) const
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        Actor* actor = getActivePlayer(i);
        if (actor != nullptr && actor->getUserFriendlyID() == name)
            return actor;
    }
    return nullptr;
}

Actor* GameManager::activePlayerOfInstanceByName(const StringID& name)
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getActivePlayerByName(name) : nullptr;
}

ActorRef GameManager::getMainActivePlayer() const
{
    if (m_mainActivePlayer.isValid())
        return m_mainActivePlayer;
    const Actor* actor = m_mainPlayerIndex != 0xFFFFFFFFu ? getActivePlayer(m_mainPlayerIndex) : nullptr;
    return actor != nullptr ? ActorRef(actor->getRef()) : ActorRef();
}

u32 GameManager::getNumActivePlayers() const
{
    u32 count = 0;
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        if (m_players[i] != nullptr && m_players[i]->isActive())
            ++count;
    }
    return count;
}

Player* GameManager::getPlayerFromActor(ActorRef actor) const
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        if (m_players[i] != nullptr && m_players[i]->isRegisteredActor(actor))
            return m_players[i];
    }
    return nullptr;
}

bool GameManager::isPlayerActor(ActorRef actor) const
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        const Player* player = m_players[i];
        if (player != nullptr && player->getKind() != 2 && player->isRegisteredActor(actor))
            return true;
    }
    return false;
}

Player* GameManager::getPlayerFromActiveActor(ActorRef actor) const
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        Player* player = m_players[i];
        if (player != nullptr && player->isActive() && player->getCurrentActor() == actor)
            return player;
    }
    return nullptr;
}

Player* GameManager::getLocalPlayerFromControllerId(u32 controller) const
{
    PlayerIterator it(PlayerIterator::Flag_Local);
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, 0);
    for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
    {
        Player* player = getPlayer(it.slotOf(index, end, offset));
        if (player != nullptr && player->getControllerId() == controller)
            return player;
    }
    return nullptr;
}

i32 GameManager::getLocalPlayerIndexFromControllerId(u32 controller) const
{
    const Player* player = getLocalPlayerFromControllerId(controller);
    return player != nullptr && player->getIndex() != 0xFFFFFFFFu ? static_cast<i32>(player->getIndex()) : -1;
}

Player* GameManager::getDRCPlayer() const
{
    const u32 maxLocal = getMaxLocalPlayers();
    for (u32 i = 0; i < maxLocal && i < m_players.size(); ++i)
    {
        if (m_players[i] != nullptr && m_players[i]->isTouchScreenPlayer())
            return m_players[i];
    }
    return nullptr;
}

u32 GameManager::getNextAvailablePlayerConnectedController() const
{
    for (u32 i = 0; i < m_freeControllerIds.size(); ++i)
    {
        if (isPadConnected(m_freeControllerIds[i]))
            return m_freeControllerIds[i];
    }
    return 0xFFFFFFFFu;
}

u32 GameManager::getNextAvailablePlayerIndex(bool requireConnectedPad) const
{
    if (requireConnectedPad && getNextAvailablePlayerConnectedController() == 0xFFFFFFFFu)
        return 0xFFFFFFFFu;
    PlayerIterator it(PlayerIterator::Flag_Local);
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, m_playerIteratorBase);
    u32 candidate = 0xFFFFFFFFu;
    bool anyActive = false;
    for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
    {
        const Player* player = getPlayer(it.slotOf(index, end, offset));
        if (player == nullptr)
            continue;
        if (player->isActive())
            anyActive = true;
        if (candidate == 0xFFFFFFFFu && !player->hasController() && player->isAvailable())
            candidate = player->getIndex();
    }
    return anyActive ? candidate : m_mainPlayerIndex;
}

void GameManager::setMainIndexPlayer(u32 index, u32 controllerId)
{
    if (index == 0xFFFFFFFFu)
    {
        if (Player* previous = getPlayer(m_mainPlayerIndex))
            previous->setAvailable(true);
    }
    else if (Player* player = getPlayer(index))
    {
        player->setAvailable(false);
    }
    m_mainPlayerIndex = index;
    m_mainControllerId = controllerId;
}

void GameManager::changePlayerIdInfoForPlayer(Player* player, const PlayerIDInfo* info)
{
    if (player != nullptr)
        player->setCurrentPlayerIDInfo(info);
}

// ---- connection and activation

void GameManager::connectPlayer(u32 index, u32 controllerId, bool flag, bool)
{
    Player* player = getPlayer(index);
    if (player == nullptr)
        return;
    if (controllerId != 0xFFFFFFFFu && controllerId != player->getControllerId())
    {
        player->setControllerId(controllerId);
        const u32 at = m_freeControllerIds.find(controllerId);
        if (at < m_freeControllerIds.size())
        {
            // The last entry takes its place.
            m_freeControllerIds[at] = m_freeControllerIds.back();
            m_freeControllerIds.pop_back();
        }
        if (!player->isTouchScreenPlayer())
            setDefaultPresence(m_defaultPresenceState, controllerId);
    }
    activatePlayer(index);
    player->reset();
    const bool joinedBefore = player->getHasJoinedBefore();
    player->setHasJoinedBefore(true);
    broadcastActivationChanged(player, joinedBefore, flag);
}

void GameManager::activatePlayer(u32 index)
{
    Player* player = getPlayer(index);
    if (player == nullptr)
        return;
    player->setActive(true, m_currentGameScreenClassId);
    // Only a plain player on a real controller counts in the statistics.
    if (player->getKind() == Player::Kind_Plain && player->getControllerId() < controllerCount())
    {
        if (GameStatsManager* stats = GameStatsManager::getptr())
            stats->AddPlayer(index);
    }
    if (Actor* actor = player->getActor())
    {
        if (Singletons::m_this != nullptr && Singletons::m_this->m_gameInterface != nullptr)
            Singletons::m_this->m_gameInterface->onActivatePlayer(index, actor);
    }
    onPlayerActivationChanged(player, true);
}

void GameManager::deactivatePlayer(u32 index)
{
    Player* player = getPlayer(index);
    if (player == nullptr)
        return;
    player->setActive(false, m_currentGameScreenClassId);
    if (player->getKind() == Player::Kind_Plain && player->hasController())
    {
        if (GameStatsManager* stats = GameStatsManager::getptr())
            stats->RemovePlayer(index);
    }
    onPlayerActivationChanged(player, false);
}

void GameManager::disconnectPlayer(u32 index)
{
    Player* player = getPlayer(index);
    if (player == nullptr)
        return;
    if (player->isActive())
        deactivatePlayer(index);
    if (player->hasController())
    {
        if (!player->isTouchScreenPlayer())
            setDefaultPresence(m_defaultPresenceState, player->getControllerId());
        m_freeControllerIds.push_back(player->getControllerId());
    }
    player->setControllerId(0xFFFFFFFFu);
    player->setHasJoinedBefore(true);
    broadcastActivationChanged(player, true, false);
}

i32 GameManager::changePlayerConnection(bool connect, u32 index, u32 controllerId, bool flag)
{
    if (index == 0xFFFFFFFFu)
        index = m_defaultConnectIndex;
    if (connect)
        connectPlayer(index, controllerId, flag, true);
    else
        disconnectPlayer(index);
    return static_cast<i32>(index);
}

u32 GameManager::getPlayerActorCount() const
{
    return m_players.size();
}

Actor* GameManager::getPlayerActor(u32 index) const
{
    const Player* player = getPlayer(index);
    return player != nullptr ? player->getActor() : nullptr;
}

// ---- the players' actors

void GameManager::spawnPlayerActors(const SceneConfig* sceneConfig, const StringID& screenId)
{
    World* playerWorld = getPlayerWorld();
    Scene* root = playerWorld != nullptr ? playerWorld->getRootScene() : nullptr;
    if (root != nullptr)
    {
        for (u32 i = 0; i < m_players.size(); ++i)
            spawnPlayerActorFromIndex(i, i, screenId, root, false);
    }
    if (sceneConfig != nullptr)
        registerAllGameModeParameters(sceneConfig->getGameModeParameters(), screenId);
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr)
            controller->spawnPlayerActors(screenId);
    }
}

void GameManager::spawnPlayerActorFromIndex(u32 index, u32, const StringID& screenId, Scene* scene, bool activate)
{
    Player* player = getPlayer(index);
    const PlayerIDInfo* identity = getPlayerIDInfoFromPlayerIndex(index);
    if (player == nullptr || identity == nullptr)
        return;
    player->spawnPlayerActors(scene != nullptr ? scene->getRef() : ObjectRef(), screenId,
                              identity->getGameScreenInfo(screenId), activate);
}

void GameManager::spawnGameModePlayersActors(u32 mode, const StringID& screenId)
{
    World* playerWorld = getPlayerWorld();
    Scene* root = playerWorld != nullptr ? playerWorld->getRootScene() : nullptr;
    const ObjectRef rootRef = root != nullptr ? root->getRef() : ObjectRef();
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        const PlayerIDInfo* identity = getPlayerIDInfoFromPlayerIndex(i);
        if (m_players[i] != nullptr && identity != nullptr)
            m_players[i]->spawnGameModePlayerActors(mode, rootRef, screenId, identity->getGameScreenInfo(screenId),
                                                    false);
    }
}

void GameManager::removePlayerActors(const StringID& screenId)
{
    unregisterAllGameModeParameters(screenId);
    if (getPlayerWorld() != nullptr && getPlayerWorld()->getRootScene() != nullptr)
    {
        for (u32 i = 0; i < m_players.size(); ++i)
        {
            if (m_players[i] != nullptr)
                m_players[i]->removePlayerActors(screenId, false);
        }
    }
    for (GameModeController* controller : m_gameModeControllers)
    {
        if (controller != nullptr)
            controller->onPlayerActorsRemoved(screenId);
    }
}

// ---- game modes

void GameManager::changePlayerGameModeWithControllers(Player* player, u32 mode, bool sendEvent)
{
    if (player == nullptr)
        return;
    const u32 previous = player->getGameMode();
    if (mode != previous)
    {
        if (mode == 0xFFFFFFFFu)
        {
            player->changeGameMode(mode, m_currentGameScreenClassId);
        }
        else if (mode < getGameModeControllerCount() && requestPlayerModeChange(mode, player))
        {
            player->changeGameMode(mode, m_currentGameScreenClassId);
            if (sendEvent)
            {
                EventPlayerModeChanged event;
                event.setPreviousGameMode(previous);
                event.setGameMode(mode);
                event.setActivator(player->getCurrentActor());
                player->broadcastEventToModeActors(&event, 0xFFFFFFFFu);
            }
        }
    }
    dropPlayerModeRequests(player, mode);
}

void GameManager::changePlayerGameMode(Player* player, u32 mode, bool sendEvent)
{
    if (player != nullptr)
        changePlayerGameModeWithControllers(player, mode, sendEvent);
}

bool GameManager::areAllActivePlayersInGameMode(u32 mode) const
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        const Player* player = m_players[i];
        if (player == nullptr || !player->isActive())
            continue;
        if (isPlayerGameModeActivator(mode, player) && player->getGameMode() != mode)
            return false;
    }
    return true;
}

void GameManager::processPlayerGameModeChanged(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(EventPlayerModeChanged::GetClassCRCStatic()))
        return;
    const EventPlayerModeChanged* changed = static_cast<const EventPlayerModeChanged*>(event);
    if (Player* player = getPlayerFromActor(changed->getActivator()))
        changePlayerGameModeWithControllers(player, changed->getGameMode(), true);
}

void GameManager::initPlayersActors(const StringID& screenId, u32 mode)
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        Player* player = m_players[i];
        if (player == nullptr)
            continue;
        changePlayerGameModeWithControllers(player, mode, true);
        player->resetCurrentRegisteredActors(screenId, false);
    }
}
} // namespace ZOR
