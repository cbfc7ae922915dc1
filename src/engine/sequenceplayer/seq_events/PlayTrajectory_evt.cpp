#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/Color.h"
#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorColorAndAlpha.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/scene/WorldManager.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace PlayTrajectoryEvents
{
const char* const k_camera = "camera";

bool namesCamera(const ObjectPath& path)
{
    return path.getId() == String8(k_camera);
}

// A frame placed on a parent: where its bone is (the parent itself without
// bone, or when nothing answers), with the parent's scale and flip.
void placeOnParent(Trajectory& frame, const Pickable* parent, const StringID& bone)
{
    Vec3d pos = parent->getPos();
    f32 angle = parent->getAngle();
    if (parent->IsClassCRC(Actor::GetClassCRCStatic()))
    {
        EventQueryPosition query;
        query.setBoneId(bone);
        query.setUseActorPosition(true);
        const_cast<Pickable*>(parent)->onEvent(&query);
        if (query.getAnswered())
        {
            pos = query.getPosition();
            angle = query.getAngle();
        }
    }
    frame.setPos(pos);
    frame.setAngle(angle);
    frame.setScale(parent->getScale());
    frame.setIsFlipped(parent->isFlipped());
}
} // namespace PlayTrajectoryEvents

void PlayTrajectory_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    // Editable data keeps the camera blends ahead of the parent as well.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("blendIn", m_blendIn);
        serializer->Serialize("blendOut", m_blendOut);
    }
    serializer->endMeetsConditionFlags();
    serializer->Serialize("parentPath", m_parentPath);
    serializer->Serialize("parentId", m_parentId);
    serializer->Serialize("parentBone", m_parentBone);
    serializer->Serialize("spareFlag", m_spareFlag);
    if (serializer->OpenGroup("trajectory"))
    {
        m_trajectory.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("spareInt", m_spareInt);
    serializer->Serialize("blendIn", m_blendIn);
    serializer->Serialize("blendOut", m_blendOut);
    serializer->Serialize("cameraMask", m_cameraMask);
    if (serializer->OpenGroup("flipKeys"))
    {
        m_flipKeys.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("colorCurve"))
    {
        m_colorCurve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("alphaCurve"))
    {
        m_alphaCurve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("useInitialPlacement", m_useInitialPlacement);
    if ((flags & ESerialize_Data_Load) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
        postLoad();
}

void PlayTrajectory_evtTemplate::postLoad()
{
    m_isCamera = PlayTrajectoryEvents::namesCamera(m_actorPath);
    if (m_blendOut == 0.0f)
        m_blendOut = m_blendIn;
}

bool PlayTrajectory_evtTemplate::insertTimeAtPos(int pos, int length)
{
    m_trajectory.insertTimeAtPos(pos, length);
    m_colorCurve.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    m_alphaCurve.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    m_flipKeys.insertTimeAtPos(pos, length);
    return true;
}

bool PlayTrajectory_evtTemplate::removeTimeAtPos(int pos, int length)
{
    m_trajectory.removeTimeAtPos(pos, length);
    m_colorCurve.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    m_alphaCurve.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    m_flipKeys.removeTimeAtPos(pos, length);
    return true;
}

bool PlayTrajectory_evtTemplate::concat(SequenceEvent_Template* next)
{
    if (next == nullptr || next->getType() != getType())
        return false;
    const auto* other = static_cast<const PlayTrajectory_evtTemplate*>(next);
    const f32 shift = static_cast<f32>(static_cast<i64>(other->m_startFrame) - m_startFrame);
    Spline* mine[] = {&m_trajectory.m_positionSpline, &m_trajectory.m_rotationSpline, &m_trajectory.m_scaleSpline};
    const Spline* theirs[] = {&other->m_trajectory.m_positionSpline, &other->m_trajectory.m_rotationSpline,
                              &other->m_trajectory.m_scaleSpline};
    for (u32 c = 0; c < 3; ++c)
    {
        for (u32 k = 0; k < theirs[c]->GetNumPoints(); ++k)
        {
            Spline::SplinePoint point = theirs[c]->GetPointAt(k);
            point.m_time += shift;
            mine[c]->AddSplinePoint(point, true);
        }
    }
    m_duration = sequenceFrameSum(other->m_startFrame, other->m_duration, -m_startFrame);
    return true;
}

SequenceEvent_Template* PlayTrajectory_evtTemplate::split(int frame, bool& flag)
{
    flag = false;
    const i64 diff = static_cast<i64>(frame) - m_startFrame;
    if (!(m_startOffset < diff && diff < static_cast<i64>(m_startOffset) + m_duration))
        return nullptr;
    auto* second = new PlayTrajectory_evtTemplate();
    {
        ArchiveMemory archive;
        {
            CSerializerObjectBinary writer(&archive, false);
            Serialize(&writer, ESerialize_Data_Save);
        }
        archive.rewindForReading();
        CSerializerObjectBinary reader(&archive, false);
        second->Serialize(&reader, ESerialize_Data_Load);
    }
    const f32 at = static_cast<f32>(diff);
    bool cut = false;
    Spline* mine[] = {&m_trajectory.m_positionSpline, &m_trajectory.m_rotationSpline, &m_trajectory.m_scaleSpline,
                      &m_alphaCurve, &m_colorCurve};
    Spline* theirs[] = {&second->m_trajectory.m_positionSpline, &second->m_trajectory.m_rotationSpline,
                        &second->m_trajectory.m_scaleSpline, &second->m_alphaCurve, &second->m_colorCurve};
    for (u32 i = 0; i < 5; ++i)
        cut = Spline::split(at, mine[i], theirs[i]) || cut;
    if (m_flipKeys.size() == 0 && !cut)
    {
        delete second;
        return nullptr;
    }
    // The second part's flips start in the state the first part ends in.
    const i32 cutFrame = static_cast<i32>(diff);
    BoolEventList before;
    second->m_flipKeys.clear();
    bool keyAtCut = false;
    i32 last = -1;
    for (u32 i = 0; i < m_flipKeys.size(); ++i)
    {
        const BoolEventList::BoolEvent& key = m_flipKeys.getAt(i);
        if (key.m_frame < cutFrame)
        {
            before.addKey(key.m_frame, key.m_value);
            last = static_cast<i32>(i);
        }
        keyAtCut = keyAtCut || key.m_frame == cutFrame;
    }
    if (!keyAtCut && last >= 0)
        second->m_flipKeys.addKey(m_flipKeys.getAt(static_cast<u32>(last)).m_frame - cutFrame,
                                  m_flipKeys.getAt(static_cast<u32>(last)).m_value);
    for (u32 i = 0; i < m_flipKeys.size(); ++i)
    {
        const BoolEventList::BoolEvent& key = m_flipKeys.getAt(i);
        if (key.m_frame >= cutFrame)
            second->m_flipKeys.addKey(key.m_frame - cutFrame, key.m_value);
    }
    m_flipKeys = before;
    second->m_startFrame = frame;
    second->m_startOffset = 0;
    second->m_duration = static_cast<i32>(static_cast<i64>(m_startOffset) + m_duration - diff);
    m_duration = static_cast<i32>(diff) - m_startOffset;
    return second;
}

PlayTrajectory_evt::PlayTrajectory_evt(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    : SequenceEventWithActor(player, eventTemplate)
{
    if (eventTemplate != nullptr)
        m_parentFrame.init(&static_cast<const PlayTrajectory_evtTemplate*>(eventTemplate)->m_trajectory);
}

PlayTrajectory_evt::~PlayTrajectory_evt()
{
    if (m_player != nullptr && m_active)
        onBecomeInactive();
    if (m_prefetchView != nullptr)
        View::deleteView(m_prefetchView);
}

SequenceEvent* PlayTrajectory_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayTrajectory_evt(player, eventTemplate);
}

bool PlayTrajectory_evt::parentMoveChildrenActive() const
{
    if (m_parentMoveChildren == nullptr)
        return false;
    const auto isMoveChildrenActive = ZOR_HOOK(sequenceEventHooks(), isMoveChildrenActive);
    return isMoveChildrenActive != nullptr && isMoveChildrenActive(m_parentMoveChildren);
}

bool PlayTrajectory_evt::isEventAlwaysActive()
{
    return getBindedActor() != nullptr || trajectoryTemplate()->m_isCamera;
}

template <typename Visit>
void PlayTrajectory_evt::forEachCameraManager(Visit visit) const
{
    const u32 mask = trajectoryTemplate()->m_cameraMask;
    for (u32 i = 0; i < CameraControllerManager::getManagerCount() && i < 32; ++i)
    {
        if ((mask & (1u << i)) == 0)
            continue;
        if (CameraControllerManager* manager = CameraControllerManager::getManagerFromId(1u << i))
            visit(*manager, 1u << i);
    }
}

void PlayTrajectory_evt::getCameraData(CameraData& data) const
{
    data.m_position = m_cameraPos;
    data.m_upDir = m_cameraUp;
    data.m_deltaFogZ = data.m_depth;
}

bool PlayTrajectory_evt::setParentTraj(const Pickable* hint, bool useMoveChildren)
{
    if (m_parentIsCamera)
    {
        const SequenceEvent* current = m_player != nullptr ? m_player->getCameraTrajectoryEvent() : nullptr;
        if (current == nullptr || !current->IsClassCRC(PlayTrajectory_evt::GetClassCRCStatic()))
            return false;
        CameraData data;
        static_cast<const PlayTrajectory_evt*>(current)->getCameraData(data);
        m_parentFrame.setPos(data.m_position);
        m_parentFrame.setAngle(std::atan2(data.m_upDir.y, data.m_upDir.x) + (-1.5707964f));
        m_parentFrame.setScale(Vec2d(1.0f, 1.0f));
        m_parentFrame.setIsFlipped(false);
        return true;
    }
    const Pickable* parent = m_parent.getActor();
    if (parent == nullptr)
    {
        const Actor* bound = getBindedActor();
        const Bind* bind = bound != nullptr ? bound->getParentBind() : nullptr;
        parent = bind != nullptr ? ActorRef(bind->m_parent).getActor() : nullptr;
    }
    if (parent == nullptr)
        parent = hint;
    if (parent == nullptr)
        return false;
    if ((parent->getStatus() & Pickable::Status_DestructionRequested) != 0)
        return false;
    const bool parentIsActor = parent->IsClassCRC(Actor::GetClassCRCStatic());
    if (useMoveChildren && parentIsActor)
    {
        const auto findMoveChildren = ZOR_HOOK(sequenceEventHooks(), findMoveChildren);
        m_parentMoveChildren = findMoveChildren != nullptr
                                   ? findMoveChildren(const_cast<Actor*>(static_cast<const Actor*>(parent)))
                                   : nullptr;
    }
    Actor* bound = getBindedActor();
    if (bound != nullptr && parentMoveChildrenActive())
    {
        // The trajectory is then expressed in the parent's own space.
        const auto addMovingChild = m_childAdded ? nullptr : ZOR_HOOK(sequenceEventHooks(), addMovingChild);
        if (addMovingChild != nullptr)
        {
            addMovingChild(m_parentMoveChildren, bound->getRef(), m_parentBoneId);
            m_childAdded = true;
        }
        m_parentFrame.setPos(Vec3d(0.0f, 0.0f, 0.0f));
        m_parentFrame.setAngle(0.0f);
        m_parentFrame.setScale(Vec2d(1.0f, 1.0f));
        m_parentFrame.setIsFlipped(false);
        return true;
    }
    PlayTrajectoryEvents::placeOnParent(m_parentFrame, parent, m_parentBoneId);
    return true;
}

void PlayTrajectory_evt::init(const Pickable* owner)
{
    const PlayTrajectory_evtTemplate* t = trajectoryTemplate();
    if (t != nullptr && t->m_useInitialPlacement && owner != nullptr)
    {
        m_parentFrame.setPos(owner->getWorldInitialPos());
        m_parentFrame.setAngle(owner->getWorldInitialRot());
        m_parentFrame.setScale(owner->getWorldInitialScale());
        m_parentFrame.setIsFlipped(owner->getWorldInitialFlip());
        return;
    }
    setParentTraj(owner);
}

bool PlayTrajectory_evt::channelAt(TrajectoryDataType type, f32 t, Vec3d& out) const
{
    const Spline* spline = trajectoryTemplate()->m_trajectory.getSpline(type);
    if (spline == nullptr || spline->GetNumPoints() == 0)
        return false;
    Vec3d value(0.0f, 0.0f, 0.0f);
    spline->GetInterpolatedAtTime(t, value);
    if (t < spline->GetPointAt(0).m_time)
    {
        out = value;
        return false;
    }
    out = Trajectory_Template::m_splineToGlobal[type](&m_parentFrame, value);
    return true;
}

i32 PlayTrajectory_evt::getFlip(i32 localFrame) const
{
    bool value = false;
    if (!trajectoryTemplate()->m_flipKeys.getValueAt(localFrame, value))
        return -1;
    return value ? 1 : 0;
}

void PlayTrajectory_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    const PlayTrajectory_evtTemplate* t = trajectoryTemplate();
    m_parentIsCamera = PlayTrajectoryEvents::namesCamera(t->m_parentPath);
    if (!m_parentIsCamera)
        linkActor(m_parent, false, t->m_parentPath, t->m_parentId);
    if (t->m_isCamera)
    {
        forEachCameraManager(
            [this, t](CameraControllerManager& manager, u32 id)
            {
                manager.registerCameraController(this);
                manager.setMainCameraController(this, manager.isPaused() ? 1.0f : t->m_blendIn);
                // Taking the camera without a blend is a jump of the camera.
                if (manager.isPaused() || t->m_blendIn == 1.0f)
                {
                    if (SystemAdapter* system = SystemAdapter::getptr())
                        system->setSkipDisplay(true);
                }
                const auto control = ZOR_HOOK(sequencePlayerHooks(), controlCamera);
                if (control != nullptr)
                    control(id);
            });
        if (m_player != nullptr)
            m_player->setCameraTrajectoryEvent(this);
    }
    else
    {
        Actor* bound = getBindedActor();
        if (m_parent.getActor() != nullptr && m_parent.getActor() == bound)
            m_parent = ActorRef();
        if (bound != nullptr && m_player != nullptr)
            m_player->controlActor(bound->getRef(), t->m_takeControl, false);
    }
    m_parentBoneId = t->m_parentBone.isEmpty() ? StringID() : StringID(t->m_parentBone.cStr());
}

void PlayTrajectory_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    const PlayTrajectory_evtTemplate* t = trajectoryTemplate();
    if (t->m_isCamera)
    {
        forEachCameraManager(
            [this, t](CameraControllerManager& manager, u32 id)
            {
                manager.removeMainCameraController(this, manager.isPaused() ? 1.0f : t->m_blendOut);
                const bool cut = std::fabs(t->m_blendOut - 1.0f) < 1e-5f;
                if (m_player != nullptr)
                    m_player->setCameraReleaseFlag(cut);
                const auto release = ZOR_HOOK(sequencePlayerHooks(), releaseCamera);
                if (release != nullptr)
                    release(id, cut);
                manager.unregisterCameraController(this);
            });
        if (m_player != nullptr && m_player->getCameraTrajectoryEvent() == this)
            m_player->setCameraTrajectoryEvent(nullptr);
    }
    else if (Actor* bound = getBindedActor())
    {
        if (m_player != nullptr)
            m_player->releaseActor(bound->getRef(), t->m_takeControl);
        if (m_childAdded)
        {
            Actor* parent = m_parent.getActor();
            if (parent != nullptr)
            {
                const auto findMoveChildren = ZOR_HOOK(sequenceEventHooks(), findMoveChildren);
                m_parentMoveChildren = findMoveChildren != nullptr ? findMoveChildren(parent) : nullptr;
                if (parentMoveChildrenActive())
                {
                    if (auto removeMovingChild = ZOR_HOOK(sequenceEventHooks(), removeMovingChild))
                        removeMovingChild(m_parentMoveChildren, bound->getRef());
                }
            }
            m_childAdded = false;
        }
    }
    // Camera or actor, the hidden view stops prefetching once the window is left.
    if (m_prefetchView != nullptr)
        m_prefetchView->setActive(false);
}

