#include "LKF/NPC/LKF_Actor_Rea.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/GunShot.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Obus.h"
#include "LKF/NPC/Navigation/LKF_NavigationNode.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_actorReaPi = 3.14159265f;
constexpr f32 k_actorReaDepthRange = 0.05f;
// The camera manager that follows characters walking towards camera nodes.
constexpr u32 k_actorReaCameraManager = 1;
const StringID ActorRea_ClimbUpAnim("CLimbGPE_up");
const StringID ActorRea_IdleAnim("IDLE");

Actor* actorReaMainPlayer()
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
}

LKF_NavigationNode* actorReaNodeOf(TrajectoryNodeComponent* node)
{
    return node != nullptr && node->IsClassCRC(LKF_NavigationNode::GetClassCRCStatic())
               ? static_cast<LKF_NavigationNode*>(node)
               : nullptr;
}

void actorReaSetPhysics(Actor* actor, bool on)
{
    if (PhysComponent* phys = actor->GetComponent<PhysComponent>())
        phys->setDisabled(!on);
}
} // namespace

// ---- data

void LKF_Actor_Rea_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("DefaultHitAnim", m_defaultHitAnim);
    serializer->Serialize("DefaultSignDuration", m_defaultSignDuration);
    serializer->Serialize("DefaultSignOffset", m_defaultSignOffset);
}

void LKF_Actor_Rea::spawnStruct::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("Path", m_path);
    serializer->Serialize("Marker", m_marker);
}

void LKF_Actor_Rea::Orientation_Angle::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("Angle", m_angle);
}

void LKF_Actor_Rea::Orientation_Link::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("Tag", m_tag);
}

void LKF_Actor_Rea::Orientation_MC::SerializeImpl(CSerializerObject*, u32) {}

f32 LKF_Actor_Rea::Orientation_Link::getSpawnAngle() const
{
    if (m_actor == nullptr || m_links == nullptr)
        return 0.0f;
    AIUtils::LinkIterator links(m_links);
    const Actor* target = links.getNextActorWithTag(m_tag);
    if (target == nullptr)
        return 0.0f;
    const Vec2d to = target->get2DPos() - m_actor->get2DPos();
    return std::atan2(to.y, to.x);
}

f32 LKF_Actor_Rea::Orientation_MC::getSpawnAngle() const
{
    const Actor* player = actorReaMainPlayer();
    if (m_actor == nullptr || player == nullptr)
        return 0.0f;
    const Vec2d to = player->get2DPos() - m_actor->get2DPos();
    return std::atan2(to.y, to.x);
}

LKF_Actor_Rea::LKF_Actor_Rea()
    : m_uTurnAnim("UTurn"), m_itemReceiveAnim("Receive"), m_itemGiveAnim("Give"), m_itemRefuseAnim("Refuse"),
      m_waitResumeAnim(ActorRea_IdleAnim)
{
}

LKF_Actor_Rea::~LKF_Actor_Rea() = default;

void LKF_Actor_Rea::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("WalkSpeed", m_walkSpeed);
        serializer->Serialize("FollowInner", m_followInner);
        serializer->Serialize("FollowOuter", m_followOuter);
        serializer->Serialize("FollowOffsetX", m_followOffsetX);
        serializer->Serialize("StopSpeed", m_stopSpeed);
        serializer->Serialize("Deceleration", m_deceleration);
        serializer->Serialize("Acceleration", m_acceleration);
        serializer->Serialize("UTurnAnim", m_uTurnAnim);
        serializer->Serialize("ArriveTolerance", m_arriveTolerance);
        serializer->Serialize("AlwaysActive", m_alwaysActive);
        serializer->Serialize("OrientToPath", m_orientToPath);
        serializer->Serialize("FlipTowardNext", m_flipTowardNext);
        serializer->Serialize("ScaleAnimToSpeed", m_scaleAnimToSpeed);
        serializer->Serialize("DestroyAtEnd", m_destroyAtEnd);
        serializer->Serialize("Hittable", m_hittable);
        if (m_hittable)
        {
            serializer->Serialize("HitAnim", m_hitAnim);
            serializer->Serialize("SignDuration", m_signDuration);
            serializer->Serialize("SignOffset", m_signOffset);
            serializer->Serialize("StopAfterHit", m_stopAfterHit);
            serializer->Serialize("KeepHitAnim", m_keepHitAnim);
            serializer->Serialize("DestroyAfterHit", m_destroyAfterHit);
            serializer->Serialize("AvoidHitTypes", m_avoidHitTypes, flags);
            if (serializer->OpenGroup("OnHitSender"))
            {
                m_onHitSender.Serialize(serializer, flags);
                serializer->CloseGroup();
            }
            if (serializer->OpenGroup("OnHitSender2"))
            {
                m_onHitSender2.Serialize(serializer, flags);
                serializer->CloseGroup();
            }
        }
        serializer->Serialize("SpawnPath", m_spawnPath);
        if (!m_spawnPath.isEmpty())
        {
            serializer->Serialize("SpawnList", m_spawnList, flags);
            serializer->Serialize("SpawnOffset", m_spawnOffset);
            serializer->Serialize("SpawnBone", m_spawnBone);
            serializer->Serialize("AddActorAngle", m_addActorAngle);
            serializer->Serialize("LaunchAlongSpeed", m_launchAlongSpeed);
            serializer->Serialize("CopyPrimitiveParams", m_copyPrimitiveParams);
            serializer->Serialize("OrientationMode", m_orientationMode);
            const auto serializeRecord = [&](const char* name, auto& record)
            {
                if (serializer->OpenGroup(name))
                {
                    record.Serialize(serializer, flags);
                    serializer->CloseGroup();
                }
            };
            switch (m_orientationMode)
            {
            case Orientation_ModeAngle:
                serializeRecord("Orientation", m_orientationAngle);
                break;
            case Orientation_ModeLink:
                serializeRecord("Orientation", m_orientationLink);
                break;
            case Orientation_ModeMC:
                serializeRecord("Orientation", m_orientationMC);
                break;
            case Orientation_ModeFixed:
                serializer->Serialize("SpawnAngle", m_spawnAngle);
                break;
            default:
                break;
            }
        }
        serializer->Serialize("CarriedItemPath", m_carriedItemPath);
        serializer->Serialize("ItemReceiveAnim", m_itemReceiveAnim);
        serializer->Serialize("ItemGiveAnim", m_itemGiveAnim);
        serializer->Serialize("ItemRefuseAnim", m_itemRefuseAnim);
        serializer->Serialize("HideIfHitAtCheckpoint", m_hideIfHitAtCheckpoint);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void LKF_Actor_Rea::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("wasHit", m_wasHit);
}

