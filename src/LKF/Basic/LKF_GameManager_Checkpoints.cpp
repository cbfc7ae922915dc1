// The game manager's checkpoints: reaching one (the checkpoint save, the
// dog, the played character), the persistent save of save points, the
// checkpoint save and load of the game's own state, teleports, character
// switches and the dog's life.

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/log/Log.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectPath.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The one game mode of the characters.
constexpr u32 CharactersGameMode = 0;
constexpr u32 CameraManagersMask = 3;
constexpr u32 AnyOwner = 0xFFFFFFFFu;

CheckpointComponent* checkpointOf(const Actor* actor)
{
    return actor != nullptr ? actor->GetComponent<CheckpointComponent>() : nullptr;
}

f32 sceneZOf(const Pickable* pickable)
{
    const Scene* scene = pickable != nullptr ? pickable->getScene() : nullptr;
    return scene != nullptr ? scene->getReferenceDepth() : 0.0f;
}

// The identity's record of exactly that screen (no default), or null.
const PlayerIDInfo::GameScreenInfo* screenRecordOf(const PlayerIDInfo* identity, const StringID& mode)
{
    if (identity == nullptr)
        return nullptr;
    for (const PlayerIDInfo::GameScreenInfo& info : identity->gameScreenInfos)
    {
        if (info.gameScreenId == mode)
            return &info;
    }
    return nullptr;
}

bool hasNaN(const Vec3d& position)
{
    return std::isnan(position.x) || std::isnan(position.y) || std::isnan(position.z);
}
} // namespace

// ---- lookups

bool LKF_GameManager::isSaveCurrentCheckpointOn()
{
    const XMLConfig* config = Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
    return config == nullptr || config->saveCurrentCheckpoint;
}

u32 LKF_GameManager::getCharactersPlayerIndex() const
{
    return m_mainPlayerIndex != 0xFFFFFFFFu ? m_mainPlayerIndex : 0u;
}

World* LKF_GameManager::getCurrentWorld() const
{
    if (GameScreen* screen = getCurrentGameScreen())
    {
        if (World* world = screen->getWorld())
            return world;
    }
    return getPlayerWorld();
}

LKF_Tavish* LKF_GameManager::getMainTavish() const
{
    const Actor* player = getMainActivePlayer().getActor();
    return player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
}

// ---- reaching a checkpoint

void LKF_GameManager::onReachedCheckpoint(ObjectRef checkpoint, ObjectRef activator, bool forced)
{
    GameManager::onReachedCheckpoint(checkpoint, activator, forced);
    if ((checkpoint == m_currentCheckpoint && !forced) || m_reachedCheckpoint.isValid())
        return;
    m_reachedCheckpoint = checkpoint;
    Actor* actor = ActorRef(checkpoint).getActor();
    if (actor == nullptr)
        return;
    setCurrentCheckpoint(actor);
    CheckpointComponent* component = checkpointOf(actor);
    if (component == nullptr)
        return;
    m_nextCheckpointOperation = CheckpointOperation_Save;

    // The other checkpoints may be reached again; this one is not.
    EventActivateCheckpoint rearm;
    rearm.setActivate(true);
    for (const CheckpointEntry& entry : m_checkpoints)
    {
        if (entry.checkpoint == checkpoint)
            continue;
        if (Actor* other = ActorRef(entry.checkpoint).getActor())
            other->onEvent(&rearm);
    }
    EventActivateCheckpoint disarm;
    disarm.setActivate(false);
    actor->onEvent(&disarm);

    // The character played here takes the checkpoint's state; another one
    // is switched to at the checkpoint.
    const i32 character = component->getPlayerIndex(false);
    if (character == static_cast<i32>(m_currentCharacter))
    {
        if (LKF_Tavish* tavish = getMainTavish())
            tavish->onCheckpointReached(actor, false);
    }
    else if (getCurrentCheckpoint() != nullptr)
        setCurrentCharacter(static_cast<e_LKF_MainChar>(character), true, actor->getPos(), m_currentGameScreenClassId,
                            false, component->getPlayerSpawnFlipped(), ActorRef());

    if (LKF_Tracking* tracking = LKF_Tracking::getptr())
        tracking->sendCheckpointStop(TrackingCheckpointStop_Reached, component->getIndex());
}

