// The sequence player's dealings with other actors: finding the events'
// actors, taking them under control and giving them back, the playable
// characters, skip zones and the repair of actors after a jump.

#include "engine/sequenceplayer/SequencePlayerComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorHotReload.h"
#include "engine/actors/Bind.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/SequenceEvents.h"
#include "engine/hooks/SequenceGameHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

#include <algorithm>
#include <cstdio>

namespace ZOR
{
namespace SequencePlayerActors
{
const StringID& mainCharId()
{
    static const StringID id("mainchar");
    return id;
}

const StringID& myselfId()
{
    static const StringID id("myself");
    return id;
}

void removeId(vector<StringID, MemoryId::mId_Vector>& ids, const StringID& id)
{
    for (u32 i = 0; i < ids.size();)
    {
        if (ids[i] == id)
            ids.erase(ids.begin() + i);
        else
            ++i;
    }
}

const WorldUpdate* worldUpdate()
{
    WorldManager* worlds = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr;
    return worlds != nullptr ? &worlds->getWorldUpdate() : nullptr;
}

void sendActivate(Actor* actor, bool activate)
{
    EventSequenceActorActivate event;
    event.setControlled(activate);
    event.setActivateOption(false);
    actor->onEvent(&event);
}
} // namespace SequencePlayerActors

void SequenceActor::forceActivation(Actor* playerActor)
{
    if (m_activationForced)
        return;
    m_activationForced = true;
    Actor* actor = m_actor.getActor();
    if (actor == nullptr)
        return;
    if (m_wasOutsideScene && actor->getScene() == nullptr && playerActor != nullptr &&
        playerActor->getScene() != nullptr)
        playerActor->getScene()->registerPickable(actor);
    WorldUpdateElement* element = actor->getWorldUpdateElement();
    const bool alwaysActive = element != nullptr && element->isAlwaysActive();
    if (!alwaysActive)
    {
        World::setPickableAlwaysActive(actor, true);
        m_madeAlwaysActive = true;
    }
}

Actor* SequencePlayerComponent::getForcedActor(const StringID& id)
{
    if (id == SequencePlayerActors::mainCharId())
    {
        const auto mainPlayerActor = ZOR_HOOK(sequencePlayerHooks(), mainPlayerActor);
        return mainPlayerActor != nullptr ? mainPlayerActor() : nullptr;
    }
    auto found = m_forcedActors.find(id);
    if (found != m_forcedActors.end())
    {
        if (Actor* actor = found->second.getActor())
            return actor;
    }
    if (id == SequencePlayerActors::myselfId() && m_actor != nullptr)
        forceLinkActorByObjectID(id, m_actor->getRef());
    return nullptr;
}

Actor* SequencePlayerComponent::getActorFromObjectPath(const ObjectPath& path, const StringID& id)
{
    if (Actor* forced = getForcedActor(id))
        return forced;
    if (path.isValid())
    {
        Pickable* found = path.isAbsolute() ? SceneObjectPathUtils::getObjectFromAbsolutePath(path)
                                            : SceneObjectPathUtils::getObjectFromRelativePath(m_actor, path);
        if (found != nullptr)
            return IRTTIObject::SafeDynamicCast<Actor>(found, Actor::GetClassCRCStatic());
    }
    return getPlayerFromID(id);
}

Actor* SequencePlayerComponent::getPlayerFromID(const StringID& id) const
{
    if (!id.isValid() || m_actor == nullptr || m_actor->getScene() == nullptr)
        return nullptr;
    const World* world = m_actor->getScene()->getWorld();
    const Scene* root = world != nullptr ? world->getRootScene() : m_actor->getScene();
    if (root == nullptr)
        return nullptr;
    for (Actor* actor : root->getActors())
    {
        if (actor != nullptr && actor->getUserFriendlyID() == id)
            return actor;
    }
    return nullptr;
}

void SequencePlayerComponent::forceLinkActorByObjectID(const StringID& id, const ObjectRef& actor)
{
    m_forcedActors[id] = ActorRef(actor);
}

void SequencePlayerComponent::forceLinkActorByObjectPath(const ObjectPath& path, const ObjectRef& actor)
{
    String8 text;
    path.toString(text);
    if (text.isEmpty())
        return;
    forceLinkActorByObjectID(StringID(text.cStr()), actor);
}

bool SequencePlayerComponent::removeForcedActor(const StringID& id)
{
    return m_forcedActors.erase(id) != 0;
}

bool SequencePlayerComponent::removeForcedActor(const ObjectPath& path)
{
    String8 text;
    path.toString(text);
    return removeForcedActor(StringID(text.cStr()));
}

void SequencePlayerComponent::controlActor(const ObjectRef& actorRef, bool sendActivate, bool forceActivation)
{
    if (m_actor != nullptr && actorRef == m_actor->getRef())
        return;
    Actor* actor = ActorRef(actorRef).getActor();
    WorldUpdateElement* ownElement = m_actor != nullptr ? m_actor->getWorldUpdateElement() : nullptr;
    if (actor != nullptr && ownElement != nullptr &&
        (actor->getWorldUpdateElement() == nullptr || !actor->getWorldUpdateElement()->isRegistered()))
        actor->setUpdateLayer(ownElement->getUpdateLayer());
    for (SequenceActor& record : m_controlledActors)
    {
        if (record.m_actor == ActorRef(actorRef))
        {
            ++record.m_count;
            if (forceActivation)
                record.forceActivation(m_actor);
            return;
        }
    }
    SequenceActor record;
    record.m_actor = ActorRef(actorRef);
    if (actor != nullptr)
    {
        record.m_wasOutsideScene = actor->getScene() == nullptr;
        if (forceActivation)
            record.forceActivation(m_actor);
        if (sendActivate)
            SequencePlayerActors::sendActivate(actor, true);
        // Updated with the sequence from now on.
        const WorldUpdate* update = SequencePlayerActors::worldUpdate();
        if (update != nullptr && ownElement != nullptr && actor->getWorldUpdateElement() != nullptr)
            update->bindElement(ownElement, actor->getWorldUpdateElement());
    }
    m_controlledActors.push_back(record);
}

bool SequencePlayerComponent::releaseActor(const ObjectRef& actorRef, bool sendDeactivate)
{
    if (m_actor != nullptr && actorRef == m_actor->getRef())
        return false;
    for (u32 i = 0; i < m_controlledActors.size(); ++i)
    {
        SequenceActor& record = m_controlledActors[i];
        if (!(record.m_actor == ActorRef(actorRef)))
            continue;
        if (--record.m_count > 0)
            return false;
        Actor* actor = record.m_actor.getActor();
        if (actor != nullptr)
        {
            // Back under its own bind parent, or on its own.
            WorldUpdateElement* element = actor->getWorldUpdateElement();
            WorldUpdateElement* ownElement = m_actor != nullptr ? m_actor->getWorldUpdateElement() : nullptr;
            const WorldUpdate* update = SequencePlayerActors::worldUpdate();
            if (update != nullptr && element != nullptr && ownElement != nullptr && element->m_parent == ownElement)
            {
                const Bind* bind = actor->getParentBind();
                Actor* parent = bind != nullptr ? ActorRef(bind->m_parent).getActor() : nullptr;
                if (parent != nullptr && parent->getWorldUpdateElement() != nullptr)
                    update->bindElement(parent->getWorldUpdateElement(), element);
                else
                    update->unbindElement(ownElement, element);
            }
            if (record.m_wasOutsideScene && actor->getScene() != nullptr)
                actor->getScene()->unregisterPickable(actor, false);
            if (record.m_madeAlwaysActive)
                World::setPickableAlwaysActive(actor, false);
            if (sendDeactivate)
                SequencePlayerActors::sendActivate(actor, false);
        }
        m_controlledActors.erase(m_controlledActors.begin() + i);
        return actor != nullptr;
    }
    return false;
}

void SequencePlayerComponent::addActorPlayAnimControlled(const ActorRef& actor)
{
    if (std::find(m_animControlledActors.begin(), m_animControlledActors.end(), actor) == m_animControlledActors.end())
        m_animControlledActors.push_back(actor);
}

void SequencePlayerComponent::commitAnimControlledActors()
{
    for (u32 i = 0; i < m_animControlledActors.size(); ++i)
        PlayAnim_evt::commitSubAnimsToPlay(m_animControlledActors[i], m_animCommitParam);
}

void SequencePlayerComponent::refreshActorControlled(bool force)
{
    vector<StringID, MemoryId::mId_Vector> channels;
    if (auto activeChannels = ZOR_HOOK(sequencePlayerHooks(), activeChannels))
        activeChannels(channels);
    for (SequenceEvent* event : m_events)
    {
        if (!event->IsClassCRC(SequenceEventWithActor::GetClassCRCStatic()))
            continue;
        const StringID& channel = event->getTemplate()->getChannelId();
        if (channel.isValid() && std::find(channels.begin(), channels.end(), channel) == channels.end())
            continue;
        static_cast<SequenceEventWithActor*>(event)->linkBindedActor(force);
    }
}

namespace
{
// The pickable's resources join the owner's, unless it plays a sequence of
// its own; a sub-scene's pickables join too.
void addToResourceContainerRec(const Pickable* pickable, Actor* owner)
{
    if (pickable == nullptr || owner == nullptr)
        return;
    const Actor* actor =
        IRTTIObject::SafeDynamicCast<Actor>(const_cast<Pickable*>(pickable), Actor::GetClassCRCStatic());
    if (actor != nullptr && actor->GetComponent<SequencePlayerComponent>() != nullptr)
        return;
    ResourceContainer& own = const_cast<Pickable*>(pickable)->getResourceContainer();
    if (!owner->getResourceContainer().hasChild(&own))
        owner->getResourceContainer().addChild(&own);
    const SubSceneActor* subScene = IRTTIObject::SafeDynamicCast<SubSceneActor>(const_cast<Pickable*>(pickable),
                                                                                SubSceneActor::GetClassCRCStatic());
    if (subScene != nullptr && subScene->getSubScene() != nullptr)
    {
        for (const Pickable* child : subScene->getSubScene()->getPickableList())
            addToResourceContainerRec(child, owner);
    }
}

bool isSpawningOrDying(const Actor* actor)
{
    return actor != nullptr &&
           (actor->getStatus() & (Pickable::Status_Loading | Pickable::Status_DestructionRequested)) != 0;
}
} // namespace

bool SequencePlayerComponent::spawnActor(PlaySpawn_evt* event)
{
    if (event == nullptr || m_actor == nullptr || m_actor->getScene() == nullptr || m_sequenceTemplate == nullptr)
        return false;
    const auto* spawn = static_cast<const PlaySpawn_evtTemplate*>(event->getTemplate());
    if (getForcedActor(spawn->m_actorId) != nullptr)
        return true;
    SpawnActorInfo info;
    auto archived = m_sequenceTemplate->m_actorIndexById.find(spawn->m_actorId);
    const auto& archives = m_sequenceTemplate->getActorArchives();
    if (archived != m_sequenceTemplate->m_actorIndexById.end() && archived->second < archives.size())
    {
        const ArchiveMemory& archive = archives[archived->second];
        if (archive.getSize() <= 0)
            return false;
        info.archive = archive;
        info.archive.rewindForReading();
    }
    else if (!spawn->m_actorFile.isEmpty())
    {
        info.path = spawn->m_actorFile;
    }
    else
    {
        return false;
    }
    const Vec3d at = m_actor->getPos();
    WorldManager* worlds = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr;
    if (worlds == nullptr)
        return false;
    info.position = Vec3d(at.x + spawn->m_spawnOffset.x, at.y + spawn->m_spawnOffset.y, at.z);
    info.flip = spawn->m_spawnFlipped;
    info.parentResourceContainer = &m_actor->getResourceContainer();
    info.setFlag(SpawnActorInfo::Flag_LoadOnThread, true);
    info.scene = m_actor->getScene()->getRef();
    const String8& name = spawn->m_actorPath.getId();
    if (m_actor->getScene()->getPickableFromUserFriendly(name) != nullptr)
        Pickable::computeUniqueName(info.friendlyName, m_actor->getScene(), name, nullptr);
    else
        info.friendlyName = name;
    Actor* spawned = worlds->spawnActor(info);
    if (spawned == nullptr)
        return false;
    m_spawnedActors.push_back(spawned->getRef());
    forceLinkActorByObjectID(spawn->m_actorId, spawned->getRef());
    event->linkBindedActor(false);
    return true;
}

void SequencePlayerComponent::allActorsSpawn()
{
    for (SequenceEvent* event : m_events)
    {
        if (event->getType() == SequenceEventType_PlaySpawn && !event->getTemplate()->isDisableForTesting())
            spawnActor(static_cast<PlaySpawn_evt*>(event));
    }
    refreshActorControlled(true);
}

bool SequencePlayerComponent::checkSpwanActors()
{
    if (m_spawnedActorsReady)
        return true;
    for (SequenceEvent* event : m_events)
    {
        if (!event->IsClassCRC(SequenceEventWithActor::GetClassCRCStatic()))
            continue;
        auto* withActor = static_cast<SequenceEventWithActor*>(event);
        withActor->linkBindedActor(false);
        if (isSpawningOrDying(withActor->getBindedActor()))
            return false;
    }
    m_spawnedActorsReady = true;
    for (SequenceEvent* event : m_events)
    {
        if (!event->IsClassCRC(SequenceEventWithActor::GetClassCRCStatic()))
            continue;
        if (const Actor* bound = static_cast<SequenceEventWithActor*>(event)->getBindedActor())
            addToResourceContainerRec(bound, m_actor);
    }
    // An actor whose resources were never asked for (outside a loaded world)
    // has nothing to wait for.
    return m_actor == nullptr || m_actor->isPhysicalReady() ||
           (m_actor->getStatus() & Pickable::Status_ResourcesRequested) == 0;
}

namespace
{
// Reloads the actor as it is, except that its animation's own package gets
// the banks (a bank of the same name is replaced): a copy of the actor takes
// them, the actor is reloaded and the copy read back into it. False, the
// actor untouched, when it has no animation or cannot be copied.
bool reloadWearingBanks(Actor* actor, const vector<TextureBankPath, MemoryId::mId_Animation>& banks)
{
    if (actor->GetComponent<AnimLightComponent>() == nullptr)
        return false;
    Actor* scratch = static_cast<Actor*>(actor->CreateNewObject());
    if (scratch == nullptr)
        return false;
    if (!BinaryClone(actor, scratch, ESerialize_Data_Save, ESerialize_Data_Load))
    {
        ZOR_LOG_ERROR("Sequence: the double %s could not be copied to take the player's banks",
                      actor->getUserFriendly().cStr());
        delete scratch;
        return false;
    }
    AnimLightComponent* animation = scratch->GetComponent<AnimLightComponent>();
    if (animation == nullptr)
    {
        delete scratch;
        return false;
    }
    animation->getSubAnimSet().m_localPackage.addTextureBankPath(banks);

    ActorHotReload reload;
    actor->fillHotReloadData(reload, true, false);
    actor->hotReload(reload, Pickable::HotReloadType_Default);
    const bool copied = BinaryClone(scratch, actor, ESerialize_Data_Save, ESerialize_Data_Load);
    delete scratch;
    if (!copied)
        ZOR_LOG_ERROR("Sequence: the double %s could not be read back with the player's banks",
                      actor->getUserFriendly().cStr());
    actor->finalizeReload(reload.wasRunning(), Pickable::HotReloadType_Default);
    return copied;
}
} // namespace

const vector<TextureBankPath, MemoryId::mId_Animation>* SequencePlayerComponent::getPlayerBankChange(const StringID& id)
{
    if (!id.isValid())
        return nullptr;
    const auto playerActorOfChannel = ZOR_HOOK(sequencePlayerHooks(), playerActorOfChannel);
    if (playerActorOfChannel == nullptr)
        return nullptr;
    const Actor* player = playerActorOfChannel(id);
    const AnimLightComponent* animation = player != nullptr ? player->GetComponent<AnimLightComponent>() : nullptr;
    if (animation == nullptr)
        return nullptr;
    // The banks the player's animation draws from: its own package first,
    // then those of its template's package that it does not override.
    m_playerBanks = animation->getSubAnimSet().m_localPackage.m_textureBanks;
    if (const AnimLightComponent_Template* tpl = animation->getTemplate())
    {
        AnimResourcePackage merged;
        merged.m_textureBanks = tpl->m_subAnimSetTemplate.m_package.m_textureBanks;
        merged.addTextureBankPath(m_playerBanks);
        m_playerBanks = merged.m_textureBanks;
    }
    return &m_playerBanks;
}

void SequencePlayerComponent::processPlayerBankChange()
{
    for (SequenceEvent* event : m_events)
    {
        if (event->getType() != SequenceEventType_PlaySpawn || event->getTemplate()->isDisableForTesting())
            continue;
        auto* spawn = static_cast<PlaySpawn_evt*>(event);
        const StringID id = static_cast<const PlaySpawn_evtTemplate*>(spawn->getTemplate())->m_actorId;
        const vector<TextureBankPath, MemoryId::mId_Animation>* banks = getPlayerBankChange(id);
        if (banks == nullptr || banks->empty() || spawn->getBindedActor() == nullptr)
            continue;
        Actor* twin = getForcedActor(id);
        if (twin == nullptr)
            continue;
        if (m_actor != nullptr && twin->GetComponent<SequencePlayerComponent>() == nullptr)
            m_actor->getResourceContainer().removeChild(&twin->getResourceContainer());
        // A copy of the player's list: the reload may ask for it again.
        const vector<TextureBankPath, MemoryId::mId_Animation> wear = *banks;
        reloadWearingBanks(twin, wear);
        m_spawnedActorsReady = false;
    }
}

void SequencePlayerComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    for (const ObjectRef& ref : m_spawnedActors)
    {
        Actor* actor = ActorRef(ref).getActor();
        if (actor == nullptr)
            continue;
        ObjectPath path;
        if (m_actor != nullptr && SceneObjectPathUtils::getRelativePathFromObject(m_actor, actor, path))
            removeForcedActor(path);
        else
            removeForcedActor(actor->getUserFriendlyID());
        actor->requestDestruction();
    }
    m_spawnedActors.clear();
}