// ---- helpers

LKF_NavigationNode* LKF_Actor_Rea::getCurrentNode() const
{
    return actorReaNodeOf(m_trajectory.getCurrentNode());
}

LKF_NavigationNode* LKF_Actor_Rea::getNextNode() const
{
    return actorReaNodeOf(m_trajectory.getNextNode());
}

LKF_NavigationNode* LKF_Actor_Rea::getPreviousNode() const
{
    return actorReaNodeOf(m_trajectory.getPreviousNode());
}

f32 LKF_Actor_Rea::getNodeSpeed(const LKF_NavigationNode* node) const
{
    return node != nullptr && node->m_nodeSpeed > 0.0f ? node->m_nodeSpeed : m_walkSpeed;
}

bool LKF_Actor_Rea::isCurrentSubAnim(const StringID& anim) const
{
    if (m_animComponent == nullptr)
        return false;
    const SubAnim* sub = m_animComponent->getCurSubAnim(0);
    const SubAnim_Template* tpl = sub != nullptr ? sub->getTemplate() : nullptr;
    return tpl != nullptr && tpl->m_name == anim;
}

void LKF_Actor_Rea::setPlayRate(f32 rate)
{
    if (m_animComponent != nullptr)
        m_animComponent->setTimeScale(rate);
}

void LKF_Actor_Rea::playAnim(const StringID& anim, f32 rate)
{
    if (m_animComponent == nullptr || !anim.isValid())
        return;
    m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
    m_animComponent->resetCurTime(false);
    m_animComponent->setTimeScale(rate);
}

// ---- life cycle

void LKF_Actor_Rea::onFinalizeLoad()
{
    const auto registerSpawner = [this](ActorSpawner& spawner, const Path& path)
    {
        if (m_actor == nullptr || path.isEmpty() || spawner.isRegistered())
            return;
        spawner.m_callback = &LKF_Actor_Rea::actorSpawner_SpawneeReadyCB;
        spawner.m_callbackUserData = this;
        spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), path, 1, 1);
    };
    registerSpawner(m_spawner, m_spawnPath);
    for (spawnStruct& entry : m_spawnList)
        registerSpawner(entry.m_spawner, entry.m_path);
    m_onHitSender.init(m_actor, false);
    m_onHitSender2.init(m_actor, false);
    m_needInit = true;
    m_startNode = nullptr;
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
    if (m_physComponent != nullptr)
    {
        m_physComponent->setDisabled(true);
        m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_RotationEnabled, false);
    }
    for (u32 classId : {EventGeneric::GetClassCRCStatic(), LKF_EventHit::GetClassCRCStatic(),
                        LKF_EventActorRea_Wait::GetClassCRCStatic(), LKF_EventActorRea_Spawn::GetClassCRCStatic(),
                        AnimGameplayEvent::GetClassCRCStatic(), LKF_EventActorRea_ChangeHitFlag::GetClassCRCStatic(),
                        LKF_EventGeneric::GetClassCRCStatic()})
        m_actor->registerEvent(classId, this);
    m_orientationLink.m_actor = m_actor;
    m_orientationLink.m_links = m_linkComponent;
    m_orientationMC.m_actor = m_actor;
}

void LKF_Actor_Rea::onBecomeActive()
{
    if (m_needInit)
        initPath(false);
    m_waistBoneIndex = NoBone;
    if (m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(StringID(LKF_Actor_Rea_Template::WaistBone));
        m_waistBoneIndex = bone >= 0 ? u32(bone) : NoBone;
    }
    if (m_actor == nullptr || m_carriedItemPath.isEmpty() || m_itemRef.isValid())
        return;
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return;
    SpawnActorInfo info;
    info.path = m_carriedItemPath;
    info.position = m_actor->getPos();
    if (Scene* scene = m_actor->getScene())
        info.scene = scene->getRef();
    Actor* item = nullptr;
    if (m_carriedItemPath.getExtension() == String8("tsc"))
        item = worlds->spawnSubsceneActor(info, false);
    else
        item = worlds->spawnActor(info);
    if (item != nullptr)
    {
        m_itemRef = ActorRef(item->getRef());
        m_itemJustSpawned = true;
    }
}

void LKF_Actor_Rea::onSceneActive()
{
    if (m_alwaysActive)
        AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_Actor_Rea::onCheckpointLoaded()
{
    if (m_actor == nullptr)
        return;
    if (m_wasHit && m_hideIfHitAtCheckpoint)
    {
        m_actor->setEnabled(false);
        return;
    }
    Actor* checkpoint = GameManager::s_instance != nullptr ? GameManager::s_instance->getCurrentCheckpoint() : nullptr;
    LinkComponent* checkpointLinks = checkpoint != nullptr ? checkpoint->GetComponent<LinkComponent>() : nullptr;
    if (checkpointLinks == nullptr || m_linkComponent == nullptr)
        return;
    LKF_NavigationNode* first = nullptr;
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (first == nullptr)
        {
            Actor* child = links.getNextActor();
            if (child == nullptr)
                break;
            first = child->GetComponent<LKF_NavigationNode>();
        }
    }
    if (first == nullptr)
        return;
    AIUtils::LinkIterator links(checkpointLinks);
    while (Actor* child = links.getNextActor())
    {
        LKF_NavigationNode* node = child->GetComponent<LKF_NavigationNode>();
        if (node == nullptr || first->checkAndReturnNode(node) == nullptr)
            continue;
        m_startNode = node;
        m_actor->setPos(checkpoint->getPos());
        m_actor->onForceMove();
        m_needInit = true;
    }
}

