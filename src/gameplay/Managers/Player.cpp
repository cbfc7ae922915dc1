#include "gameplay/Managers/Player.h"

#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/PlayerIDInfo.h"

namespace ZOR
{
namespace
{
constexpr u32 CameraManagersMask = 3;

// The actor when it exists and is not being destroyed.
Actor* liveActor(ActorRef ref)
{
    Actor* actor = ref.getActor();
    if (actor == nullptr || actor->hasStatus(Pickable::Status_DestructionRequested))
        return nullptr;
    return actor;
}

bool screenMatches(const StringID& entryScreen, const StringID& screenId)
{
    return !screenId.isValid() || entryScreen == screenId;
}
} // namespace

bool Player::RegisteredActor::hasMode(u32 mode) const
{
    return gameModes.find(mode) < gameModes.size();
}

bool Player::RegisteredActor::servesMode(u32 mode) const
{
    return hasMode(mode) && (gameModeIndex == 0xFFFFFFFFu || gameModeIndex == mode);
}

Player::~Player()
{
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        if (Actor* actor = m_registeredActors[i].actor.getActor())
            actor->requestDestruction();
    }
    m_registeredActors.clear();
}

void Player::processActorInGameInfo()
{
    m_inGameInfo = nullptr;
    Actor* actor = getActor();
    if (actor == nullptr)
        return;
    EventQueryPlayerInGameInfo query;
    actor->onEvent(&query);
    m_inGameInfo = static_cast<PlayerInGameInfo*>(query.getInGameInfo());
}

void Player::setCurrentPlayerIDInfo(const PlayerIDInfo* info)
{
    m_currentIDInfoId = info != nullptr ? StringID(info->idName) : StringID::Invalid;
}

void Player::makeTouchScreenPlayer()
{
    m_isTouchScreenPlayer = true;
    m_available = false;
    m_kind = Kind_TouchScreen;
    m_typeMask = TypeMask_TouchScreen;
}

void Player::setActive(bool active, const StringID& screenId)
{
    m_active = active;
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        const RegisteredActor& entry = m_registeredActors[i];
        if (!screenMatches(entry.gameScreenId, screenId))
            continue;
        Actor* actor = entry.actor.getActor();
        if (actor == nullptr)
            continue;
        if (active)
        {
            if (!entry.gameModes.empty() && entry.hasMode(m_gameMode))
                actor->setIsRunning(true);
        }
        else if (!entry.activeInAllModes)
        {
            actor->setIsRunning(false);
        }
    }
}

void Player::changeGameMode(u32 mode, const StringID& screenId)
{
    if (mode == m_gameMode)
        return;
    m_gameMode = mode;
    resetCurrentRegisteredActors(screenId, false);
    if (GameManager* manager = GameManager::s_instance)
        manager->onPlayerGameModeHasChanged(this);
}

void Player::broadcastEventToModeActors(Event* event, u32 mode) const
{
    if (event == nullptr)
        return;
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        const RegisteredActor& entry = m_registeredActors[i];
        if (entry.gameModes.size() == 1 && entry.gameModes[0] == mode)
            continue;
        if (Actor* actor = liveActor(entry.actor))
            actor->onEvent(event);
    }
}

void Player::registerActor(ActorRef actor, u32 mode, const StringID& screenId, bool activeInAllModes, bool isMainActor,
                           bool spawnedByGameMode, u32 gameModeIndex)
{
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        if (m_registeredActors[i].actor == actor)
        {
            m_registeredActors[i].gameModes.push_back(mode);
            return;
        }
    }
    RegisteredActor entry;
    entry.gameModes.push_back(mode);
    entry.actor = actor;
    entry.activeInAllModes = activeInAllModes;
    entry.isMainActor = isMainActor;
    entry.spawnedByGameMode = spawnedByGameMode;
    entry.gameScreenId = screenId;
    entry.gameModeIndex = gameModeIndex;
    m_registeredActors.push_back(entry);
}

void Player::unregisterActor(ActorRef actor)
{
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        if (m_registeredActors[i].actor == actor)
        {
            m_registeredActors.erase(m_registeredActors.begin() + i);
            if (m_currentActorIndex == i)
                m_currentActorIndex = 0xFFFFFFFFu;
            else if (m_currentActorIndex != 0xFFFFFFFFu && m_currentActorIndex > i)
                --m_currentActorIndex; // the same entry, one place up
            return;
        }
    }
}

bool Player::isRegisteredActor(ActorRef actor) const
{
    if (m_substituteActor.isValid() && m_substituteActor == actor)
        return true;
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        if (m_registeredActors[i].actor == actor)
            return true;
    }
    return false;
}

ActorRef Player::getActorForMode(u32 mode, const StringID& screenId, bool isMainActor) const
{
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        const RegisteredActor& entry = m_registeredActors[i];
        if (entry.gameScreenId == screenId && entry.isMainActor == isMainActor && entry.servesMode(mode))
            return entry.actor;
    }
    return ActorRef();
}

