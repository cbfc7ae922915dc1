#include "LKF/NPC/Navigation/LKF_NavigationNode.h"

#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/sound/WwiseEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Managers/LinkManager.h"

namespace ZOR
{
namespace
{
const StringID NavigationNode_DefaultBranchTag("DEFAULT");

void navigationNodeDeleteSenders(vector<EventSender*>& senders)
{
    for (EventSender* sender : senders)
        delete sender;
    senders.clear();
}
} // namespace

const StringID LKF_NavigationNode::m_defaultSoundMatGUID("27B4CA42-5F0F-4561-B917-AE8DD187E0E6");

LKF_NavigationNode::LKF_NavigationNode() : m_soundMaterial(m_defaultSoundMatGUID) {}

LKF_NavigationNode::~LKF_NavigationNode()
{
    navigationNodeDeleteSenders(m_onArriveSenders);
    navigationNodeDeleteSenders(m_onLeaveSenders);
    delete m_waitEvent;
    delete m_blockEvent;
}

void LKF_NavigationNode::serializeTempo(CSerializerObject* serializer)
{
    serializer->Serialize("MetronomeType", m_metronomeType);
    if (m_metronomeType == NoMetronome)
        return;
    serializer->Serialize("TempoAnim", m_tempoAnim);
    serializer->Serialize("PlayAt", m_playAt);
    if (m_playAt == SendMetronomedEvent::SyncCustomCue)
        serializer->Serialize("PlayAtCue", m_playAtCue);
}

void LKF_NavigationNode::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TrajectoryNodeComponent");
    TrajectoryNodeComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TrajectoryNodeComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("SoundMaterial", m_soundMaterial);
        serializer->Serialize("NodeSpeed", m_nodeSpeed);
        serializer->Serialize("TurnTowardNode", m_turnTowardNode);
        serializer->Serialize("UseUTurn", m_useUTurn);
        // The animation fields stay plain ids for editing serializers too:
        // the animation component's SerializeAnim stores every id under its
        // one "defaultAnim" label, so MoveAnim, WaitAnim and TempoAnim would
        // overwrite each other when read back by name.
        serializer->Serialize("MoveAnim", m_moveAnim);
        serializer->Serialize("NodeType", m_nodeType);
        EventSender::serializeList(serializer, "OnArriveSenders", m_onArriveSenders, flags);
        EventSender::serializeList(serializer, "OnLeaveSenders", m_onLeaveSenders, flags);
        switch (m_nodeType)
        {
        case WaitAnimation:
            serializer->Serialize("WaitAnim", m_waitAnim);
            serializeTempo(serializer);
            break;
        case WaitForEvent:
            serializer->SerializeObject("WaitEvent", m_waitEvent, getEventFactory(), flags);
            serializer->Serialize("WaitAnim", m_waitAnim);
            serializer->Serialize("ResetSignalOnArrive", m_resetSignalOnArrive);
            serializeTempo(serializer);
            break;
        case WaitForTime:
            serializer->Serialize("WaitTime", m_waitTime);
            serializer->Serialize("WaitAnim", m_waitAnim);
            break;
        case FollowPlayerOnPath:
        case FollowPlayerOnGround:
            serializer->Serialize("WaitAnim", m_waitAnim);
            serializer->Serialize("BlockBackward", m_blockBackward);
            serializer->Serialize("OwnFollowZone", m_ownFollowZone);
            if (m_ownFollowZone)
            {
                serializer->Serialize("FollowInner", m_followInner);
                serializer->Serialize("FollowOuter", m_followOuter);
                serializer->Serialize("FollowOffsetX", m_followOffsetX);
            }
            break;
        default:
            break;
        }
        serializer->SerializeObject("BlockEvent", m_blockEvent, getEventFactory(), flags);
        serializer->Serialize("ResetBlockOnLeave", m_resetBlockOnLeave);
        serializer->Serialize("CameraSubject", m_cameraSubject);
        serializer->Serialize("SnapToNode", m_snapToNode);
        serializer->Serialize("SpawnPath", m_spawnPath);
        if (!m_spawnPath.isEmpty())
        {
            serializer->Serialize("SpawnDestroyAtEnd", m_spawnDestroyAtEnd);
            serializer->Serialize("SpawnColor", m_spawnColor);
            serializer->Serialize("SpawnScale", m_spawnScale);
            serializer->Serialize("UseSpawnColor2", m_useSpawnColor2);
            if (m_useSpawnColor2)
                serializer->Serialize("SpawnColor2", m_spawnColor2);
        }
    }
    serializer->endMeetsConditionFlags();
}