void LKF_GameManager::updateReachedCheckpoint()
{
    if (!m_reachedCheckpoint.isValid())
        return;
    Actor* checkpoint = ActorRef(m_reachedCheckpoint).getActor();
    const CheckpointComponent* component = checkpointOf(checkpoint);
    if (component == nullptr)
    {
        // Gone (or no checkpoint at all): later checkpoints must still count.
        m_reachedCheckpoint = ObjectRef();
        return;
    }
    Actor* player = getMainActivePlayer().getActor();
    if (player == nullptr)
        return;
    const bool dogPresent = component->isDogPresent();
    if (Actor* dog = getDog())
    {
        if (!dogPresent)
            dog->setIsRunning(false);
        else if (!dog->isRunning())
        {
            teleportDoggy(checkpoint);
            dog->setIsRunning(true);
        }
    }
    EventGeneric told;
    told.setSender(checkpoint->getRef());
    told.setId(StringID(dogPresent ? DogPresentEventId : DogAbsentEventId));
    player->onEvent(&told);
    m_reachedCheckpoint = ObjectRef();
}

void LKF_GameManager::setCurrentCheckpoint(Pickable* checkpoint)
{
    GameManager::setCurrentCheckpoint(checkpoint);
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Level* level = data != nullptr ? data->getLevelState() : nullptr;
    if (level == nullptr)
        return;
    String8 text;
    if (checkpoint != nullptr)
    {
        ObjectPath path;
        SceneObjectPathUtils::getAbsolutePathFromObject(checkpoint, path);
        path.toString(text);
    }
    level->m_lastCheckpointText = text;
}

void LKF_GameManager::onCheckpointSceneOperationDone()
{
    if (!isSaveCurrentCheckpointOn())
        return;
    Actor* checkpoint = getCurrentCheckpoint();
    CheckpointComponent* component = checkpointOf(checkpoint);
    if (component == nullptr || !component->getSaveGameOnReach() ||
        (component->getSaveOnlyOnce() && component->getGameSaved()))
        return;
    component->setGameSaved(true);
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    if (data == nullptr)
        return;
    if (LKF_PersistentGameData_Level* level = data->getLevelState())
        RecordPersistentActorData(level->m_checkpointActorData, m_checkpointSceneAsyncInfo.pickables);
    data->commitLevelStateToPersistentUniverse();
    saveGameState(SaveTag_Progress, 0);
}

// The recorded data stays in the level state while the option is off.
void LKF_GameManager::applyPersistentCheckPoint(World* world)
{
    if (!isSaveCurrentCheckpointOn())
        return;
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Level* level = data != nullptr ? data->getLevelState() : nullptr;
    if (level != nullptr && world != nullptr)
        RestorePersistentActorData(level->m_checkpointActorData, world);
}

// ---- the checkpoint archive

void LKF_GameManager::checkpointSave()
{
    GameScreen* screen = getCurrentGameScreen();
    World* world = screen != nullptr && screen->IsClassCRC(GS_GameplayClassId) ? screen->getWorld() : nullptr;
    if (world == nullptr)
        return;
    checkpointSaveSceneActorsData(world->getRootScene());
    GameManager::checkpointSave();
    if (LKF_GameDataManager* data = LKF_GameDataManager::get())
        data->saveCheckpointLevelState();
}

