// The game manager's checkpoints: the list of registered checkpoints and
// its lookups, teleporting the players, and the checkpoint saves (the
// manager's own archive and the save jobs of the collected objects).

#include "core/archive/ArchiveMemory.h"
#include "core/math/Vec2d.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameModeController.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
constexpr u32 CameraManagersMask = 3;
constexpr u32 CheckpointSaveFlags = 8;
constexpr u32 CheckpointLoadFlags = 4;

void broadcast(Event& event)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&event);
}

// The checkpoint component of a live checkpoint actor, or null.
CheckpointComponent* checkpointOf(Actor* actor)
{
    return actor != nullptr ? actor->GetComponent<CheckpointComponent>() : nullptr;
}

// Calls visit(actor, checkpoint index) for every live checkpoint registered
// in the world, in registration order, until visit answers false.
template <typename Entries, typename Visit>
void visitWorldCheckpoints(const Entries& checkpoints, ObjectRef world, Visit&& visit)
{
    for (u32 i = 0; i < checkpoints.size(); ++i)
    {
        if (!(checkpoints[i].world == world))
            continue;
        Actor* actor = ActorRef(checkpoints[i].checkpoint).getActor();
        const CheckpointComponent* component = checkpointOf(actor);
        if (component == nullptr)
            continue;
        if (!visit(actor, component->getIndex()))
            return;
    }
}

u32 distance(u32 a, u32 b)
{
    return a > b ? a - b : b - a;
}

f32 sceneZOf(const Pickable* pickable)
{
    const Scene* scene = pickable != nullptr ? pickable->getScene() : nullptr;
    return scene != nullptr ? scene->getReferenceDepth() : 0.0f;
}
} // namespace

// ---- registration and lookup

void GameManager::registerCheckpoint(ObjectRef world, ObjectRef checkpoint)
{
    for (u32 i = 0; i < m_checkpoints.size(); ++i)
    {
        if (m_checkpoints[i].world == world && m_checkpoints[i].checkpoint == checkpoint)
            return;
    }
    m_checkpoints.push_back(CheckpointEntry{world, checkpoint});
}

void GameManager::unregisterCheckpoint(ObjectRef world, ObjectRef checkpoint)
{
    for (u32 i = 0; i < m_checkpoints.size(); ++i)
    {
        if (m_checkpoints[i].world == world && m_checkpoints[i].checkpoint == checkpoint)
        {
            m_checkpoints.erase(m_checkpoints.begin() + i);
            return;
        }
    }
}

Actor* GameManager::getCheckpointFromIndex(ObjectRef world, u32 index) const
{
    Actor* best = nullptr;
    u32 bestDistance = 0;
    visitWorldCheckpoints(m_checkpoints, world,
                          [&](Actor* actor, u32 at)
                          {
                              const u32 d = distance(at, index);
                              if (best == nullptr || d < bestDistance)
                              {
                                  best = actor;
                                  bestDistance = d;
                              }
                              return d != 0;
                          });
    return best;
}

Actor* GameManager::getNextCheckpointFromIndex(ObjectRef world, u32 index, bool forward) const
{
    Actor* best = nullptr;
    u32 bestDistance = 0;
    Actor* wrap = nullptr;
    u32 wrapIndex = 0;
    visitWorldCheckpoints(m_checkpoints, world,
                          [&](Actor* actor, u32 at)
                          {
                              const bool onSide = forward ? at >= index : at <= index;
                              if (onSide)
                              {
                                  const u32 d = distance(at, index);
                                  if (best == nullptr || d < bestDistance)
                                  {
                                      best = actor;
                                      bestDistance = d;
                                  }
                              }
                              if (wrap == nullptr || (forward ? at < wrapIndex : at > wrapIndex))
                              {
                                  wrap = actor;
                                  wrapIndex = at;
                              }
                              return true;
                          });
    return best != nullptr ? best : wrap;
}

Actor* GameManager::getFirstCheckpoint(ObjectRef world) const
{
    return getCheckpointFromIndex(world, m_firstCheckpointIndex == 0xFFFFFFFFu ? 0 : m_firstCheckpointIndex);
}

Actor* GameManager::getCurrentCheckpoint() const
{
    return ActorRef(m_currentCheckpoint).getActor();
}

Actor* GameManager::getNextCheckpoint(bool forward) const
{
    Actor* current = getCurrentCheckpoint();
    const CheckpointComponent* component = checkpointOf(current);
    if (component == nullptr)
        return nullptr;
    const u32 index = component->getIndex();
    if (forward)
        return getNextCheckpointFromIndex(m_currentCheckpointWorld, index + 1, true);
    // Below index 0 there is nothing: the walk wraps to the highest.
    if (index == 0)
        return getNextCheckpointFromIndex(m_currentCheckpointWorld, 0xFFFFFFFFu, false);
    return getNextCheckpointFromIndex(m_currentCheckpointWorld, index - 1, false);
}