void LKF_Actor_Rea::onStartDestroy(bool)
{
    for (const ActorRef& ref : m_spawned)
        if (Actor* spawned = ref.getActor())
            spawned->requestDestruction();
    m_spawned.clear();
    m_spawner.clear();
    for (spawnStruct& entry : m_spawnList)
        entry.m_spawner.clear();
    setItemAtWaist(ActorRef());
}

// ---- the walk

void LKF_Actor_Rea::initPath(bool destroyAtEnd)
{
    m_needInit = false;
    m_timer = 0.0f;
    m_signal = false;
    m_speed = 0.0f;
    if (destroyAtEnd)
        m_destroyAtEnd = true;
    LKF_NavigationNode* start = m_startNode;
    if (start == nullptr && m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(m_linkComponent);
        while (start == nullptr)
        {
            Actor* child = links.getNextActor();
            if (child == nullptr)
                break;
            start = child->GetComponent<LKF_NavigationNode>();
        }
    }
    if (start == nullptr || m_actor == nullptr)
        return;
    switchToNextNode(nullptr, start);
    m_actor->setPos(m_trajectory.m_pos);
    m_actor->onForceMove();
    changeStateToAtPos(start);
}

void LKF_Actor_Rea::switchToNextNode(LKF_NavigationNode* prev, LKF_NavigationNode* cur)
{
    LKF_NavigationNode* next = nullptr;
    LKF_NavigationNode* nextNext = nullptr;
    bool cameraSubject = false;
    const ObjectRef self = m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef;
    if (cur != nullptr)
    {
        next = cur->getNextNavNodeComponent();
        if (next != nullptr)
        {
            next->m_tempoSent = false;
            next->m_targetRef = ActorRef(self);
            nextNext = next->getNextNavNodeComponent();
            if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
                audio->helper_setSwitch(StringID(SoundMatSwitchGroup), next->m_soundMaterial, self);
            if (next->m_cameraSubject)
            {
                CameraControllerManager::registerSubject(k_actorReaCameraManager, self, 0.0f, false, false, false,
                                                         true);
                cameraSubject = true;
            }
        }
        if (!cameraSubject)
            CameraControllerManager::unregisterSubject(k_actorReaCameraManager, self);
    }
    if (cur == nullptr)
    {
        m_trajectory.reset();
        return;
    }
    m_trajectory.init(prev, cur, next, nextNext);
    m_trajectory.m_pos = cur->GetActor()->getPos();
}

void LKF_Actor_Rea::changeStateToNextNode(LKF_NavigationNode* from, LKF_NavigationNode* to)
{
    m_timer = 0.0f;
    m_signal = false;
    if (from != nullptr)
        from->onLeave();
    m_state = State_Moving;
    if (to == nullptr || m_actor == nullptr)
        return;
    if (to->m_turnTowardNode && m_flipTowardNext)
    {
        const bool toLeft = m_actor->getPos().x > to->GetActor()->getPos().x;
        if (to->m_useUTurn)
            m_uTurn = toLeft != m_actor->isFlipped();
        else
            m_actor->setIsFlipped(toLeft);
    }
    if (m_uTurn)
        return;
    playAnim(to->m_moveAnim, 1.0f);
    if (to->m_snapToNode && from != nullptr && from->m_waitAnim == ActorRea_ClimbUpAnim)
    {
        m_actor->setPos(to->GetActor()->getPos());
        m_actor->onForceMove();
    }
}

void LKF_Actor_Rea::changeStateToAtPos(LKF_NavigationNode* node)
{
    m_state = State_AtNode;
    m_timer = 0.0f;
    if (node == nullptr)
        return;
    if (node->needResetReceivedEventFlag() || node->m_metronomeType == LKF_NavigationNode::NoMetronome)
        m_signal = false;
    m_speed = 0.0f;
    node->onArrive();
    playAnim(node->m_waitAnim, 1.0f);
}

bool LKF_Actor_Rea::updateUTurn()
{
    if (!m_uTurn)
        return false;
    if (m_animComponent != nullptr)
    {
        if (m_animComponent->isInTransition())
        {
            updateCurrentPos();
            return true;
        }
        bool available = false;
        if (const AnimatedComponent* animated = m_actor->GetComponent<AnimatedComponent>())
            available = animated->isNodeValid(m_uTurnAnim);
        else
            available = m_animComponent->getSubAnimSet().getSubAnim(m_uTurnAnim) != nullptr;
        const bool playing = isCurrentSubAnim(m_uTurnAnim);
        if (!playing && available)
        {
            playAnim(m_uTurnAnim, 1.0f);
            updateCurrentPos();
            return true;
        }
        if (playing && !m_animComponent->isAnimToPlayFinished())
        {
            updateCurrentPos();
            return true;
        }
    }
    m_uTurn = false;
    if (m_flipTowardNext && m_actor != nullptr)
        m_actor->setIsFlipped(!m_actor->isFlipped());
    return false;
}

void LKF_Actor_Rea::updateCurrentPos()
{
    LKF_NavigationNode* current = getCurrentNode();
    if (current == nullptr || m_actor == nullptr)
        return;
    if (LKF_NavigationNode* next = getNextNode())
    {
        if (next->getNodeType() == LKF_NavigationNode::FollowPlayerOnGround)
            return;
        Vec3d pos = m_actor->getPos();
        Vec3d dir = Vec3d::Zero();
        bool flipped = m_actor->isFlipped();
        if (current->move(m_trajectory, false, pos, dir, flipped) == 2)
            changePosAngle(dir, flipped, pos);
        return;
    }
    m_actor->setPos(current->GetActor()->getPos());
    m_actor->onForceMove();
}