void LKF_NavigationNode::setWaitEvent(Event* event)
{
    if (event != m_waitEvent)
        delete m_waitEvent;
    m_waitEvent = event;
}

void LKF_NavigationNode::setBlockEvent(Event* event)
{
    if (event != m_blockEvent)
        delete m_blockEvent;
    m_blockEvent = event;
}

EventSender& LKF_NavigationNode::addArriveSender()
{
    m_onArriveSenders.push_back(new EventSender());
    return *m_onArriveSenders.back();
}

EventSender& LKF_NavigationNode::addLeaveSender()
{
    m_onLeaveSenders.push_back(new EventSender());
    return *m_onLeaveSenders.back();
}

void LKF_NavigationNode::listen(const Event* event)
{
    if (event != nullptr && m_actor != nullptr)
        m_actor->registerEvent(event->GetObjectClassCRC(), this);
}

void LKF_NavigationNode::onFinalizeLoad()
{
    for (EventSender* sender : m_onArriveSenders)
        sender->init(m_actor, true);
    for (EventSender* sender : m_onLeaveSenders)
        sender->init(m_actor, true);
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (m_nodeType == WaitForEvent)
        listen(m_waitEvent);
    u32 children = 0;
    m_branchRef = ActorRef();
    if (m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (Actor* child = links.getNextActor())
        {
            if (child->GetComponent<LKF_NavigationNode>() == nullptr)
                continue;
            ++children;
            const LinkComponent::ChildEntry* entry = links.getChildEntry();
            if (!m_branchRef.isValid() && entry != nullptr && entry->hasTag(NavigationNode_DefaultBranchTag))
                m_branchRef = ActorRef(child->getRef());
        }
    }
    m_hasBranches = children > 1;
    if (m_hasBranches)
        m_actor->setScale(Vec2d(0.01f, 0.01f));
    m_blockEventReceived = false;
    listen(m_blockEvent);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventReset::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventActorRea_ChangeSpeedDirection::GetClassCRCStatic(), this);
    if (!m_spawnPath.isEmpty())
        m_actor->registerEvent(LKF_EventActorRea_Spawn::GetClassCRCStatic(), this);
}

void LKF_NavigationNode::onBecomeActive()
{
    m_released = false;
    m_tempoSent = false;
    m_visiting = false;
    if (m_actor == nullptr)
        return;
    if (!m_spawnPath.isEmpty() && !m_spawner.isRegistered())
    {
        m_spawner.m_callback = &LKF_NavigationNode::actorSpawner_SpawneeReadyCB;
        m_spawner.m_callbackUserData = this;
        m_spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_spawnPath, 1, 1);
    }
    if (LinkManager::s_instance == nullptr)
        return;
    const LinkManager::ObjectRefList* parents = LinkManager::s_instance->getParents(m_actor->getRef());
    if (parents == nullptr)
        return;
    for (const ObjectRef& parent : *parents)
    {
        Actor* actor = AIUtils::getActor(parent);
        if (actor == nullptr || actor->GetComponent<LKF_Actor_Rea>() == nullptr)
            continue;
        m_targetRef = ActorRef(actor->getRef());
        transfertTargetRefToChildren();
    }
}

void LKF_NavigationNode::onBecomeInactive()
{
    m_spawner.clear();
}

void LKF_NavigationNode::onStartDestroy(bool)
{
    for (const ActorRef& ref : m_spawned)
        if (Actor* spawned = ref.getActor())
            spawned->requestDestruction();
    m_spawned.clear();
    m_spawner.clear();
}

void LKF_NavigationNode::Update(f32)
{
    if (m_spawnPath.isEmpty() || m_actor == nullptr)
        return;
    m_spawner.update(m_actor->getScene());
    for (u32 i = 0; i < m_spawned.size();)
    {
        if (m_spawned[i].getActor() == nullptr)
            m_spawned.erase(m_spawned.begin() + i);
        else
            ++i;
    }
}

u32 LKF_NavigationNode::getNodeType() const
{
    if (m_blockEvent != nullptr && !m_blockEventReceived)
        return Pass;
    if (m_nodeType == WaitForEvent && !m_resetSignalOnArrive && m_released)
        return Pass;
    return m_nodeType;
}

bool LKF_NavigationNode::needResetReceivedEventFlag() const
{
    return !(m_nodeType == WaitForEvent && !m_resetSignalOnArrive);
}