void GameManager::setCurrentCheckpoint(Pickable* checkpoint)
{
    if (checkpoint == nullptr)
    {
        m_currentCheckpoint = ObjectRef();
        m_currentCheckpointScene = ObjectRef();
        m_currentCheckpointWorld = ObjectRef();
        return;
    }
    m_currentCheckpoint = checkpoint->getRef();
    Scene* scene = checkpoint->getScene();
    m_currentCheckpointScene = scene != nullptr ? scene->getRef() : ObjectRef();
    World* world = checkpoint->getWorld();
    m_currentCheckpointWorld = world != nullptr ? world->getRef() : ObjectRef();
}

void GameManager::setCurrentSceneReference(Scene* scene)
{
    m_currentCheckpointScene = scene != nullptr ? scene->getRef() : ObjectRef();
}

void GameManager::onReachedCheckpoint(ObjectRef checkpoint, ObjectRef, bool force)
{
    if (checkpoint == m_currentCheckpoint && !force)
        return;
    EventCheckpointReached event;
    event.setSender(checkpoint);
    broadcast(event);
}

// ---- teleporting

Actor* GameManager::teleportPlayer(u32 index, const Vec2d& position, f32 zOffset, f32 angle, bool moveCamera,
                                   bool notifyComponents, bool applyFlip, bool flip, bool)
{
    Player* player = getPlayer(index);
    if (player == nullptr || !player->isActive())
        return nullptr;
    Actor* actor = player->getActor();
    if (actor == nullptr)
        return nullptr;
    const f32 z = actor->getLocalInitialZ() + zOffset;
    const Vec3d target(position.x, position.y, z);
    EventTeleport teleport;
    teleport.setApply(true);
    teleport.setPosition(target);
    teleport.setAngle(angle);
    teleport.setReset(notifyComponents);
    if (applyFlip)
        teleport.setFlipped(flip);
    else
        teleport.setFlipped(actor->isFlipped());
    actor->onEvent(&teleport);
    if (moveCamera)
        CameraControllerManager::teleport(CameraManagersMask, target);
    actor->unbindFromParent();
    return actor;
}

void GameManager::teleportToCheckpoint(Actor* checkpoint)
{
    if (checkpoint == nullptr)
        return;
    if (CheckpointComponent* component = checkpointOf(checkpoint))
    {
        if (component->canSpawnPlayer())
        {
            const f32 zOffset = sceneZOf(checkpoint);
            u32 order = 0;
            for (u32 i = 0; i < m_players.size(); ++i)
            {
                Player* player = m_players[i];
                if (player == nullptr || !player->isActive() || player->getActor() == nullptr)
                    continue;
                Actor* spawnActor = nullptr;
                const Vec2d position = component->getPlayerSpawnPos(i, order, &spawnActor);
                teleportPlayer(i, position, zOffset, 0.0f, order == 0, true, true, component->getPlayerSpawnFlipped(),
                               false);
                ++order;
            }
        }
        setCurrentCheckpoint(checkpoint);
        EventTeleportToCheckpoint event;
        event.setCheckpoint(checkpoint);
        broadcast(event);
        return;
    }
    // A plain actor used as a target.
    const f32 zOffset = sceneZOf(checkpoint);
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        Player* player = m_players[i];
        if (player == nullptr || !player->isActive() || player->getActor() == nullptr)
            continue;
        teleportPlayer(i, checkpoint->get2DPos(), zOffset, 0.0f, true, true, true, checkpoint->isFlipped(), false);
    }
}

void GameManager::teleportToCurrentCheckpoint(bool saveAfter)
{
    Actor* current = getCurrentCheckpoint();
    if (current == nullptr)
        return;
    teleportToCheckpoint(current);
    if (saveAfter)
        m_nextCheckpointOperation = CheckpointOperation_Save;
}

void GameManager::teleportToFirstCheckpoint(ObjectRef world, bool saveAfter)
{
    Actor* first = getFirstCheckpoint(world);
    if (first == nullptr)
        return;
    teleportToCheckpoint(first);
    if (saveAfter)
        m_nextCheckpointOperation = CheckpointOperation_Save;
}

void GameManager::requestTeleportToCurWorldFirstCheckpoint(bool saveAfter)
{
    teleportToFirstCheckpoint(m_currentCheckpointWorld, saveAfter);
}

bool GameManager::canTeleportToNextCheckpoint(bool forward)
{
    // A controller that takes the request handles it itself.
    return !controllersTeleportToNextCheckpoint(forward);
}

void GameManager::requestTeleportToNextCheckpoint(bool forward)
{
    if (!canTeleportToNextCheckpoint(forward))
        return;
    if (Actor* next = getNextCheckpoint(forward))
        teleportToCheckpoint(next);
}

// ---- saving

void GameManager::checkpointSave()
{
    delete m_checkpointArchive;
    m_checkpointArchive = new (MemoryId::mId_Archive) ArchiveMemory();
    CSerializerObjectBinary writer(m_checkpointArchive, false);
    Serialize(&writer, CheckpointSaveFlags);
}