void PlayTrajectory_evt::onStopSequence()
{
    if (m_prefetchView != nullptr)
    {
        View::deleteView(m_prefetchView);
        m_prefetchView = nullptr;
    }
}

bool PlayTrajectory_evt::prefetchResources(int frame)
{
    if (frame == -1)
    {
        if (m_prefetchView != nullptr)
            m_prefetchView->setActive(false);
        return true;
    }
    const PlayTrajectory_evtTemplate* t = trajectoryTemplate();
    Actor* bound = getBindedActor();
    View* source = nullptr;
    if (t->m_isCamera)
        source = View::m_mainView;
    else if (bound != nullptr)
    {
        if (auto viewportView = ZOR_HOOK(sequenceEventHooks(), viewportView))
            source = viewportView(bound);
    }
    if (source == nullptr || source->getCamera() == nullptr)
        return true;
    if (m_prefetchView == nullptr)
    {
        String8 name("PrefetchCam_");
        const Actor* owner = m_player != nullptr ? m_player->GetActor() : nullptr;
        if (owner != nullptr)
            name += owner->getUserFriendly();
        m_prefetchView = View::createView(name.cStr(), -1, false, 0xFFFFFFFFu, nullptr);
        if (m_prefetchView == nullptr)
            return true;
    }
    m_prefetchView->setActive(true);
    if (PlayTrajectoryEvents::namesCamera(t->m_parentPath))
        return true;

    // A frame placed as init places it, from a parent found afresh and
    // without moving-children component; the event's own frame stays.
    const Actor* owner = m_player != nullptr ? m_player->GetActor() : nullptr;
    const Pickable* parent = nullptr;
    if (m_player != nullptr)
        parent = m_player->getActorFromObjectPath(t->m_parentPath, t->m_parentId);
    if (parent == nullptr && bound != nullptr && bound->getParentBind() != nullptr)
        parent = ActorRef(bound->getParentBind()->m_parent).getActor();
    if (parent == nullptr)
        parent = owner;
    Trajectory frameAt;
    frameAt.init(&t->m_trajectory);
    if (t->m_useInitialPlacement && owner != nullptr)
    {
        frameAt.setPos(owner->getWorldInitialPos());
        frameAt.setAngle(owner->getWorldInitialRot());
        frameAt.setScale(owner->getWorldInitialScale());
        frameAt.setIsFlipped(owner->getWorldInitialFlip());
    }
    else if (parent != nullptr)
    {
        PlayTrajectoryEvents::placeOnParent(frameAt, parent, m_parentBoneId);
    }
    const f32 time = static_cast<f32>(sequenceFrameSum(frame, -t->m_startFrame, 0));
    const Spline* positions = t->m_trajectory.getSpline(TrajectoryData_Position);
    if (positions == nullptr || positions->GetNumPoints() == 0 || time < positions->GetPointAt(0).m_time)
        return true;
    Vec3d value(0.0f, 0.0f, 0.0f);
    positions->GetInterpolatedAtTime(time, value);
    const Vec3d eye = Trajectory_Template::m_splineToGlobal[TrajectoryData_Position](&frameAt, value);
    f32 angle = 0.0f;
    const Spline* rotations = t->m_trajectory.getSpline(TrajectoryData_Rotation);
    if (rotations != nullptr && rotations->GetNumPoints() > 0)
    {
        Vec3d rotation(0.0f, 0.0f, 0.0f);
        rotations->GetInterpolatedAtTime(time, rotation);
        angle = time < rotations->GetPointAt(0).m_time
                    ? rotation.z
                    : Trajectory_Template::m_splineToGlobal[TrajectoryData_Rotation](&frameAt, rotation).z;
    }
    const Camera* camera = source->getCamera();
    FrustumDesc frustum;
    FrustumDesc::buildFrustum(frustum, eye, Vec3d(0.0f, 0.0f, -1.0f), Vec3d(-std::sin(angle), std::cos(angle), 0.0f),
                              camera->getFocale(), source->getRatio(), camera->getNear(), camera->getFar());
    frustum.widenSides(20.0f);
    m_prefetchView->setTargetFrustum(frustum);
    WorldManager* worlds = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr;
    return worlds == nullptr ||
           worlds->isFrustrumPhysicallyReady(frustum, static_cast<u32>(m_prefetchView->getMaskView()));
}