void LKF_GameManager::checkpointLoad()
{
    GameScreen* screen = getCurrentGameScreen();
    World* world = screen != nullptr ? screen->getWorld() : nullptr;
    if (world == nullptr)
        return;
    Actor* checkpoint = getCurrentCheckpoint();
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    if (checkpoint != nullptr && data != nullptr)
        data->loadCheckpointLevelState();
    if (LKF_ClueManager* clues = LKF_ClueManager::s_instance)
        clues->reset();
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->ResetWiki();
    if (LKF_CharDiaManager* diaries = LKF_CharDiaManager::s_instance)
        diaries->reset();
    GameManager::checkpointLoad();
    CameraControllerManager::unregisterNPCFromCamera(CameraManagersMask);
    if (EventDelayHandler* delays = EventDelayHandler::s_instance)
        delays->reset();
    if (SignFeedbackManager* signs = SignFeedbackManager::s_instance)
        signs->onCheckpointLoaded();
    checkpointLoadSceneActorsData(world->getRootScene());
    if (Actor* dog = getDog())
        dog->postLoadCheckpointData();
    onCheckpointLoaded(checkpoint);
    if (isPaused())
        resume(GamePauseLevel_SystemMessage, true, AnyOwner);
    if (LKF_GameScreen* gameScreen = currentGameScreen())
        gameScreen->onCheckpointLoaded();
    m_cameraZoom = 1.0f;
    m_cameraZoomTarget = 1.0f;
    UI_StopSelectionMap();
    m_playingCinematic = ActorRef();
    if (InputAdapter* input = InputAdapter::getptr())
        input->setRumbleDimmer(true);
}

// ---- teleports

void LKF_GameManager::teleportToCheckpoint(Actor* checkpoint)
{
    if (checkpoint == nullptr)
        return;
    const bool hasPlayer = getMainActivePlayer().getActor() != nullptr;
    const u32 slot = getCharactersPlayerIndex();
    CheckpointComponent* component = checkpointOf(checkpoint);
    if (component == nullptr)
    {
        if (hasPlayer)
            teleportPlayer(slot, checkpoint->get2DPos(), sceneZOf(checkpoint), 0.0f, true, true, true,
                           checkpoint->isFlipped(), false);
        return;
    }
    if (component->canSpawnPlayer() && hasPlayer)
    {
        teleportDoggy(checkpoint);
        const i32 character = component->getPlayerIndex(true);
        if (character == static_cast<i32>(m_currentCharacter))
            teleportPlayer(slot, checkpoint->get2DPos(), sceneZOf(checkpoint), 0.0f, true, true, true,
                           component->getPlayerSpawnFlipped(), false);
        else
            setCurrentCharacter(static_cast<e_LKF_MainChar>(character), true, checkpoint->getPos(),
                                m_currentGameScreenClassId, true, component->getPlayerSpawnFlipped(), ActorRef());
    }
    setCurrentCheckpoint(checkpoint);
    EventTeleportToCheckpoint teleported;
    teleported.setCheckpoint(checkpoint);
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->broadcastEvent(&teleported);
}

void LKF_GameManager::requestTeleportToNextCheckpoint(bool previous)
{
    Actor* next = getNextCheckpoint(!previous);
    if (next != nullptr && triggerTeleportSequence(next->getRef()))
        setCurrentCheckpoint(next);
}

Actor* LKF_GameManager::teleportPlayer(u32 index, const Vec2d& position, f32 zOffset, f32 angle, bool moveCamera,
                                       bool notifyComponents, bool applyFlip, bool flip, bool withDog)
{
    Actor* moved = GameManager::teleportPlayer(index, position, zOffset, angle, moveCamera, notifyComponents, applyFlip,
                                               flip, withDog);
    const Actor* dog = getDog();
    if (withDog && dog != nullptr && dog->hasStatus(Pickable::Status_Active))
        teleportDoggy(moved);
    return moved;
}

// ---- the played character