ActorRef Player::getCurrentActor() const
{
    if (m_currentActorIndex >= m_registeredActors.size())
        return ActorRef();
    if (m_substituteActor.isValid())
        return m_substituteActor;
    return m_registeredActors[m_currentActorIndex].actor;
}

Actor* Player::getActor() const
{
    return liveActor(getCurrentActor());
}

void Player::setCurrentActor(ActorRef actor)
{
    m_currentActorIndex = 0xFFFFFFFFu;
    m_substituteActor = ActorRef();
    m_inGameInfo = nullptr;
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        if (m_registeredActors[i].actor == actor)
        {
            m_currentActorIndex = i;
            break;
        }
    }
    processActorInGameInfo();
}

void Player::setCurrentActorSubstitute(ActorRef actor, PlayerInGameInfo* info)
{
    m_substituteActor = actor;
    m_inGameInfo = info;
}

void Player::removeCurrentActorSubstitute()
{
    m_substituteActor = ActorRef();
    m_inGameInfo = nullptr;
}

void Player::resetCurrentRegisteredActors(const StringID& screenId, bool resetCurrent)
{
    const ActorRef previous = getCurrentActor();
    if (resetCurrent)
        m_currentActorIndex = 0xFFFFFFFFu;
    m_substituteActor = ActorRef();
    m_inGameInfo = nullptr;

    if (!m_registeredActors.empty() && m_gameMode != 0xFFFFFFFFu && screenId.isValid())
    {
        if (m_currentActorIndex < m_registeredActors.size() &&
            m_registeredActors[m_currentActorIndex].gameScreenId == screenId)
            m_currentActorIndex = 0xFFFFFFFFu;
        for (u32 i = 0; i < m_registeredActors.size(); ++i)
        {
            const RegisteredActor& entry = m_registeredActors[i];
            if (entry.gameScreenId != screenId)
                continue;
            const bool inMode = entry.servesMode(m_gameMode);
            if (inMode && entry.isMainActor && m_currentActorIndex == 0xFFFFFFFFu)
                m_currentActorIndex = i;
            Actor* actor = entry.actor.getActor();
            if (actor == nullptr)
                continue;
            if (inMode)
            {
                if (m_active)
                    actor->setIsRunning(true);
            }
            else if (!entry.activeInAllModes)
            {
                actor->setIsRunning(false);
            }
        }
    }
    else
    {
        m_currentActorIndex = 0xFFFFFFFFu;
    }

    processActorInGameInfo();

    if (previous.isValid() && previous.getActor() != nullptr && !(previous == getCurrentActor()))
        CameraControllerManager::unregisterSubject(CameraManagersMask, previous);
}

bool Player::isReady(u32 mode, const StringID& screenId) const
{
    for (u32 i = 0; i < m_registeredActors.size(); ++i)
    {
        const RegisteredActor& entry = m_registeredActors[i];
        if (!screenMatches(entry.gameScreenId, screenId) || !entry.hasMode(mode))
            continue;
        Actor* actor = liveActor(entry.actor);
        if (actor == nullptr)
            return false;
        const WorldUpdateElement* element = actor->getWorldUpdateElement();
        if (element != nullptr && element->isAlwaysActive() && !actor->hasStatus(Pickable::Status_Loaded))
            return false;
    }
    return true;
}

void Player::removePlayerActors(const StringID& screenId, bool keepGameModeActors)
{
    bool anyRemoved = false;
    for (u32 i = 0; i < m_registeredActors.size();)
    {
        const RegisteredActor& entry = m_registeredActors[i];
        const bool otherScreen = screenId.isValid() && entry.gameScreenId.isValid() && entry.gameScreenId != screenId;
        if ((keepGameModeActors && entry.spawnedByGameMode) || otherScreen)
        {
            ++i;
            continue;
        }
        if (Actor* actor = liveActor(entry.actor))
        {
            CameraControllerManager::unregisterSubject(CameraManagersMask, entry.actor);
            actor->requestDestruction();
        }
        // The last entry takes its place.
        m_registeredActors[i] = m_registeredActors[m_registeredActors.size() - 1];
        m_registeredActors.pop_back();
        m_currentActorIndex = 0xFFFFFFFFu;
        anyRemoved = true;
    }
    resetCurrentRegisteredActors(screenId, anyRemoved);
}

// ---- spawning

Actor* Player::spawnActor(ObjectRef sceneRef, const StringID& screenId, const PlayerIDInfo::ActorInfo& info,
                          bool activate, bool keepDepth, bool flip)
{
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return nullptr;
    SpawnActorInfo request;
    request.position = m_spawnPosition;
    request.scene = sceneRef;
    request.path = info.path;
    request.flip = flip;
    request.setFlag(SpawnActorInfo::Flag_LoadOnThread, true);
    request.setFlag(SpawnActorInfo::Flag_KeepZ, keepDepth);
    Actor* actor = worlds->spawnActor(request);
    if (actor == nullptr)
        return nullptr;
    bool serves = info.activeInAllModes;
    for (u32 i = 0; i < info.gameModes.size(); ++i)
    {
        registerActor(actor->getRef(), info.gameModes[i], screenId, info.activeInAllModes, info.isMainActor,
                      info.spawnedByGameMode, info.gameModeIndex);
        serves = serves || info.gameModes[i] == m_gameMode;
    }
    actor->setIsRunning(activate && serves && !info.gameModes.empty());
    return actor;
}