void PlayTrajectory_evt::forceCurrentFrame(int frame)
{
    if (!m_active)
        onBecomeActive();
    Actor* actor = getBindedActor();
    const PlayTrajectory_evtTemplate* t = trajectoryTemplate();
    if (actor == nullptr && !t->m_isCamera)
        return;
    const bool placed = setParentTraj(nullptr, true);
    const i32 local = sequenceFrameSum(frame, -t->m_startFrame, 0);
    const f32 time = static_cast<f32>(local);
    Vec3d position(0.0f, 0.0f, 0.0f);
    const bool posOk = channelAt(TrajectoryData_Position, time, position);
    Vec3d rotation(0.0f, 0.0f, 0.0f);
    const bool rotOk = channelAt(TrajectoryData_Rotation, time, rotation);
    const f32 angle = rotOk ? rotation.z : 0.0f;
    if (t->m_isCamera)
    {
        // Before the first key the first key's raw value, unconverted.
        m_cameraPos = position;
        m_cameraUp = Vec3d(-std::sin(angle), std::cos(angle), 0.0f);
        return;
    }
    Vec3d scale(1.0f, 1.0f, 1.0f);
    const bool scaleOk = channelAt(TrajectoryData_Scale, time, scale);
    if (!scaleOk)
        scale = Vec3d(1.0f, 1.0f, 1.0f);

    i32 key = getFlip(local);
    if (key != -1 && m_parentFrame.isFlipped())
        key = key == 1 ? 0 : 1;
    const bool flipped = key == -1 ? actor->isFlipped() : key == 1;
    const Vec2d initialScale = actor->getLocalInitialScale();
    const Vec2d scaled(scale.x * initialScale.x, scale.y * initialScale.y);

    const bool moveChildren = parentMoveChildrenActive();
    if (moveChildren)
    {
        // The parent places its child from this transform in its own space.
        const i32 flipOperation = key == -1 ? 2 : (key == 1 ? 1 : 0);
        Transform3d local;
        local.setFrom(position, Vec2d(std::cos(angle), std::sin(angle)), scaled, flipOperation == 1);
        if (auto setChildTransform = ZOR_HOOK(sequenceEventHooks(), setChildTransform))
            setChildTransform(m_parentMoveChildren, actor->getRef(), local, flipOperation);
    }
    else
    {
        if (posOk)
            actor->setPos(position);
        if (rotOk)
            actor->setAngle(angle);
        if (scaleOk)
            actor->setScale(scaled);
        if (flipped != actor->isFlipped())
            actor->setIsFlipped(flipped);
    }
    if (placed)
    {
        actor->setBoundWorldPos(actor->getPos());
        actor->setBoundWorldAngle(actor->getAngle());
    }
    // A player's actor driven here is given back where the trajectory left it.
    if (m_playerIndex != 0xFFFFFFFFu)
    {
        if (auto recordPlayerPlacement = ZOR_HOOK(sequencePlayerHooks(), recordPlayerPlacement))
            recordPlayerPlacement(m_playerIndex, actor);
    }
    setColorAndAlpha(actor, t, time);
}

void setColorAndAlpha(Actor* actor, const PlayTrajectory_evtTemplate* eventTemplate, f32 t)
{
    if (actor == nullptr || eventTemplate == nullptr)
        return;
    const bool hasAlpha = eventTemplate->m_alphaCurve.GetNumPoints() > 0;
    const bool hasColor = eventTemplate->m_colorCurve.GetNumPoints() > 0;
    if (!hasAlpha && !hasColor)
        return;
    f32 alpha = 1.0f;
    Color color(1.0f, 1.0f, 1.0f, 1.0f);
    Vec3d value(0.0f, 0.0f, 0.0f);
    if (hasAlpha)
    {
        eventTemplate->m_alphaCurve.GetInterpolatedAtTime(t, value);
        alpha = value.x;
    }
    if (hasColor)
    {
        eventTemplate->m_colorCurve.GetInterpolatedAtTime(t, value);
        color = Color(value.x, value.y, value.z, 1.0f);
    }
    setColorAndAlpha(actor, hasColor, color, hasAlpha, alpha);
}
} // namespace ZOR