void LKF_GameManager::setCurrentCharacter(e_LKF_MainChar character, bool switchLater, const Vec3d& position,
                                          const StringID& mode, bool keepOld, bool flipped, ActorRef item)
{
    if (character == m_currentCharacter)
    {
        if (LKF_Tavish* tavish = getMainTavish())
            tavish->forceItemRef(item, false);
        return;
    }
    m_currentCharacter = character;
    m_characterSwitchPending = switchLater;
    m_itemToForce = item;

    const u32 slot = getCharactersPlayerIndex();
    if (Player* player = getPlayer(slot))
    {
        if (!hasNaN(position))
            player->setSpawnPosition(position);
        const PlayerIDInfo::GameScreenInfo* record = screenRecordOf(getPlayerIDInfoFromPlayerIndex(slot), mode);
        if (record == nullptr)
            ZOR_LOG_WARNING("LKF_GameManager: no character list for screen 0x%08X: character %d not spawned",
                            mode.getId(), static_cast<i32>(character));
        else
        {
            if (Actor* main = getMainActivePlayer().getActor())
            {
                LKF_EventLockPlayers lock;
                lock.setLock(true);
                lock.setFacing(LKF_EventLockPlayers::keep);
                main->onEvent(&lock);
            }
            const i32 index = static_cast<i32>(character);
            World* world = getCurrentWorld();
            Scene* root = world != nullptr ? world->getRootScene() : nullptr;
            if (index < 0 || static_cast<u32>(index) >= record->actorInfos.size())
                ZOR_LOG_WARNING("LKF_GameManager: character %d is not in the character list: not spawned", index);
            else if (player->spawnActor(root != nullptr ? root->getRef() : ObjectRef(), mode,
                                        record->actorInfos[static_cast<u32>(index)], !keepOld, true,
                                        flipped) == nullptr)
                ZOR_LOG_WARNING("LKF_GameManager: character %d could not be spawned", index);
        }
    }
    initPlayersActors(mode, CharactersGameMode);
}

void LKF_GameManager::updateCharacterSwitch()
{
    Player* player = getPlayer(getCharactersPlayerIndex());
    if (player == nullptr || player->getRegisteredActors().empty())
        return;
    const Player::RegisteredActorList& actors = player->getRegisteredActors();
    Actor* newest = ActorRef(actors.back().actor).getActor();
    if (newest == nullptr || newest->hasStatus(Pickable::Status_Loading))
        return;
    newest->setIsRunning(true);
    m_characterSwitchPending = false;
    if (actors.size() == 2)
    {
        const ActorRef older = actors[0].actor;
        if (Actor* old = older.getActor())
            old->requestDestruction();
        player->unregisterActor(older);
        player->setCurrentActor(newest->getRef());
    }
    if (m_itemToForce.isValid())
    {
        if (LKF_Tavish* tavish = newest->GetComponent<LKF_Tavish>())
            tavish->forceItemRef(m_itemToForce, false);
        m_itemToForce = ActorRef();
    }
}

void LKF_GameManager::spawnPlayerActors(const SceneConfig* sceneConfig, const StringID& mode)
{
    (void)sceneConfig;
    Actor* checkpoint = getCurrentCheckpoint();
    const CheckpointComponent* component = checkpointOf(checkpoint);
    if (component == nullptr)
        return;
    setCurrentCharacter(static_cast<e_LKF_MainChar>(component->getPlayerIndex(true)), false, checkpoint->getPos(), mode,
                        false, component->getPlayerSpawnFlipped(), ActorRef());
}

void LKF_GameManager::initPlayerActivation()
{
    setIsTouchScreenGame(true);
    Player* player = getPlayer(m_mainPlayerIndex);
    if (player == nullptr)
        return;
    initPlayersActors(m_currentGameScreenClassId, CharactersGameMode);
    ActorsManager* actors = Singletons::m_this != nullptr ? Singletons::m_this->m_actorsManager : nullptr;
    for (const Player::RegisteredActor& entry : player->getRegisteredActors())
    {
        Actor* actor = ActorRef(entry.actor).getActor();
        if (actor == nullptr)
            continue;
        actor->setStatusBits(Pickable::Status_LevelData, true);
        if (actors != nullptr && !actors->isActorRegistered(actor))
            actors->registerSerializeDataActor(actor);
    }
}