void SequencePlayerComponent::disablePlayersNow()
{
    if (!m_disablePlayers || m_playersDisabled)
        return;
    if (auto disablePlayers = ZOR_HOOK(sequencePlayerHooks(), disablePlayers))
        disablePlayers();
    m_playersDisabled = true;
}

void SequencePlayerComponent::processPlayersStatus(bool giveBack, bool activationFlag)
{
    if (!m_disablePlayers)
        return;
    if (giveBack && m_playersDisabled)
    {
        const SequencePlayerComponent_Template* t = m_sequenceTemplate;
        if (auto enablePlayers = ZOR_HOOK(sequencePlayerHooks(), enablePlayers))
            enablePlayers(t == nullptr || t->m_reviveDeadPlayers, t == nullptr || t->m_reactivatePlayers,
                          activationFlag, m_cameraReleaseFlag);
        m_playersDisabled = false;
    }
    else if (!giveBack && !m_playersDisabled)
    {
        disablePlayersNow();
    }
}

void SequencePlayerComponent::registerSkipZone(const SequenceEvent* event)
{
    m_skipEventIndex = -1;
    for (u32 i = 0; i < m_events.size(); ++i)
    {
        if (m_events[i] == event)
        {
            m_skipEventIndex = static_cast<i32>(i);
            break;
        }
    }
    ++m_skipZoneCount;
}