void LKF_Actor_Rea::changePosAngle(const Vec3d& dir, const bool& flipped, const Vec3d& pos)
{
    if (m_actor == nullptr)
        return;
    Vec2d d(dir.x, dir.y);
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.00001f ? Vec2d(d.x / length, d.y / length) : Vec2d(0.0f, 0.0f);
    f32 angle = std::atan2(d.y, d.x) + (flipped ? k_actorReaPi : 0.0f);
    angle = std::fmod(angle, 2.0f * k_actorReaPi);
    if (angle < 0.0f)
        angle += 2.0f * k_actorReaPi;
    m_actor->setPos(pos);
    if (m_orientToPath)
        m_actor->setAngle(angle);
    m_actor->onForceMove();
}

bool LKF_Actor_Rea::moveToNextNode(f32 dt, u32& depth)
{
    if (++depth > MaxNodePassesPerFrame)
        return false;
    if (updateUTurn())
        return true;
    LKF_NavigationNode* current = getCurrentNode();
    LKF_NavigationNode* next = getNextNode();
    if (current == nullptr || next == nullptr || m_actor == nullptr)
        return false;
    const Vec2d currentPos = current->GetActor()->get2DPos();
    const Vec2d nextPos = next->GetActor()->get2DPos();
    const f32 dirSign = nextPos.x >= currentPos.x ? 1.0f : -1.0f;
    f32 maxSpeed = getNodeSpeed(next);
    const u32 nextType = next->getNodeType();
    const u32 currentType = current->getNodeType();
    const bool follow =
        nextType == LKF_NavigationNode::FollowPlayerOnPath || nextType == LKF_NavigationNode::FollowPlayerOnGround;
    u32 result = 2;
    if (!follow)
    {
        if (m_animComponent != nullptr && !m_animComponent->isInTransition() && !isCurrentSubAnim(next->m_moveAnim))
            playAnim(next->m_moveAnim, 1.0f);
        m_speed = maxSpeed;
    }
    else if (const Actor* player = actorReaMainPlayer())
    {
        const f32 inner = next->m_ownFollowZone ? next->m_followInner : m_followInner;
        const f32 outer = next->m_ownFollowZone ? next->m_followOuter : m_followOuter;
        const f32 offset = next->m_ownFollowZone ? next->m_followOffsetX : m_followOffsetX;
        const f32 x = m_actor->getPos().x;
        const f32 targetX = player->getPos().x + offset;
        f32 toward = x < targetX ? 1.0f : -1.0f;
        if (nextType == LKF_NavigationNode::FollowPlayerOnPath)
            toward *= dirSign;
        const bool inZone = (m_animComponent != nullptr && m_animComponent->isInTransition() &&
                             m_animComponent->getLastAnimSet() == next->m_waitAnim) ||
                            (targetX - outer <= x && x <= targetX + outer);
        bool useWait = false;
        if (!inZone)
            m_speed += toward * m_acceleration * dt;
        else if (std::fabs(m_speed) > m_stopSpeed)
        {
            if (outer == inner)
            {
                maxSpeed = m_stopSpeed;
                useWait = true;
            }
            else
            {
                f32 ratio = (std::fabs(x - targetX) - inner) / (outer - inner);
                if (ratio < -1.0f)
                    ratio = -1.0f;
                if (ratio <= 0.0f)
                {
                    maxSpeed = m_stopSpeed;
                    useWait = true;
                }
                else
                {
                    maxSpeed *= ratio > 1.0f ? 1.0f : ratio;
                    if (x == targetX)
                        useWait = true;
                    else
                        m_speed += toward * m_acceleration * dt;
                }
            }
        }
        else
        {
            useWait = true;
            if (m_speed > 0.0f)
                m_speed = std::max(0.0f, m_speed - m_deceleration * dt);
            else if (m_speed < 0.0f)
                m_speed = std::min(0.0f, m_speed + m_deceleration * dt);
        }
        const bool hasAfterNext = next->getNextNavNodeComponent() != nullptr;
        const bool hasBefore = current->getPrevNavNodeComponent() != nullptr;
        if (nextType == LKF_NavigationNode::FollowPlayerOnGround)
        {
            const f32 speedSign = m_speed >= 0.0f ? 1.0f : -1.0f;
            if (speedSign == dirSign && (dirSign > 0.0f ? x > nextPos.x : x < nextPos.x))
            {
                result = 0;
                if (!hasAfterNext)
                {
                    m_speed = 0.0f;
                    useWait = true;
                }
            }
            else if (speedSign != dirSign && (dirSign > 0.0f ? x < currentPos.x : x > currentPos.x))
            {
                result = 1;
                if (!hasBefore)
                {
                    m_speed = 0.0f;
                    useWait = true;
                }
            }
        }
        else
        {
            TrajectorySegment segment;
            m_trajectory.buildSegment(segment);
            const f32 abscissa = m_trajectory.m_progress.m_distance;
            if ((m_speed > 0.0f && !hasAfterNext && abscissa >= segment.getTotalLength()) ||
                (m_speed < 0.0f && !hasBefore && abscissa <= 0.0f))
            {
                m_speed = 0.0f;
                useWait = true;
            }
        }
        m_speed = std::max(-maxSpeed, std::min(maxSpeed, m_speed));
        m_uTurn = (targetX < x) != m_actor->isFlipped();
        const StringID anim = useWait ? next->m_waitAnim : next->m_moveAnim;
        if (m_animComponent != nullptr)
        {
            if (!m_animComponent->isInTransition() || m_uTurn)
            {
                if (isCurrentSubAnim(anim))
                {
                    if (m_scaleAnimToSpeed && isCurrentSubAnim(next->m_moveAnim))
                        setPlayRate(std::fabs(m_speed) / getNodeSpeed(next));
                }
                else
                    playAnim(anim, 1.0f);
            }
            else
                setPlayRate(1.0f);
        }
    }

    Vec3d pos = m_actor->getPos();
    Vec3d dir = Vec3d::Zero();
    bool flipped = m_actor->isFlipped();
    if (nextType == LKF_NavigationNode::FollowPlayerOnGround)
    {
        if (m_physComponent != nullptr)
        {
            if (m_physComponent->getDisabled())
                m_physComponent->setDisabled(false);
            m_physComponent->setSpeed(Vec2d(m_speed, 0.0f));
        }
    }
    else
    {
        const Vec2d gap = nextPos - currentPos;
        if (next->m_snapToNode || (std::fabs(gap.x) < m_arriveTolerance && std::fabs(gap.y) < m_arriveTolerance))
            result = 0;
        else
        {
            m_trajectory.m_progress.m_distance += m_speed * dt;
            result = current->move(m_trajectory, false, pos, dir, flipped);
        }
    }

    if (result == 2)
    {
        if (nextType != LKF_NavigationNode::FollowPlayerOnGround)
            changePosAngle(dir, flipped, pos);
        return true;
    }
    if (result == 1)
    {
        LKF_NavigationNode* prev = current->getPrevNavNodeComponent();
        if (prev == nullptr)
        {
            switchToNextNode(nullptr, current);
            return true;
        }
        if ((nextType == LKF_NavigationNode::FollowPlayerOnGround) ==
            (currentType != LKF_NavigationNode::FollowPlayerOnGround))
            m_speed *= dirSign;
        switchToNextNode(prev->getPrevNavNodeComponent(), prev);
        if (currentType == LKF_NavigationNode::FollowPlayerOnGround)
            return true;
        TrajectorySegment segment;
        m_trajectory.buildSegment(segment);
        m_trajectory.m_progress.m_distance = segment.getTotalLength();
        moveToNextNode(dt, depth);
        return true;
    }
    if (follow || nextType == LKF_NavigationNode::Pass)
    {
        LKF_NavigationNode* after = next->getNextNavNodeComponent();
        if (follow && after == nullptr)
        {
            TrajectorySegment segment;
            m_trajectory.buildSegment(segment);
            m_trajectory.m_progress.m_distance = segment.getTotalLength();
            return true;
        }
        next->onArrive();
        after = next->getNextNavNodeComponent();
        if (after == nullptr)
        {
            switchToNextNode(current, next);
            return true;
        }
        const u32 afterType = after->getNodeType();
        if (afterType == LKF_NavigationNode::FollowPlayerOnGround)
        {
            if (nextType != LKF_NavigationNode::FollowPlayerOnGround)
                m_speed *= dirSign;
        }
        else
        {
            if (nextType == LKF_NavigationNode::FollowPlayerOnGround)
                m_speed *= dirSign;
            m_trajectory.m_progress.m_distance = 0.0f;
            if (m_physComponent != nullptr)
                m_physComponent->setDisabled(true);
        }
        changeStateToNextNode(next, after);
        switchToNextNode(current, next);
        if (afterType != LKF_NavigationNode::FollowPlayerOnGround)
            moveToNextNode(dt, depth);
        return true;
    }
    changeStateToAtPos(next);
    switchToNextNode(current, next);
    return true;
}