void Player::spawnPlayerActors(ObjectRef sceneRef, const StringID& screenId, const PlayerIDInfo::GameScreenInfo& info,
                               bool activate)
{
    removePlayerActors(screenId, true);
    for (u32 i = 0; i < info.actorInfos.size(); ++i)
    {
        if (!info.actorInfos[i].spawnedByGameMode)
            spawnActor(sceneRef, screenId, info.actorInfos[i], activate, true, false);
    }
    if (activate)
        resetCurrentRegisteredActors(screenId, false);
}

void Player::spawnGameModePlayerActors(u32 mode, ObjectRef sceneRef, const StringID& screenId,
                                       const PlayerIDInfo::GameScreenInfo& info, bool activate)
{
    for (u32 i = 0; i < info.actorInfos.size(); ++i)
    {
        const PlayerIDInfo::ActorInfo& actorInfo = info.actorInfos[i];
        if (actorInfo.spawnedByGameMode && actorInfo.gameModeIndex == mode)
            spawnActor(sceneRef, screenId, actorInfo, activate, true, false);
    }
}

// ---- iteration

u32 PlayerIterator::rangeStart() const
{
    if ((m_flags & Flag_NonLocal) == 0)
        return 0;
    const GameManager* manager = GameManager::s_instance;
    return manager != nullptr ? manager->getMaxLocalPlayers() : GameManager::DefaultMaxLocalPlayers;
}

void PlayerIterator::init(u32& index, u32& end, u32& offset, u32 base) const
{
    const GameManager* manager = GameManager::s_instance;
    const u32 maxLocal = manager != nullptr ? manager->getMaxLocalPlayers() : GameManager::DefaultMaxLocalPlayers;
    const u32 slots = manager != nullptr ? manager->getPlayerSlotCount() : 0;
    index = (m_flags & Flag_NonLocal) != 0 ? maxLocal : 0;
    if ((m_flags & Flag_Local) != 0)
        end = maxLocal;
    else if ((m_flags & Flag_NonLocal) != 0)
        end = manager != nullptr ? manager->getMaxPlayers() : GameManager::DefaultMaxPlayers;
    else
        end = slots;
    // Never past the slots that exist.
    if (end > slots)
        end = slots;
    if (index > end)
        index = end;
    offset = base > index ? base - index : 0;
}

u32 PlayerIterator::slotOf(u32 index, u32 end, u32 offset) const
{
    if (end == 0)
        return index + offset;
    // The walk wraps inside [start, end): a non-local walk that starts past
    // the first non-local slot comes back to it, not to the local slots.
    const u32 start = rangeStart() < end ? rangeStart() : 0;
    const u32 span = end - start;
    if (index < start)
        return (index + offset) % end;
    return start + (index - start + offset) % span;
}

bool PlayerIterator::accepts(const Player& player) const
{
    if ((m_flags & Flag_Active) != 0)
    {
        if (!player.isActive())
            return false;
    }
    else if ((m_flags & Flag_Inactive) != 0 && player.isActive())
    {
        return false;
    }
    if ((m_flags & Flag_Available) != 0 && !player.isAvailable())
        return false;
    if ((m_flags & Flag_HasController) != 0)
    {
        if (!player.hasController())
            return false;
    }
    else if ((m_flags & Flag_NoController) != 0 && player.hasController())
    {
        return false;
    }
    if ((m_flags & Flag_Alive) != 0)
    {
        if (player.isDead())
            return false;
    }
    else if ((m_flags & Flag_Dead) != 0 && !player.isDead())
    {
        return false;
    }
    const u32 types = m_flags & Flag_TypeMask;
    if (types != 0 && (player.getTypeMask() & types) == 0)
        return false;
    if (m_includeMask != 0 && (player.getGroupMask() & m_includeMask) == 0)
        return false;
    if (m_excludeMask != 0 && (player.getGroupMask() & m_excludeMask) != 0)
        return false;
    return true;
}

void PlayerIterator::browse(u32& index, u32 end, u32 offset) const
{
    if (index > end)
        index = end;
    const GameManager* manager = GameManager::s_instance;
    if (manager == nullptr)
    {
        index = end;
        return;
    }
    for (; index < end; ++index)
    {
        const Player* player = manager->getPlayer(slotOf(index, end, offset));
        if (player != nullptr && accepts(*player))
            return;
    }
}

u32 PlayerIterator::getOccurrenceNum() const
{
    u32 index = 0, end = 0, offset = 0, count = 0;
    init(index, end, offset, 0);
    for (browse(index, end, offset); index < end; ++index, browse(index, end, offset))
        ++count;
    return count;
}
} // namespace ZOR