void SequencePlayerComponent::unregisterSkipZone()
{
    m_skipEventIndex = -1;
    resetSkipSequence();
    if (m_skipZoneCount > 0)
        --m_skipZoneCount;
    notifyAlreadySeen();
}

void SequencePlayerComponent::updateSkip()
{
    if (!m_skipping)
    {
        if (m_state != State_Playing && m_state != State_Paused)
            return;
        if (!checkIfCanInterrupt() || m_skipZoneCount == 0)
            return;
        const auto skipIsOrdered = ZOR_HOOK(sequencePlayerHooks(), skipIsOrdered);
        if (skipIsOrdered == nullptr || !skipIsOrdered())
            return;
        if (auto skipSetAvailable = ZOR_HOOK(sequencePlayerHooks(), skipSetAvailable))
            skipSetAvailable(false);
    }
    if (m_state != State_Playing && !m_startRequested)
        requestStart();
    processSkipSequence();
}

bool SequencePlayerComponent::checkIfCanInterrupt()
{
    if (m_skipEventIndex < 0 || static_cast<u32>(m_skipEventIndex) >= m_events.size())
        return false;
    const SequenceEvent* skipEvent = m_events[static_cast<u32>(m_skipEventIndex)];
    if (skipEvent->getType() != SequenceEventType_PlaySkip)
        return false;
    if (m_skipZoneCount > 0)
    {
        if (auto skipSetAvailable = ZOR_HOOK(sequencePlayerHooks(), skipSetAvailable))
            skipSetAvailable(true);
    }
    // The landing frame's resources must be ready; mode 1 skips without
    // asking the game.
    const auto* skip = static_cast<const PlaySkip_evt*>(skipEvent);
    if (!skip->areResourcesReady())
        return false;
    const bool askCanInterrupt = skip->getMode() != 1;
    // The engine option "autoskipcine" (off without a configuration).
    const XMLConfig* config = Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
    const bool autoSkip = config != nullptr && config->autoSkipCinematics;
    if (!(autoSkip && m_skipZoneCount > 0))
    {
        // Without the game's answer every sequence may be skipped.
        const auto canInterrupt = sequenceGameHooks().canInterrupt;
        if (askCanInterrupt && canInterrupt != nullptr && !canInterrupt(m_actor))
            return false;
        if (m_skipZoneCount == 0)
            return true;
    }
    if (auto skipSetReady = ZOR_HOOK(sequencePlayerHooks(), skipSetReady))
        skipSetReady(true);
    return true;
}