bool LKF_Actor_Rea::doAtPos(f32 dt)
{
    LKF_NavigationNode* current = getCurrentNode();
    if (current == nullptr)
        return false;
    bool leave = false;
    switch (current->getNodeType())
    {
    case LKF_NavigationNode::Pass:
    case LKF_NavigationNode::FollowPlayerOnPath:
        leave = true;
        break;
    case LKF_NavigationNode::WaitAnimation:
        if (m_animComponent == nullptr)
            leave = true;
        else if (current->m_metronomeType == LKF_NavigationNode::NoMetronome)
            leave = m_animComponent->isAnimToPlayFinished();
        else if (!current->m_tempoAnim.isValid() && m_signal)
            leave = true;
        else if (m_animComponent->isAnimToPlayFinished() && isCurrentSubAnim(current->m_tempoAnim))
            leave = true;
        else if (!current->m_tempoSent && m_actor != nullptr)
            current->sendTempoEventAnim(ActorRef(m_actor->getRef()));
        break;
    case LKF_NavigationNode::WaitForEvent:
        if (m_animComponent != nullptr && current->m_metronomeType != LKF_NavigationNode::NoMetronome)
        {
            if (!m_signal)
                break;
            if (!current->m_tempoAnim.isValid() ||
                (m_animComponent->isAnimToPlayFinished() && isCurrentSubAnim(current->m_tempoAnim)))
                leave = true;
            else if (!isCurrentSubAnim(current->m_tempoAnim))
                playAnim(current->m_tempoAnim, 1.0f);
        }
        else
            leave = m_signal;
        break;
    case LKF_NavigationNode::WaitForTime:
        m_timer += dt;
        leave = current->m_waitTime >= 0.0f && m_timer > current->m_waitTime;
        break;
    case LKF_NavigationNode::FollowPlayerOnGround:
    {
        const LKF_NavigationNode* following = current->getNextNavNodeComponent();
        if (following != nullptr && following->getNodeType() != LKF_NavigationNode::FollowPlayerOnGround &&
            m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
        leave = true;
        break;
    }
    default:
        break;
    }
    if (!leave)
    {
        updateCurrentPos();
        return true;
    }
    if (current->getNextNavNodeComponent() == nullptr)
        return false;
    switchToNextNode(getPreviousNode(), current);
    if (LKF_NavigationNode* next = getNextNode())
        changeStateToNextNode(current, next);
    return true;
}

// ---- the frame

void LKF_Actor_Rea::Update(f32 dt)
{
    bool goOn = true;
    switch (m_state)
    {
    case State_Idle:
        if (m_destroyAtEnd && m_actor != nullptr)
            AIUtils::destroyActor(m_actor);
        break;
    case State_Moving:
    {
        u32 depth = 0;
        goOn = moveToNextNode(dt, depth);
        break;
    }
    case State_AtNode:
        goOn = doAtPos(dt);
        break;
    case State_Hit:
        goOn = onHit(dt);
        break;
    case State_Waiting:
        goOn = onWait(dt);
        break;
    case State_ExchangingItem:
        goOn = onExchangeItem(dt);
        break;
    default:
        break;
    }
    if (!goOn)
        m_state = State_Idle;
    if (m_actor == nullptr)
        return;
    Scene* scene = m_actor->getScene();
    m_spawner.update(scene);
    for (spawnStruct& entry : m_spawnList)
        entry.m_spawner.update(scene);
    for (u32 i = 0; i < m_spawned.size();)
    {
        Actor* spawned = m_spawned[i].getActor();
        if (spawned == nullptr)
        {
            m_spawned.erase(m_spawned.begin() + i);
            continue;
        }
        if (m_applyParams && !spawned->hasStatus(Pickable::Status_Loading))
        {
            if (m_animComponent != nullptr)
                if (AnimLightComponent* anim = spawned->GetComponent<AnimLightComponent>())
                    anim->setGFXPrimitiveParam(m_animComponent->getGFXPrimitiveParam());
            if (i + 1 == m_spawned.size())
                m_applyParams = false;
        }
        ++i;
    }
    Actor* item = m_itemJustSpawned ? m_itemRef.getActor() : nullptr;
    if (item != nullptr && !item->hasStatus(Pickable::Status_Loading))
    {
        if (StickToPolylinePhysComponent* phys = item->GetComponent<StickToPolylinePhysComponent>())
            phys->setDisabled(true);
        Vec3d bone;
        if (m_waistBoneIndex != NoBone && m_animComponent != nullptr &&
            m_animComponent->getBonePos(m_waistBoneIndex, bone, false))
        {
            item->setPos(bone);
            item->createParentBind(false, m_actor, Bind::Type_AnimBone, LKF_Actor_Rea_Template::WaistBone, true, false,
                                   false, true);
        }
        else
        {
            item->set2DPos(m_actor->get2DPos());
            item->createParentBind(false, m_actor, Bind::Type_Root, 0, true, false, false, true);
        }
        m_itemJustSpawned = false;
    }
}

// ---- events

void LKF_Actor_Rea::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (const auto* floatSignal =
            IRTTIObject::SafeDynamicCast<LKF_EventGeneric>(event, LKF_EventGeneric::GetClassCRCStatic()))
    {
        if (floatSignal->getId() == StringID(ShellSpeedSignal))
            m_shellSpeed = floatSignal->getFloatValue();
    }
    if (const auto* marker =
            IRTTIObject::SafeDynamicCast<AnimGameplayEvent>(event, AnimGameplayEvent::GetClassCRCStatic()))
    {
        if (marker->m_name == StringID(SpawnMarker))
            spawnActor(&m_spawner);
        else
            for (spawnStruct& entry : m_spawnList)
                if (entry.m_marker == marker->m_name)
                    spawnActor(&entry.m_spawner);
    }
    if (event->IsClassCRC(LKF_EventActorRea_Spawn::GetClassCRCStatic()))
        spawnActor(&m_spawner);
    if (m_state == State_Idle)
        return;
    if (auto* wait =
            IRTTIObject::SafeDynamicCast<LKF_EventActorRea_Wait>(event, LKF_EventActorRea_Wait::GetClassCRCStatic()))
        onEventWait(wait);
    if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        const ActorRef sender(generic->getSender());
        const auto isNode = [&sender](const ActorRef& node) { return node.isValid() && node == sender; };
        if (generic->getId() == StringID(LKF_NavigationNode::TempoBeatSignal) &&
            (isNode(m_trajectory.m_previous) || isNode(m_trajectory.m_current) || isNode(m_trajectory.m_next)))
            m_signal = true;
        if (generic->getId() == StringID(LKF_NavigationNode::NodeReleaseSignal) && isNode(m_trajectory.m_current))
            m_signal = true;
    }
    if (const auto* flag = IRTTIObject::SafeDynamicCast<LKF_EventActorRea_ChangeHitFlag>(
            event, LKF_EventActorRea_ChangeHitFlag::GetClassCRCStatic()))
        m_hittable = flag->getCanBeHit();
    if (!m_hittable)
        return;
    if (auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
        onEventHit(hit);
}