void GameManager::checkpointLoad()
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_audioAdapter != nullptr)
        Singletons::m_this->m_audioAdapter->signal(AudioSignal_CheckpointLoad);
    if (m_checkpointArchive == nullptr)
        return;
    m_checkpointArchive->rewindForReading();
    CSerializerObjectBinary reader(m_checkpointArchive, false);
    Serialize(&reader, CheckpointLoadFlags);
}

// ---- after a load, and map reloads

void GameManager::onCheckpointLoaded(Pickable* checkpoint)
{
    if (checkpoint != nullptr)
    {
        const ObjectRef ref = checkpoint->getRef();
        for (GameModeController* controller : m_gameModeControllers)
            if (controller != nullptr)
                controller->onCheckPointLoaded(ref);
    }
    if (m_currentGameScreen != nullptr)
        m_currentGameScreen->onCheckpointLoad();
}

void GameManager::onCheckpointLoadedFinished()
{
    for (GameModeController* controller : m_gameModeControllers)
        if (controller != nullptr)
            controller->onCheckpointLoadedFinished(m_currentCheckpoint);
}

void GameManager::reloadMap()
{
    if (m_currentGameScreen == nullptr)
        return;
    World* world = m_currentGameScreen->getWorld();
    if (world == nullptr)
        return;
    world->reload(false);
    m_currentGameScreen->onReload();
    CameraControllerManager::unregisterAllSubjects(CameraManagersMask);
    for (GameModeController* controller : m_gameModeControllers)
        if (controller != nullptr)
            controller->reloadMap();
    EventMapRestart restart;
    broadcast(restart);
}

void GameManager::onMapReloaded()
{
    if (m_currentGameScreen != nullptr)
        m_currentGameScreen->onMapReloaded();
}

void GameManager::checkpointSaveSceneActorsData(Scene* scene)
{
    if (scene == nullptr)
        return;
    setCheckPointSceneOperation(scene);
    savePlayersCheckpointData();
}

void GameManager::setCheckPointSceneOperation(Scene* scene)
{
    m_checkpointSceneAsyncInfo.pending = true;
    m_checkpointSceneAsyncInfo.scene = scene;
}

void GameManager::savePlayersCheckpointData()
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        Player* player = m_players[i];
        if (player == nullptr || !player->isActive())
            continue;
        if (Actor* actor = player->getActor())
            actor->saveCheckpointData();
    }
}

void GameManager::triggerCheckPointSceneOperation()
{
    checkpointSceneAsyncInfo& info = m_checkpointSceneAsyncInfo;
    if (!info.pending)
        return;
    info.pickables.clear();
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        if (m_players[i] == nullptr)
            continue;
        if (Actor* actor = m_players[i]->getActor())
            info.pickables.push_back(actor);
    }
    if (info.scene != nullptr)
        info.scene->collectPickablesSaveCheckpoint(info.pickables);

    const u32 jobCount = info.jobCount == 0 || info.jobCount > checkpointSceneAsyncInfo::JobCount
                             ? checkpointSceneAsyncInfo::JobCount
                             : info.jobCount;
    const u32 count = info.pickables.size();
    const u32 share = count / jobCount;
    u32 begin = 0;
    for (u32 j = 0; j < jobCount; ++j)
    {
        // The first job takes the remainder as well.
        const u32 end = begin + share + (j == 0 ? count % jobCount : 0);
        info.jobs[j].setup(this, &info.pickables, begin, end, j + 1 == jobCount);
        begin = end;
    }
    Scheduler* scheduler = Scheduler::getSingleton();
    for (u32 j = 0; j < jobCount; ++j)
    {
        if (scheduler != nullptr)
            scheduler->pushJob(&info.jobs[j]);
        else
            info.jobs[j].execute(false);
    }
}

void GameManager::waitCheckpointSceneOperation()
{
    if (!m_checkpointSceneAsyncInfo.pending)
        return;
    m_checkpointSceneAsyncInfo.pending = false;
    m_checkpointSceneAsyncInfo.scene = nullptr;
}

void GameManager::processNextOperation()
{
    const u32 operation = m_nextCheckpointOperation;
    m_nextCheckpointOperation = CheckpointOperation_None;
    if (operation == CheckpointOperation_Load)
        checkpointLoad();
    else if (operation == CheckpointOperation_Save)
        checkpointSave();
    if (m_checkpointOperationDone)
    {
        m_checkpointOperationDone = false;
        onCheckpointSceneOperationDone();
    }
}

// ---- restoring

void GameManager::checkpointLoadSceneActorsData(Scene* scene)
{
    if (scene == nullptr)
        return;
    if (World* world = scene->getWorld())
        world->reload(true);
    loadPlayersCheckpointData();
}

void GameManager::loadPlayersCheckpointData()
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        Player* player = m_players[i];
        if (player == nullptr || !player->isActive())
            continue;
        if (Actor* actor = player->getActor())
            actor->postLoadCheckpointData();
    }
}
} // namespace ZOR