void LKF_GameManager::removePlayerActors(const StringID& mode)
{
    m_currentCharacter = MainChar_Default;
    GameManager::removePlayerActors(mode);
}

void LKF_GameManager::changeController(u32 controller)
{
    if (controller == m_mainControllerId)
        return;
    const u32 slot = getCharactersPlayerIndex();
    if (m_mainControllerId == 0xFFFFFFFFu)
    {
        setMainIndexPlayer(slot, controller);
        changePlayerConnection(true, slot, controller, false);
        return;
    }
    changePlayerConnection(false, slot, 0xFFFFFFFFu, false);
    changePlayerConnection(true, slot, controller, true);
    setMainIndexPlayer(slot, controller);
}

// ---- the dog

void LKF_GameManager::spawnDoggy()
{
    const AliasManager* aliases = AliasManager::getptr();
    const Path path = aliases != nullptr ? aliases->getContainer().getPath(String8(DogActorAlias)) : Path();
    if (path.isEmpty())
    {
        ZOR_LOG_ERROR("LKF_GameManager: no template for the alias \"%s\": the map runs without the dog", DogActorAlias);
        return;
    }
    World* world = getCurrentWorld();
    Scene* root = world != nullptr ? world->getRootScene() : nullptr;
    WorldManager* worlds = WorldManager::getptr();
    if (root == nullptr || worlds == nullptr)
    {
        ZOR_LOG_ERROR("LKF_GameManager: no world to spawn the dog in: the map runs without the dog");
        return;
    }
    SpawnActorInfo request;
    request.path = path;
    request.scene = root->getRef();
    request.setFlag(SpawnActorInfo::Flag_LoadOnThread, true);
    Actor* dog = worlds->spawnActor(request);
    setDog(dog);
    if (dog == nullptr)
        ZOR_LOG_ERROR("LKF_GameManager: the dog (%s) could not be spawned: the map runs without the dog",
                      path.getBasename());
}

Actor* LKF_GameManager::getDog() const
{
    return m_dog.getActor();
}

void LKF_GameManager::setDog(Actor* dog)
{
    m_dog = dog != nullptr ? dog->getRef() : ActorRef();
}

void LKF_GameManager::killDoggy()
{
    Actor* dog = getDog();
    setDog(nullptr);
    if (dog != nullptr)
        dog->requestDestruction();
}

bool LKF_GameManager::checkDoggy() const
{
    const Actor* dog = getDog();
    return dog != nullptr && dog->hasStatus(Pickable::Status_PhysicalReady);
}

void LKF_GameManager::teleportDoggy(Actor* actor)
{
    if (actor == nullptr)
        return;
    LKF_EventTeleportDog teleport;
    teleport.setSender(actor->getRef());
    if (const CheckpointComponent* component = checkpointOf(actor))
    {
        teleport.setDogActive(component->isDogPresent());
        Vec3d position = actor->getPos();
        position.x += DogCheckpointOffsetX;
        if (const LinkComponent* link = actor->GetComponent<LinkComponent>())
        {
            const StringID dogTag(DogLinkTag);
            for (const LinkComponent::ChildEntry& child : link->getChildren())
            {
                if (!child.hasTag(dogTag))
                    continue;
                if (const Pickable* place = link->getChildObject(child.m_path))
                {
                    position = place->getPos();
                    break;
                }
            }
        }
        teleport.setPosition(position);
    }
    else
    {
        teleport.setDogActive(true);
        teleport.setPosition(actor->getPos());
    }
    if (Actor* player = getMainActivePlayer().getActor())
        player->onEvent(&teleport);
}
} // namespace ZOR