LKF_NavigationNode* LKF_NavigationNode::getNextNavNodeComponent() const
{
    if (m_hasBranches)
    {
        if (Actor* branch = m_branchRef.getActor())
            if (LKF_NavigationNode* node = branch->GetComponent<LKF_NavigationNode>())
                return node;
    }
    if (m_linkComponent == nullptr)
        return nullptr;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Actor* child = links.getNextActor())
        if (LKF_NavigationNode* node = child->GetComponent<LKF_NavigationNode>())
            return node;
    return nullptr;
}

LKF_NavigationNode* LKF_NavigationNode::getPrevNavNodeComponent() const
{
    if ((m_nodeType != FollowPlayerOnPath && m_nodeType != FollowPlayerOnGround) || m_blockBackward)
        return nullptr;
    NodeList parents;
    getParentNodes(parents, true);
    if (parents.empty() || parents[0] == nullptr)
        return nullptr;
    return parents[0]->IsClassCRC(LKF_NavigationNode::GetClassCRCStatic())
               ? static_cast<LKF_NavigationNode*>(parents[0])
               : nullptr;
}

u32 LKF_NavigationNode::move(TrajectoryData& data, bool clampToEnd, Vec3d& outPos, Vec3d& outDir, bool&) const
{
    TrajectorySegment segment;
    data.buildSegment(segment);
    const f32 length = segment.getTotalLength();
    f32 distance = data.m_progress.m_distance;
    if (clampToEnd && distance > length)
        distance = length;
    if (distance > length)
    {
        data.m_progress.m_distance = 0.0f;
        return 0;
    }
    if (distance < 0.0f)
    {
        data.m_progress.m_distance = 0.0f;
        return 1;
    }
    outPos = segment.getPosAt(distance);
    outDir = segment.getDirAt(distance);
    data.m_progress.m_distance = distance;
    return 2;
}

void LKF_NavigationNode::onArrive()
{
    Actor* target = m_targetRef.getActor();
    for (EventSender* sender : m_onArriveSenders)
        sender->sendEvent(target, false);
}

void LKF_NavigationNode::onLeave()
{
    if (m_resetBlockOnLeave)
        resetIsBlockByEventFlag();
    m_released = false;
    m_tempoSent = false;
    Actor* target = m_targetRef.getActor();
    for (EventSender* sender : m_onLeaveSenders)
        sender->sendEvent(target, false);
}

void LKF_NavigationNode::resetIsBlockByEventFlag()
{
    if (m_visiting)
        return;
    m_visiting = true;
    m_blockEventReceived = false;
    if (m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (Actor* child = links.getNextActor())
            if (LKF_NavigationNode* node = child->GetComponent<LKF_NavigationNode>())
                node->resetIsBlockByEventFlag();
    }
    m_visiting = false;
}

LKF_NavigationNode* LKF_NavigationNode::checkAndReturnNode(const LKF_NavigationNode* target)
{
    if (m_visiting)
        return nullptr;
    if (target == this)
        return this;
    m_visiting = true;
    LKF_NavigationNode* found = nullptr;
    if (m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (found == nullptr)
        {
            Actor* child = links.getNextActor();
            if (child == nullptr)
                break;
            LKF_NavigationNode* node = child->GetComponent<LKF_NavigationNode>();
            if (node != nullptr && node->checkAndReturnNode(target) != nullptr)
                found = node;
        }
    }
    m_visiting = false;
    return found;
}

void LKF_NavigationNode::transfertTargetRefToChildren()
{
    if (m_linkComponent == nullptr)
        return;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Actor* child = links.getNextActor())
    {
        LKF_NavigationNode* node = child->GetComponent<LKF_NavigationNode>();
        if (node == nullptr || node->m_targetRef.isValid())
            continue;
        node->m_targetRef = m_targetRef;
        node->transfertTargetRefToChildren();
    }
}

void LKF_NavigationNode::sendTempoEventAnim(const ActorRef& character)
{
    SendMetronomedEvent metronomed;
    metronomed.m_metronomeType = m_metronomeType;
    metronomed.m_syncPoint = m_playAt;
    metronomed.m_cueId = m_playAtCue;
    metronomed.setSender(character);
    if (!m_tempoAnim.isValid())
    {
        EventGeneric beat;
        beat.setId(StringID(TempoBeatSignal));
        beat.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
        metronomed.setOnPlayEvent(&beat);
    }
    else
    {
        EventPlayAnim play;
        play.setAnim(m_tempoAnim);
        metronomed.setOnPlayEvent(&play);
    }
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->onEvent(&metronomed);
    m_tempoSent = true;
}

