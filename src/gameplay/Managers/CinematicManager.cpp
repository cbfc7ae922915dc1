#include "gameplay/Managers/CinematicManager.h"

#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/events/EventManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <strings.h>

namespace ZOR
{
CinematicManager* CinematicManager::s_instance = nullptr;

namespace
{
EventManager* cinematicEventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

void sendActivate(Actor* actor, bool controlled, bool option = false)
{
    if (actor == nullptr)
        return;
    EventSequenceActorActivate event;
    event.setControlled(controlled);
    event.setActivateOption(option);
    actor->onEvent(&event);
}

void broadcastLock(bool lock)
{
    EventManager* events = cinematicEventManager();
    if (events == nullptr)
        return;
    EventLockPlayers event;
    event.setLock(lock);
    event.setDeactivateActors(false);
    event.setLockInputs(true);
    event.setInputLockOption(false);
    event.setCountSeparately(true);
    events->broadcastEvent(&event);
}

StringID channelId(const char* format, u32 number, const char* name)
{
    String8 text;
    if (name != nullptr)
        text.setTextFormat(format, number, name);
    else
        text.setTextFormat(format, number);
    return StringID(text.cStr());
}
} // namespace

void CinematicManager::create()
{
    s_instance = new (MemoryId::mId_System) CinematicManager();
}

CinematicManager::CinematicManager()
{
    if (EventManager* events = cinematicEventManager())
    {
        events->registerEvent(EventLockPlayers::GetClassCRCStatic(), this);
        events->registerEvent(EventRevertToLastCheckpoint::GetClassCRCStatic(), this);
        m_registered = true;
    }
}

CinematicManager::~CinematicManager()
{
    EventManager* events = cinematicEventManager();
    if (m_registered && events != nullptr)
    {
        events->unregisterEvent(EventLockPlayers::GetClassCRCStatic(), this);
        events->unregisterEvent(EventRevertToLastCheckpoint::GetClassCRCStatic(), this);
    }
}

template <typename Visit>
void CinematicManager::walkPlayers(Visit visit) const
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    const PlayerIterator it(PlayerWalkFlags, 0, PlayerWalkExclude);
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, game->getPlayerIteratorBase());
    for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
    {
        const u32 slot = it.slotOf(index, end, offset);
        if (Player* player = game->getPlayer(slot))
            visit(*player, slot);
    }
}

void CinematicManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventRevertToLastCheckpoint::GetClassCRCStatic()))
    {
        clear();
        return;
    }
    if (!event->IsClassCRC(EventLockPlayers::GetClassCRCStatic()))
        return;
    const auto* lock = static_cast<const EventLockPlayers*>(event);
    if (lock->getLock())
    {
        if (m_lockCount == 0 && lock->getDeactivateActors())
            sendEventSequenceActorActivate(false);
        if (m_lockCount == 0 && lock->getLockInputs())
            sendEventSequenceLosckInputs(false, lock->getInputLockOption());
        ++m_lockCount;
        if (lock->getCountSeparately())
            ++m_extraLockCount;
        return;
    }
    if (m_lockCount > 0)
        --m_lockCount;
    if (lock->getCountSeparately() && m_extraLockCount > 0)
        --m_extraLockCount;
    if (m_lockCount == 0 && lock->getDeactivateActors())
        sendEventSequenceActorActivate(true);
    if (m_lockCount == 0 && lock->getLockInputs())
        sendEventSequenceLosckInputs(true, lock->getInputLockOption());
}

void CinematicManager::clear()
{
    m_lockCount = 0;
    m_extraLockCount = 0;
}

void CinematicManager::sendEventSequenceActorActivate(bool activate)
{
    walkPlayers(
        [activate](Player& player, u32)
        {
            if (player.isActive())
                sendActivate(player.getActor(), !activate);
        });
}

void CinematicManager::sendEventSequenceLosckInputs(bool unlock, bool option)
{
    walkPlayers(
        [unlock, option](Player& player, u32)
        {
            Actor* actor = player.isActive() ? player.getActor() : nullptr;
            if (actor == nullptr)
                return;
            EventSequenceActorPrepare event;
            event.setPrepare(!unlock);
            event.setValue(unlock ? 1.0f : 100.0f);
            event.setOption(option);
            actor->onEvent(&event);
        });
}

void CinematicManager::disableSequencePlayers()
{
    if (m_disableCount++ > 0)
        return;
    for (u32 i = 0; i < CameraControllerManager::getManagerCount(); ++i)
        controlCamera(1u << i);
    GameManager* game = GameManager::s_instance;
    if (game != nullptr)
        game->onDisableSequencePlayers();
    const u32 slots = game != nullptr ? game->getPlayerSlotCount() : 0u;
    m_savedPlayers.clear();
    m_savedPlayers.resize(slots, SavedPlayerState());
    walkPlayers(
        [this, game](Player& player, u32 slot)
        {
            if (slot >= m_savedPlayers.size())
                return;
            SavedPlayerState& saved = m_savedPlayers[slot];
            saved.wasActive = player.isActive();
            if (!saved.wasActive)
                return;
            if (Actor* actor = player.getActor())
            {
                saved.hadActor = true;
                saved.position = actor->getPos();
                saved.restoreZ = saved.position.z;
                saved.currentZ = saved.position.z;
                saved.angle = actor->getAngle();
                saved.wasDead = player.isDead();
                saved.flipped = actor->isFlipped();
                sendActivate(actor, true);
            }
            game->deactivatePlayer(slot);
        });
    m_channelsDirty = true;
    broadcastLock(true);
}