// ---- reactions

StringID LKF_Actor_Rea::getHitAnim() const
{
    if (m_hitAnim.isValid())
        return m_hitAnim;
    const auto* tpl = getTemplateAs<LKF_Actor_Rea_Template>();
    return tpl != nullptr ? tpl->m_defaultHitAnim : StringID();
}

bool LKF_Actor_Rea::isSenderAtMyDepth(const Actor* sender) const
{
    if (sender == nullptr || m_actor == nullptr)
        return false;
    const f32 gap = sender->getDepth() - m_actor->getDepth();
    return gap >= -k_actorReaDepthRange && gap <= k_actorReaDepthRange;
}

bool LKF_Actor_Rea::isAvoidedHitType(u32 type) const
{
    for (u32 avoided : m_avoidHitTypes)
        if (avoided == type)
            return true;
    return false;
}

void LKF_Actor_Rea::broadcastSignFeedback(bool onlyWithDuration)
{
    const auto* tpl = getTemplateAs<LKF_Actor_Rea_Template>();
    const f32 duration = m_signDuration > 0.0f ? m_signDuration : (tpl != nullptr ? tpl->m_defaultSignDuration : 0.0f);
    if (onlyWithDuration && duration <= 0.0f)
        return;
    const bool ownOffset = m_signOffset.x != 0.0f || m_signOffset.y != 0.0f;
    LKF_EventPlaySignFeedback sign;
    sign.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
    sign.setFollowTarget(true);
    sign.setMirrorWithTarget(true);
    sign.setDuration(duration);
    sign.setSignIndex(0);
    sign.setOffset(ownOffset || tpl == nullptr ? m_signOffset : tpl->m_defaultSignOffset);
    sign.setAnim(StringID());
    sign.setDepthOffset(0.0f);
    sign.setDrawDepthOffset(5.0f);
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&sign);
}