void SequencePlayerComponent::processSkipSequence()
{
    static const StringID s_cineSkip("cineSkip");
    if (m_skipping)
    {
        if (m_skipDelay > 0)
            --m_skipDelay;
        if (m_skipDelay > 0)
            return;
        if (auto startFadeInstant = ZOR_HOOK(sequencePlayerHooks(), startFadeInstant))
            startFadeInstant(s_cineSkip, true, true);
        // The skip is over before the jump, so that a skip asked during the
        // landing's refresh starts afresh instead of jumping again; the zones
        // are all ended after the jump, a zone opened at the landing too.
        const i32 target = m_skipTarget;
        m_skipDelay = 0;
        m_skipTarget = 0;
        m_skipping = false;
        setCurrentFrame(target, false, true, true, false);
        // The audio adapter plays the skip sound (nothing without one).
        if (Adapter_AudioMiddleware* audio =
                Singletons::m_this != nullptr ? Singletons::m_this->m_audioAdapter : nullptr)
            audio->signal(AudioSignal_SequenceSkipped);
        m_skipZoneCount = 0;
        return;
    }
    if (m_skipEventIndex < 0 || static_cast<u32>(m_skipEventIndex) >= m_events.size())
        return;
    const SequenceEvent_Template* skipTemplate = m_events[static_cast<u32>(m_skipEventIndex)]->getTemplate();
    // The landing is the zone's start plus its duration; the start offset is
    // not part of it.
    m_skipTarget = sequenceFrameSum(skipTemplate->m_startFrame, skipTemplate->m_duration, 0);
    f32 seconds = 0.0f;
    const auto fadeDuration = ZOR_HOOK(sequencePlayerHooks(), fadeDuration);
    if (fadeDuration != nullptr && fadeDuration(s_cineSkip, seconds))
    {
        m_skipDelay = Math::checkedFloatToInt<i32>(seconds * 60.0f);
        if (sequenceFrameSum(m_currentFrame, m_skipDelay, 0) > m_skipTarget)
            m_skipDelay = 0;
        else if (auto startFadeInstant = ZOR_HOOK(sequencePlayerHooks(), startFadeInstant))
            startFadeInstant(s_cineSkip, false, false);
        m_skipping = true;
    }
    else
    {
        setCurrentFrame(m_skipTarget, false, true, true, false);
    }
    m_skipEventIndex = -1;
    m_skipZoneCount = 0;
}