void CinematicManager::recordPlayerPlacement(u32 playerIndex, const Actor* actor)
{
    if (actor == nullptr || playerIndex >= m_savedPlayers.size())
        return;
    SavedPlayerState& saved = m_savedPlayers[playerIndex];
    const Vec3d at = actor->getPos();
    saved.position.x = at.x;
    saved.position.y = at.y;
    saved.angle = actor->getAngle();
    saved.flipped = actor->isFlipped();
    saved.currentZ = at.z;
    if (!saved.saved)
        saved.restoreZ = at.z;
    saved.saved = true;
}

void CinematicManager::saveRecordedPlayersDepth()
{
    GameManager* game = GameManager::s_instance;
    for (u32 slot = 0; game != nullptr && slot < m_savedPlayers.size(); ++slot)
    {
        SavedPlayerState& saved = m_savedPlayers[slot];
        if (!saved.hadActor)
            continue;
        const Player* player = game->getPlayer(slot);
        const Actor* actor = player != nullptr ? player->getActor() : nullptr;
        saved.restoreZ =
            actor != nullptr && actor->hasStatus(Pickable::Status_Active) ? actor->getDepth() : saved.position.z;
    }
}

void CinematicManager::enableSequencePlayers(bool resetDeath, bool reactivate, bool activateOption, bool resetCamera)
{
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    GameManager* game = GameManager::s_instance;
    for (u32 slot = 0; game != nullptr && slot < m_savedPlayers.size(); ++slot)
    {
        const SavedPlayerState& saved = m_savedPlayers[slot];
        Player* player = game->getPlayer(slot);
        if (player == nullptr || !saved.hadActor || player->getRegisteredActors().empty())
            continue;
        if (saved.wasActive && reactivate && player->getActor() != nullptr)
            game->activatePlayer(slot);
        if (resetDeath)
        {
            if (player->isDead())
                player->toggleDeadMode();
            const ObjectRef actorRef = player->getCurrentActor();
            for (u32 m = 0; m < m_cameraSubjects.size(); ++m)
            {
                if (actorRef.isValid() && m_cameraSubjects[m].find(actorRef) >= m_cameraSubjects[m].size())
                    m_cameraSubjects[m].push_back(actorRef);
            }
        }
        else if (player->isDead() != saved.wasDead)
        {
            player->toggleDeadMode();
        }
        if (Actor* actor = player->getActor())
        {
            actor->setAngleAndPos(saved.angle, Vec3d(saved.position.x, saved.position.y, saved.restoreZ));
            actor->setIsFlipped(saved.flipped);
            sendActivate(actor, false, activateOption);
        }
    }
    m_savedPlayers.clear();
    CameraControllerManager::resetInGameCamera(1);
    m_channelsDirty = true;
    broadcastLock(false);
    for (u32 k = 0; k < CameraControllerManager::getManagerCount(); ++k)
        releaseCamera(1u << k, resetCamera);
}

void CinematicManager::checkCameraSubject()
{
    const u32 count = CameraControllerManager::getManagerCount();
    if (m_cameraSubjects.size() == count && m_cameraControlCount.size() == count)
        return;
    m_cameraSubjects.clear();
    m_cameraSubjects.resize(count, RefList());
    m_cameraControlCount.clear();
    m_cameraControlCount.resize(count, 0u);
}

void CinematicManager::controlCamera(u32 managerId)
{
    const i32 index = CameraControllerManager::getManagerIndexFromId(managerId);
    CameraControllerManager* manager = CameraControllerManager::getManagerFromId(managerId);
    if (index < 0 || manager == nullptr)
        return;
    checkCameraSubject();
    RefList& saved = m_cameraSubjects[static_cast<u32>(index)];
    if (m_cameraControlCount[static_cast<u32>(index)]++ == 0)
        saved.clear();
    manager->stopCameraSequence(1.0f);
    while (manager->getSubjectListCount() > 0)
    {
        CameraControllerSubject subject;
        manager->getSubjectByIndex(manager->getSubjectListCount() - 1, subject);
        if (saved.find(subject.m_ref) >= saved.size())
            saved.push_back(subject.m_ref);
        manager->unregisterSubject(subject.m_ref);
    }
}