void LKF_Actor_Rea::onEventHit(LKF_EventHit* hit)
{
    if (hit == nullptr || m_actor == nullptr)
        return;
    const ActorRef sender(hit->getSender());
    for (const ActorRef& own : m_spawned)
        if (own.isValid() && own == sender)
            return;
    const u32 type = u32(hit->getHitType());
    if (hit->getHitType() == HitType::harmless || isAvoidedHitType(type))
        return;
    const Actor* hitter = AIUtils::getActor(hit->getSender());
    if (hitter == nullptr)
        return;
    if (hit->getSameDepthOnly() && !isSenderAtMyDepth(hitter))
        return;
    const StringID anim = getHitAnim();
    if (!anim.isValid())
        return;
    if (m_state != State_Hit)
    {
        if (m_state == State_Waiting)
        {
            m_hitDuringWait = true;
            if (m_animComponent != nullptr)
                m_waitResumeAnim = m_animComponent->getLastAnimSet();
        }
        else
        {
            m_prevState = m_state;
            if (m_state == State_Idle && m_animComponent != nullptr)
                m_idleResumeAnim = m_animComponent->getLastAnimSet();
            broadcastSignFeedback(true);
        }
        m_wasHit = true;
    }
    m_state = State_Hit;
    if (!(m_keepHitAnim && isCurrentSubAnim(anim)))
        playAnim(anim, 1.0f);
    m_onHitSender.sendEvent(m_actor, false);
    m_onHitSender2.sendEvent(m_actor, false);
}

bool LKF_Actor_Rea::onHit(f32)
{
    if (m_animComponent != nullptr && !m_animComponent->isAnimToPlayFinished())
    {
        updateCurrentPos();
        return true;
    }
    if (m_destroyAfterHit)
    {
        if (m_actor != nullptr)
            AIUtils::destroyActor(m_actor);
        m_state = State_Idle;
        return false;
    }
    if (m_stopAfterHit)
    {
        m_state = State_Idle;
        return false;
    }
    returnToPreviousState();
    return true;
}

void LKF_Actor_Rea::resumeAnimForState(u32 state)
{
    LKF_NavigationNode* current = getCurrentNode();
    switch (state)
    {
    case State_Idle:
        if (current != nullptr)
            playAnim(current->m_waitAnim, 1.0f);
        else if (m_idleResumeAnim.isValid())
            playAnim(m_idleResumeAnim, 1.0f);
        break;
    case State_AtNode:
        if (current != nullptr)
            playAnim(current->m_waitAnim, 1.0f);
        break;
    case State_Moving:
        if (LKF_NavigationNode* next = getNextNode())
            playAnim(next->m_moveAnim, 1.0f);
        break;
    default:
        break;
    }
}

void LKF_Actor_Rea::returnToPreviousState()
{
    if (m_hitDuringWait)
    {
        m_hitDuringWait = false;
        m_state = State_Waiting;
        if (m_waitResumeAnim.isValid())
            playAnim(m_waitResumeAnim, 1.0f);
        return;
    }
    m_state = m_prevState;
    m_prevState = State_Idle;
    resumeAnimForState(m_state);
}

void LKF_Actor_Rea::onEventWait(LKF_EventActorRea_Wait* wait)
{
    if (wait == nullptr)
        return;
    if (!wait->getWait())
    {
        if (m_state == State_Waiting)
            returnToPreviousState();
        return;
    }
    if (m_state == State_Hit)
    {
        if (m_destroyAfterHit || m_stopAfterHit)
            return;
        returnToPreviousState();
    }
    if (m_state != State_Waiting)
    {
        m_prevState = m_state;
        if (m_state == State_Idle && m_animComponent != nullptr)
            m_idleResumeAnim = m_animComponent->getLastAnimSet();
    }
    m_state = State_Waiting;
    if (wait->getAnimation().isValid())
        playAnim(wait->getAnimation(), 1.0f);
    m_waitUntilAnimEnd = wait->getUntilAnimationEnd();
    m_waitDuration = wait->getDuration();
    m_waitTimer = 0.0f;
}

bool LKF_Actor_Rea::onWait(f32 dt)
{
    bool ended = false;
    if (m_waitUntilAnimEnd)
        ended = m_animComponent == nullptr || m_animComponent->isAnimToPlayFinished();
    else if (m_waitDuration >= 0.0f)
    {
        m_waitTimer += dt;
        ended = m_waitTimer >= m_waitDuration;
    }
    if (ended)
        returnToPreviousState();
    else
        updateCurrentPos();
    return true;
}

bool LKF_Actor_Rea::onExchangeItem(f32)
{
    if (m_animComponent == nullptr || m_animComponent->isSubAnimFinished())
        returnToPreviousState();
    return true;
}

namespace
{
// Whether the animation can play an item reaction: the set has it and its
// first option (the loop flag) is clear.
bool actorReaCanPlayItemAnim(const AnimLightComponent* anim, const StringID& name)
{
    if (anim == nullptr)
        return false;
    const SubAnim* sub = anim->getSubAnimSet().getSubAnim(name);
    const SubAnim_Template* tpl = sub != nullptr ? sub->getTemplate() : nullptr;
    return tpl != nullptr && !tpl->m_loop;
}
} // namespace