void SequencePlayerComponent::resetSkipSequence()
{
    if (m_skipZoneCount > 0)
    {
        if (auto skipSetAvailable = ZOR_HOOK(sequencePlayerHooks(), skipSetAvailable))
            skipSetAvailable(false);
    }
}

void SequencePlayerComponent::notifyAlreadySeen()
{
    // Without the game nothing records what was seen.
    if (auto alreadySeen = sequenceGameHooks().alreadySeen)
        alreadySeen(m_actor);
}

void SequencePlayerComponent::completeSetFrame(int frame)
{
    if (m_sequenceTemplate == nullptr || m_sequenceTemplate->getZones().empty())
        return;
    const auto& zones = m_sequenceTemplate->getZones();
    vector<StringID, MemoryId::mId_Vector> trajectories;
    vector<StringID, MemoryId::mId_Vector> animations;
    for (const ActorEventDefinitionZones& zone : zones)
    {
        trajectories.push_back(zone.m_actorId);
        animations.push_back(zone.m_actorId);
    }
    for (SequenceEvent* event : m_activeEvents)
    {
        if (!event->IsClassCRC(SequenceEventWithActor::GetClassCRCStatic()))
            continue;
        const StringID& id = static_cast<const SequenceEventWithActor_Template*>(event->getTemplate())->m_actorId;
        if (event->getType() == SequenceEventType_PlayAnim)
            SequencePlayerActors::removeId(animations, id);
        else if (event->getType() == SequenceEventType_PlayTrajectory)
            SequencePlayerActors::removeId(trajectories, id);
    }
    // The playable characters are never repaired.
    vector<StringID, MemoryId::mId_Vector> playable;
    const auto playableActorNames = ZOR_HOOK(sequencePlayerHooks(), playableActorNames);
    const u32 slots = playableActorNames != nullptr ? playableActorNames(playable) : 0;
    for (const StringID& name : playable)
    {
        SequencePlayerActors::removeId(trajectories, name);
        SequencePlayerActors::removeId(animations, name);
    }
    for (u32 j = 0; j < slots; ++j)
    {
        for (u32 k = 0; k < 2; ++k)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "player%u", j + 100 * k);
            SequencePlayerActors::removeId(trajectories, StringID(text));
            SequencePlayerActors::removeId(animations, StringID(text));
        }
    }
    auto zoneOf = [&zones](const StringID& id) -> const ActorEventDefinitionZones*
    {
        for (const ActorEventDefinitionZones& zone : zones)
        {
            if (zone.m_actorId == id)
                return &zone;
        }
        return nullptr;
    };
    // The zones name events by their index in the template; kinds without a
    // runtime event leave gaps, so the runtime events are looked up by their
    // template there.
    const SequencePlayerComponent_Template::EventList& templates = m_sequenceTemplate->getEvents();
    vector<SequenceEvent*, MemoryId::mId_Vector> aligned;
    const vector<SequenceEvent*, MemoryId::mId_Vector>* events = &m_events;
    if (templates.size() != m_events.size())
    {
        aligned.resize(templates.size());
        u32 next = 0;
        for (u32 t = 0; t < templates.size(); ++t)
        {
            aligned[t] = nullptr;
            if (next < m_events.size() && m_events[next]->getTemplate() == templates[t])
                aligned[t] = m_events[next++];
        }
        events = &aligned;
    }
    i32 end = 0;
    i32 index = -1;
    for (const StringID& id : trajectories)
    {
        const ActorEventDefinitionZones* zone = zoneOf(id);
        if (zone != nullptr &&
            ActorEventDefinitionZones::getFrame(frame, *events, &end, &index, zone->m_trajectoryZones) &&
            static_cast<u32>(index) < events->size())
            (*events)[static_cast<u32>(index)]->forceCurrentFrame(end);
    }
    for (const StringID& id : animations)
    {
        const ActorEventDefinitionZones* zone = zoneOf(id);
        if (zone != nullptr && ActorEventDefinitionZones::getFrame(frame, *events, &end, &index, zone->m_animZones) &&
            static_cast<u32>(index) < events->size() &&
            (*events)[static_cast<u32>(index)]->getType() == SequenceEventType_PlayAnim)
            static_cast<PlayAnim_evt*>((*events)[static_cast<u32>(index)])->resetSubAnimsToPlay();
    }
    for (const StringID& id : animations)
    {
        const ActorEventDefinitionZones* zone = zoneOf(id);
        if (zone == nullptr || !ActorEventDefinitionZones::getFrame(frame, *events, &end, &index, zone->m_animZones) ||
            static_cast<u32>(index) >= events->size())
            continue;
        SequenceEvent* event = (*events)[static_cast<u32>(index)];
        const SequenceEvent_Template* t = event->getTemplate();
        const i32 start = t->getStartFrame();
        if (start <= frame && frame <= sequenceFrameSum(start, t->m_duration, 0))
            event->forceCurrentFrame(end);
    }
}
} // namespace ZOR