void LKF_NavigationNode::sendReleaseToTarget()
{
    Actor* target = m_targetRef.getActor();
    if (target == nullptr)
        return;
    EventGeneric release;
    release.setId(StringID(NodeReleaseSignal));
    release.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
    target->onEvent(&release);
    m_released = true;
}

void LKF_NavigationNode::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (!m_spawnPath.isEmpty() && event->IsClassCRC(LKF_EventActorRea_Spawn::GetClassCRCStatic()))
    {
        if (m_actor != nullptr)
        {
            const f32 angle = 0.0f;
            ActorSpawner::Spawn& spawn = m_spawner.spawnActor(m_actor->getPos(), angle, false, nullptr);
            if (spawn.m_actorRef.isValid())
                m_spawned.push_back(spawn.m_actorRef);
        }
        return;
    }
    if (auto* change = IRTTIObject::SafeDynamicCast<LKF_EventActorRea_ChangeSpeedDirection>(
            event, LKF_EventActorRea_ChangeSpeedDirection::GetClassCRCStatic()))
    {
        if (change->getSpeed() > 0.0f)
            m_nodeSpeed = change->getSpeed();
        if (m_hasBranches)
        {
            m_released = false;
            bool found = false;
            if (m_linkComponent != nullptr)
            {
                AIUtils::LinkIterator links(m_linkComponent);
                while (Actor* child = links.getNextActor())
                {
                    const LinkComponent::ChildEntry* entry = links.getChildEntry();
                    if (entry != nullptr && entry->hasTag(change->getBranchTag()))
                    {
                        m_branchRef = ActorRef(child->getRef());
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                return;
        }
    }
    if (event->IsClassCRC(LKF_EventReset::GetClassCRCStatic()))
    {
        sendReleaseToTarget();
        return;
    }
    if (m_blockEvent != nullptr && AIUtils::matchEvent(m_blockEvent, event))
        m_blockEventReceived = true;
    auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic());
    if (m_hasBranches && generic != nullptr && m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (Actor* child = links.getNextActor())
        {
            const LinkComponent::ChildEntry* entry = links.getChildEntry();
            if (entry != nullptr && entry->hasTag(generic->getId()))
            {
                m_branchRef = ActorRef(child->getRef());
                break;
            }
        }
    }
    if (m_nodeType == WaitForEvent && m_waitEvent != nullptr && AIUtils::matchEvent(m_waitEvent, event) &&
        m_targetRef.isValid() && !m_tempoSent)
    {
        if (m_metronomeType == NoMetronome)
        {
            sendReleaseToTarget();
            return;
        }
        SendMetronomedEvent metronomed;
        metronomed.m_metronomeType = m_metronomeType;
        metronomed.m_syncPoint = m_playAt;
        metronomed.m_cueId = m_playAtCue;
        metronomed.setSender(m_targetRef);
        EventGeneric beat;
        beat.setId(StringID(TempoBeatSignal));
        beat.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
        metronomed.setOnPlayEvent(&beat);
        if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
            audio->onEvent(&metronomed);
        m_tempoSent = true;
    }
}

void LKF_NavigationNode::actorSpawner_SpawneeReadyCB(void* userData, Actor* spawned)
{
    auto* node = static_cast<LKF_NavigationNode*>(userData);
    if (node == nullptr || spawned == nullptr)
        return;
    AIUtils::propagateDetectLink(node->m_actor, spawned);
    LKF_Actor_Rea* character = spawned->GetComponent<LKF_Actor_Rea>();
    if (character == nullptr)
        return;
    if (LinkComponent* links = spawned->GetComponent<LinkComponent>())
    {
        if (node->m_actor != nullptr)
        {
            ObjectPath path;
            if (!SceneObjectPathUtils::getRelativePathFromObject(spawned, node->m_actor, path))
                SceneObjectPathUtils::getAbsolutePathFromObject(node->m_actor, path);
            links->addRuntimeChild(path);
        }
        node->onBecomeActive();
        character->initPath(node->m_spawnDestroyAtEnd);
    }
    if (AnimLightComponent* anim = spawned->GetComponent<AnimLightComponent>())
    {
        anim->setColor(node->m_spawnColor);
        if (node->m_useSpawnColor2)
        {
            GFXPrimitiveParam param = anim->getGFXPrimitiveParam();
            param.m_effectColor = node->m_spawnColor2;
            param.m_effectAlphaScale = 1.0f;
            anim->setGFXPrimitiveParam(param);
        }
    }
    if (node->m_spawnScale != 0.0f)
        spawned->setScale(spawned->getScale() * node->m_spawnScale);
}
} // namespace ZOR