void LKF_Actor_Rea::setGoodItemGiven()
{
    if (!actorReaCanPlayItemAnim(m_animComponent, m_itemReceiveAnim))
        return;
    m_idleResumeAnim = m_animComponent->getLastAnimSet();
    m_prevState = m_state;
    m_state = State_ExchangingItem;
    playAnim(m_itemReceiveAnim, 1.5f);
}

void LKF_Actor_Rea::setBadItemGiven()
{
    if (!actorReaCanPlayItemAnim(m_animComponent, m_itemRefuseAnim))
        return;
    m_idleResumeAnim = m_animComponent->getLastAnimSet();
    m_prevState = m_state;
    m_state = State_ExchangingItem;
    playAnim(m_itemRefuseAnim, 1.5f);
}

void LKF_Actor_Rea::setItemAtWaist(const ActorRef& item)
{
    if (Actor* old = m_itemRef.getActor())
    {
        old->unbindFromParent();
        actorReaSetPhysics(old, true);
        if (LKF_InteractiveGenComponent* interactive = old->GetComponent<LKF_InteractiveGenComponent>())
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
    }
    m_itemRef = ActorRef();
    Actor* held = item.getActor();
    if (held == nullptr || m_waistBoneIndex == NoBone || m_actor == nullptr)
        return;
    m_itemRef = item;
    actorReaSetPhysics(held, false);
    Vec2d bone = m_actor->get2DPos();
    if (m_animComponent != nullptr)
        m_animComponent->getBonePos(m_waistBoneIndex, bone, false);
    held->setPos(Vec3d(bone.x, bone.y, m_actor->getDepth()));
    held->createParentBind(false, m_actor, Bind::Type_AnimBone, LKF_Actor_Rea_Template::WaistBone, true, false, false,
                           false);
    if (LKF_InteractiveGenComponent* interactive = held->GetComponent<LKF_InteractiveGenComponent>())
        interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
}

void LKF_Actor_Rea::getSpawnPosAndAngle(Vec3d& pos, Angle& angle) const
{
    pos = (m_actor != nullptr ? m_actor->getPos() : Vec3d::Zero()) + m_spawnOffset;
    if (m_spawnBone.isValid() && m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(m_spawnBone);
        Vec3d bonePos;
        if (bone >= 0 && m_animComponent->getBonePos(u32(bone), bonePos, false))
            pos = bonePos;
    }
    switch (m_orientationMode)
    {
    case Orientation_ModeAngle:
        angle = Angle(m_orientationAngle.getSpawnAngle());
        break;
    case Orientation_ModeLink:
        angle = Angle(m_orientationLink.getSpawnAngle());
        break;
    case Orientation_ModeMC:
        angle = Angle(m_orientationMC.getSpawnAngle());
        break;
    default:
        angle = m_spawnAngle;
        break;
    }
}

void LKF_Actor_Rea::spawnActor(ActorSpawner* spawner)
{
    if (spawner == nullptr || m_actor == nullptr)
        return;
    Vec3d pos;
    Angle angle;
    getSpawnPosAndAngle(pos, angle);
    const f32 spawnAngle = m_addActorAngle ? m_actor->getAngle() + angle.ToRadians() : 0.0f;
    ActorSpawner::Spawn& spawn = spawner->spawnActor(pos, spawnAngle, m_actor->isFlipped(), nullptr);
    if (spawn.m_actorRef.isValid())
        m_spawned.push_back(spawn.m_actorRef);
    m_applyParams = m_copyPrimitiveParams;
}

void LKF_Actor_Rea::actorSpawner_SpawneeReadyCB(void* userData, Actor* spawned)
{
    auto* self = static_cast<LKF_Actor_Rea*>(userData);
    if (self == nullptr || spawned == nullptr || self->m_actor == nullptr)
        return;
    AIUtils::propagateDetectLink(self->m_actor, spawned);
    const Actor* linkTarget = nullptr;
    if (self->m_orientationMode == Orientation_ModeLink && self->m_linkComponent != nullptr)
    {
        AIUtils::LinkIterator links(self->m_linkComponent);
        linkTarget = links.getNextActorWithTag(self->m_orientationLink.m_tag);
    }
    if (LKF_Obus* shell = spawned->GetComponent<LKF_Obus>())
    {
        if (self->m_shellSpeed > 0.0f)
            shell->m_fallSpeed = self->m_shellSpeed;
        switch (self->m_orientationMode)
        {
        case Orientation_ModeAngle:
        case Orientation_ModeFixed:
            if (self->m_launchAlongSpeed)
            {
                const f32 signed_ = self->m_actor->isFlipped() ? -self->m_speed : self->m_speed;
                f32 launchAngle = self->m_actor->getAngle();
                if (signed_ < 0.0f)
                    launchAngle = k_actorReaPi - launchAngle;
                shell->launch(launchAngle, std::fabs(signed_));
            }
            else
            {
                const f32 launchAngle = self->m_orientationMode == Orientation_ModeAngle
                                            ? self->m_orientationAngle.getSpawnAngle()
                                            : self->m_spawnAngle.ToRadians();
                shell->launch(launchAngle, FLT_MAX);
            }
            break;
        case Orientation_ModeLink:
            shell->launch(linkTarget);
            break;
        case Orientation_ModeMC:
            shell->launch(actorReaMainPlayer());
            break;
        default:
            break;
        }
        shell->setLaunchers(ActorRef(self->m_actor->getRef()), ActorRef(self->m_actor->getRef()));
        return;
    }
    if (LKF_GunShot* shot = spawned->GetComponent<LKF_GunShot>())
    {
        switch (self->m_orientationMode)
        {
        case Orientation_ModeAngle:
        case Orientation_ModeFixed:
            shot->fire(nullptr, false, Vec3d::Zero());
            break;
        case Orientation_ModeLink:
            shot->fire(linkTarget, false, Vec3d::Zero());
            break;
        case Orientation_ModeMC:
            shot->fire(actorReaMainPlayer(), false, Vec3d::Zero());
            break;
        default:
            break;
        }
    }
}
} // namespace ZOR