bool CinematicManager::releaseCamera(u32 managerId, bool resetInGame)
{
    const i32 index = CameraControllerManager::getManagerIndexFromId(managerId);
    CameraControllerManager* manager = CameraControllerManager::getManagerFromId(managerId);
    if (index < 0 || manager == nullptr)
        return false;
    checkCameraSubject();
    u32& count = m_cameraControlCount[static_cast<u32>(index)];
    if (count > 1)
    {
        --count;
        return false;
    }
    count = 0;
    RefList& saved = m_cameraSubjects[static_cast<u32>(index)];
    const GameManager* game = GameManager::s_instance;
    bool first = true;
    for (const ObjectRef& ref : saved)
    {
        const ActorRef actorRef(ref);
        Actor* actor = actorRef.getActor();
        const Player* player = game != nullptr ? game->getPlayerFromActor(actorRef) : nullptr;
        if (actor == nullptr || player == nullptr || !player->isActive())
            continue;
        manager->registerSubject(ref, 1.0f, true, resetInGame && first, false, true);
        if (resetInGame && first)
            manager->resetInGameCamera();
        first = false;
    }
    saved.clear();
    if (Camera* camera = manager->getCamera())
        camera->setUpDir(Vec3d::YAxis());
    return true;
}

void CinematicManager::checkPlayersChannels()
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr || m_playerChannelIndex.size() >= game->getPlayerSlotCount())
        return;
    m_playerChannelIndex.resize(game->getPlayerSlotCount(), 0u);
    for (u32 i = 0; i < m_playerChannelIndex.size(); ++i)
        m_playerChannelIndex[i] = i;
    m_channelsDirty = true;
}

void CinematicManager::activeChannel(const StringID& id)
{
    if (id.isValid() && m_activeChannels.find(id) >= m_activeChannels.size())
        m_activeChannels.push_back(id);
}

bool CinematicManager::isActiveChannel(const StringID& id)
{
    if (!id.isValid())
        return true;
    const ChannelList& channels = getActiveChannels();
    return channels.find(id) < channels.size();
}

const CinematicManager::ChannelList& CinematicManager::getActiveChannels()
{
    if (m_channelsDirty || m_activeChannels.empty())
        computeActiveChannels();
    return m_activeChannels;
}

Actor* CinematicManager::getActivePlayerActorOfChannel(const StringID& id)
{
    const GameManager* game = GameManager::s_instance;
    if (!id.isValid() || game == nullptr)
        return nullptr;
    getActiveChannels();
    for (u32 slot = 0; slot < m_playerChannel.size(); ++slot)
    {
        if (m_playerChannel[slot] != id)
            continue;
        Player* player = game->getPlayer(slot);
        if (player == nullptr)
            continue;
        const bool active = m_savedPlayers.empty() ? player->isActive() : savedWasActive(slot);
        if (active)
            return player->getActor();
    }
    return nullptr;
}

bool CinematicManager::savedWasActive(u32 slot) const
{
    return slot < m_savedPlayers.size() && m_savedPlayers[slot].wasActive;
}

// The channel of a player slot: the touch-screen name itself, none when both
// names are empty, else "<channel number>_<name>".
StringID CinematicManager::playerChannel(u32 slot, const String8& channelName) const
{
    const GameManager* game = GameManager::s_instance;
    const String8& touchName = game->getTouchScreenPlayerIDName();
    if (!channelName.isEmpty() && channelName == touchName)
        return StringID(channelName.cStr());
    if (channelName.isEmpty() && touchName.isEmpty())
        return StringID::Invalid;
    const u32 number = slot < m_playerChannelIndex.size() ? m_playerChannelIndex[slot] : 0u;
    return channelId("%u_%s", number, channelName.cStr());
}

void CinematicManager::computeActiveChannels()
{
    m_activeChannels.clear();
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
    {
        m_channelsDirty = false;
        return;
    }
    u32 players = 0;
    walkPlayers(
        [this, &players](Player& player, u32 slot)
        {
            if (player.isActive() || savedWasActive(slot))
                ++players;
        });
    activeChannel(channelId("NbPlayers_%u", players, nullptr));
    walkPlayers(
        [this, game](Player& player, u32 slot)
        {
            const PlayerIDInfo* identity = game->getPlayerIDInfoFromPlayerIndex(slot);
            if (identity == nullptr || !(player.isActive() || savedWasActive(slot)))
                return;
            for (u32 n = 0; n < game->getNameCount(); ++n)
            {
                const String8& name = game->getName(n);
                if (name.equals(identity->channelName, true))
                    activeChannel(playerChannel(slot, name));
            }
        });
    m_playerChannel.clear();
    m_playerChannel.resize(game->getPlayerSlotCount(), StringID::Invalid);
    walkPlayers(
        [this, game](Player&, u32 slot)
        {
            const PlayerIDInfo* identity = game->getPlayerIDInfoFromPlayerIndex(slot);
            if (identity != nullptr && slot < m_playerChannel.size())
                m_playerChannel[slot] = playerChannel(slot, identity->channelName);
        });
    m_channelsDirty = false;
}
} // namespace ZOR
