#include "gameplay/Managers/GameModeController.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/scene/SceneConfigs.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
void broadcastModeOn(u32 mode, ActorRef activator)
{
    EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
    if (events == nullptr)
        return;
    EventPlayerModeChanged event;
    event.setPreviousGameMode(0xFFFFFFFFu);
    event.setGameMode(mode);
    event.setActivator(activator);
    events->broadcastEvent(&event);
}
} // namespace

GameModeController::~GameModeController()
{
    delete m_parameters;
}

void GameModeController::deleteParameters()
{
    delete m_parameters;
    m_parameters = nullptr;
    m_parametersScreenId = StringID::Invalid;
}

void GameModeController::update()
{
    processPlayerModeChangeRequests();
}

void GameModeController::processPlayerModeChangeRequests()
{
    GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    for (u32 i = m_pendingRequests.size(); i > 0; --i)
    {
        Player* player = game->getPlayer(m_pendingRequests[i - 1]);
        if (player == nullptr || !isPlayerCanChangeToCurMode(player))
            continue;
        m_pendingRequests.removeAtUnordered(i - 1);
        game->changePlayerGameMode(player, m_gameMode, true);
    }
}

bool GameModeController::isPlayerCanChangeToCurMode(const Player* player) const
{
    const GameManager* game = GameManager::s_instance;
    if (player == nullptr || game == nullptr)
        return false;
    // A live actor: one being destroyed cannot take the player into the mode.
    const Actor* actor = player->getActorForMode(m_gameMode, game->getCurrentGameScreenClassId(), true).getActor();
    return actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested);
}

bool GameModeController::requestPlayerModeChange(Player* player, bool queue)
{
    if (player == nullptr)
        return false;
    if (isPlayerCanChangeToCurMode(player))
        return true;
    if (queue && m_pendingRequests.find(player->getIndex()) >= m_pendingRequests.size())
        m_pendingRequests.push_back(player->getIndex());
    return false;
}

void GameModeController::removePlayerModeChangeRequest(const Player* player)
{
    if (player == nullptr)
        return;
    const u32 at = m_pendingRequests.find(player->getIndex());
    if (at < m_pendingRequests.size())
        m_pendingRequests.removeAtUnordered(at);
}

void GameModeController::onPlayerGameModeHasChanged(Player*)
{
    checkGameModeActivation();
}

void GameModeController::onPlayerActivationChanged(Player* player, bool activated)
{
    if (activated && m_isActive && player != nullptr && GameManager::s_instance != nullptr)
        GameManager::s_instance->changePlayerGameMode(player, m_gameMode, true);
    checkGameModeActivation();
}

void GameModeController::onCheckPointLoaded(ObjectRef)
{
    if (m_isActive)
        broadcastModeOn(m_gameMode, ActorRef());
}

void GameModeController::checkGameModeActivation()
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    const Player* activator = nullptr;
    bool ready = true;
    for (u32 i = 0; i < game->getPlayerSlotCount(); ++i)
    {
        const Player* player = game->getPlayer(i);
        if (player == nullptr || !player->isActive() || !isPlayerGameModeActivator(player))
            continue;
        if (player->getGameMode() != m_gameMode)
        {
            ready = false;
            break;
        }
        activator = player; // the last one wins
    }
    ready = ready && activator != nullptr;
    if (ready && !m_isActive)
    {
        m_isActive = true;
        onActivated();
        broadcastModeOn(m_gameMode, activator->getCurrentActor());
    }
    else if (!ready && m_isActive)
    {
        m_isActive = false;
        onDesactivated();
    }
}

void GameModeController::registerGameModeParameters(const GameModeParameters* parameters, const StringID& screenId)
{
    if (parameters == nullptr || !screenId.isValid())
        return;
    if (m_parameters != nullptr)
    {
        if (m_parametersScreenId == screenId)
            return;
        onGameModeParametersBeforeDestroy();
        deleteParameters();
    }
    GameModeParameters* copy = static_cast<GameModeParameters*>(parameters->CreateNewObject());
    if (copy == nullptr)
    {
        ZOR_LOG_ERROR("GameModeController: mode %u could not copy its parameters (class 0x%08X)", m_gameMode,
                      parameters->GetObjectClassCRC());
        return;
    }
    if (!BinaryClone<IRTTIObject>(const_cast<GameModeParameters*>(parameters), copy, 128, 64))
    {
        ZOR_LOG_ERROR("GameModeController: mode %u could not copy its parameters (class 0x%08X)", m_gameMode,
                      parameters->GetObjectClassCRC());
        delete copy;
        return;
    }
    copy->gameMode = parameters->gameMode; // not part of the serialized fields
    m_parameters = copy;
    if (onGameModeParametersCreated())
    {
        m_parametersScreenId = screenId;
        if (GameManager::s_instance != nullptr)
            GameManager::s_instance->spawnGameModePlayersActors(m_gameMode, screenId);
    }
    else
    {
        onGameModeParametersBeforeDestroy();
        deleteParameters();
    }
}

void GameModeController::unregisterGameModeParameters(const StringID& screenId)
{
    if (m_parameters == nullptr || m_parametersScreenId != screenId)
        return;
    onGameModeParametersBeforeDestroy();
    deleteParameters();
}
} // namespace ZOR
