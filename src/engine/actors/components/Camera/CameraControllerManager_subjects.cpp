#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/hooks/CameraGameplayHooks.h"
#include "engine/scene/World.h"

// The camera subjects, the camera sequence and the objects bound to the
// camera.

namespace ZOR
{
namespace
{
bool resolves(ObjectRef ref)
{
    return ref.isValid() && ref.getObject() != nullptr;
}

Pickable* resolvePickable(ObjectRef ref)
{
    BaseObject* object = ref.isValid() ? ref.getObject() : nullptr;
    return object != nullptr ? object->DynamicCast<Pickable>(Pickable::GetClassCRCStatic()) : nullptr;
}
} // namespace

void CameraControllerManager::removeInvalidSubjects()
{
    u32 i = 0;
    while (i < m_subjects.size())
    {
        if (!resolves(m_subjects[i].m_ref))
        {
            m_subjects.removeAtUnordered(i);
            m_subjectsChanged = true;
        }
        else
        {
            ++i;
        }
    }
}

i32 CameraControllerManager::getSubjectIndex(ObjectRef ref) const
{
    for (u32 i = 0; i < m_subjects.size(); ++i)
    {
        if (m_subjects[i].m_ref.getValue() == ref.getValue())
            return static_cast<i32>(i);
    }
    return -1;
}

void CameraControllerManager::registerSubject(ObjectRef ref, f32 blendInTime, bool isPlayer, bool teleportIfFirst,
                                              bool isLead, bool resetInGameCameraIfFirst)
{
    removeInvalidSubjects();
    if (getSubjectIndex(ref) >= 0)
        return;
    CameraControllerSubject subject;
    subject.m_ref = ref;
    subject.m_blendInTime = blendInTime;
    subject.m_isPlayer = isPlayer;
    subject.m_isLead = isLead;
    m_subjects.push_back(subject);
    if (m_subjects.size() == 1)
    {
        if (resetInGameCameraIfFirst)
            m_resetInGameCameraRequested = true;
        if (teleportIfFirst)
        {
            if (const Pickable* object = resolvePickable(ref))
                teleport(object->getPos());
        }
    }
    m_subjectsChanged = true;
}

void CameraControllerManager::unregisterSubject(ObjectRef ref)
{
    const i32 index = getSubjectIndex(ref);
    if (index >= 0)
    {
        m_subjects.removeAtUnordered(static_cast<u32>(index));
        m_subjectsChanged = true;
    }
    removeInvalidSubjects();
}

void CameraControllerManager::swapSubjects(ObjectRef oldRef, ObjectRef newRef)
{
    const i32 index = getSubjectIndex(oldRef);
    if (index >= 0)
    {
        CameraControllerSubject& subject = m_subjects[static_cast<u32>(index)];
        subject.m_ref = newRef;
        subject.m_previousRef = oldRef;
        m_subjectsChanged = true;
        return;
    }
    registerSubject(newRef, 0.0f, true, true, false, true);
}

void CameraControllerManager::unregisterAllSubjects()
{
    m_subjects.clear();
    m_subjectsChanged = true;
}

void CameraControllerManager::unregisterNPCFromCamera()
{
    u32 i = 0;
    while (i < m_subjects.size())
    {
        if (m_subjects[i].m_isPlayer)
        {
            ++i;
            continue;
        }
        const u32 before = m_subjects.size();
        unregisterSubject(m_subjects[i].m_ref);
        if (m_subjects.size() == before)
            ++i;
    }
}

void CameraControllerManager::updateRegisteredSubjectStatus(ObjectRef ref, bool isLead)
{
    const i32 index = getSubjectIndex(ref);
    if (index < 0)
        return;
    m_subjects[static_cast<u32>(index)].m_isLead = isLead;
    m_subjectsChanged = true;
}

u32 CameraControllerManager::getSubjectPlayerListCount() const
{
    u32 count = 0;
    for (u32 i = 0; i < m_subjects.size(); ++i)
        count += m_subjects[i].m_isPlayer ? 1 : 0;
    return count;
}

void CameraControllerManager::getSubjectByIndex(u32 index, CameraControllerSubject& out) const
{
    if (index < m_subjects.size())
        out = m_subjects[index];
    else
        out.m_ref = ObjectRef();
}

u32 CameraControllerManager::getSubjectPerform(ObjectRef ref) const
{
    const i32 index = getSubjectIndex(ref);
    if (index < 0)
        return 0;
    const CameraControllerSubject& subject = m_subjects[static_cast<u32>(index)];
    return (subject.m_perform[0] ? 1u : 0u) | (subject.m_perform[1] ? 0x100u : 0u) |
           (subject.m_perform[2] ? 0x10000u : 0u);
}

void CameraControllerManager::setSubjectPerform(ObjectRef ref, u32 flagIndex, bool on)
{
    const i32 index = getSubjectIndex(ref);
    if (index >= 0 && flagIndex < 3)
        m_subjects[static_cast<u32>(index)].m_perform[flagIndex] = on;
}

bool CameraControllerManager::hasLeadCameraSubject() const
{
    for (u32 i = 0; i < m_subjects.size(); ++i)
    {
        if (m_subjects[i].m_isLead)
            return true;
    }
    return false;
}

void CameraControllerManager::updateCameraControllerSubjectActiveList()
{
    if (!m_subjectsChanged)
        return;
    m_subjectsChanged = false;
    m_activeSubjectsRebuilt = true;
    m_activeSubjects.clear();
    for (u32 i = 0; i < m_subjects.size(); ++i)
    {
        const CameraControllerSubject& subject = m_subjects[i];
        if (!subject.m_ref.isValid())
            continue;
        BaseObject* object = subject.m_ref.getObject();
        if (object == nullptr)
            continue;
        if (!subject.m_isPlayer)
        {
            const Pickable* pickable = resolvePickable(subject.m_ref);
            const World* world = pickable != nullptr ? pickable->getWorld() : nullptr;
            if (world == nullptr || !world->isActive())
                continue;
        }
        m_activeSubjects.push_back(subject);
    }
}

void CameraControllerManager::resetControllerSubject()
{
    for (u32 i = 0; i < m_subjects.size(); ++i)
    {
        CameraControllerSubject& subject = m_subjects[i];
        subject.m_perform[0] = subject.m_perform[1] = subject.m_perform[2] = false;
        subject.m_previousRef = ObjectRef();
    }
}

void CameraControllerManager::onRegisterCameraSubjectEvent(Event* event)
{
    const EventRegisterCameraSubject* registration = static_cast<const EventRegisterCameraSubject*>(event);
    const f32 blendInTime = registration->getSubjectFactor();
    const i32 activatorAction = registration->getActivatorAction();
    if (activatorAction != EventRegisterCameraSubject::Action_None)
    {
        if (Actor* actor = ActorRef(registration->getActivator()).getActor())
        {
            if (activatorAction == EventRegisterCameraSubject::Action_Register)
                registerSubject(actor->getRef(), blendInTime, false, false, true, true);
            else
                unregisterSubject(actor->getRef());
        }
    }
    const i32 childrenAction = registration->getChildrenAction();
    if (childrenAction == EventRegisterCameraSubject::Action_None)
        return;
    const auto forEachLinkedActor = ZOR_HOOK(cameraGameplayHooks(), forEachLinkedActor);
    if (forEachLinkedActor == nullptr)
        return;
    const Actor* sender = ActorRef(registration->getSender()).getActor();
    if (sender == nullptr)
        return;
    struct Context
    {
        CameraControllerManager* manager;
        bool registering;
        f32 blendInTime;
    } context{this, childrenAction == EventRegisterCameraSubject::Action_Register, blendInTime};
    forEachLinkedActor(
        *sender,
        [](Actor* child, void* data)
        {
            Context* c = static_cast<Context*>(data);
            if (c->registering)
                c->manager->registerSubject(child->getRef(), c->blendInTime, false, false, true, true);
            else
                c->manager->unregisterSubject(child->getRef());
        },
        &context);
}

// ---- camera sequence

void CameraControllerManager::startCameraSequence(const Vec3d& position, f32 blendCoeff, f32 depth,
                                                  bool setSubjectsAside, f32 focale)
{
    if (isCameraSequenceRunning())
        return;
    m_rampUpCoeff = blendCoeff;
    m_sequenceData.m_position = position;
    if (depth != NoData)
    {
        m_sequenceData.m_depth = depth;
        m_sequenceData.m_deltaFogZ = depth;
    }
    else
    {
        m_sequenceData.m_depth = m_cameraData.m_depth;
        m_sequenceData.m_deltaFogZ = m_cameraData.m_deltaFogZ;
    }
    m_sequenceData.m_focale = focale;
    m_sequenceWeightDest = 1.0f;
    m_sequenceWeight = m_sequenceWeightSmooth = 0.0f;
    for (u32 i = 0; i < m_controllers.size(); ++i)
        m_controllers[i].m_weightDest = 0.0f;
    if (setSubjectsAside)
    {
        m_savedSubjects = m_subjects;
        m_subjects.clear();
        m_subjectsChanged = true;
    }
}

void CameraControllerManager::setCameraSequencePosition(const Vec3d& position, f32 depth)
{
    m_sequenceData.m_position = position;
    if (depth != NoData)
    {
        m_sequenceData.m_depth = depth;
        m_sequenceData.m_deltaFogZ = depth;
    }
}

void CameraControllerManager::stopCameraSequence(f32 blendCoeff)
{
    if (!isCameraSequenceRunning())
        return;
    m_rampUpCoeff = blendCoeff;
    m_sequenceWeightDest = 0.0f;
    if (!m_savedSubjects.empty())
    {
        m_subjects = m_savedSubjects;
        m_savedSubjects.clear();
        m_subjectsChanged = true;
        CameraSequenceTeleport();
    }
    restorePreviousMainCameraController(nullptr, blendCoeff);
}

void CameraControllerManager::CameraSequenceTeleport()
{
    const Vec3d point = m_sequenceData.m_position - Vec3d(0.0f, 0.0f, 1.0f) * m_cameraData.m_depth;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        if (m_controllers[i].m_controller != nullptr)
            m_controllers[i].m_controller->teleport(point);
    }
    m_resetInGameCameraRequested = true;
    m_teleportedThisFrame = true;
}

// ---- bound objects

void CameraControllerManager::bindObject(Pickable* object, bool moveInitialPos, bool keepZ)
{
    if (object == nullptr || getBindObject(object) != nullptr)
        return;
    BindedObject bound;
    bound.m_ref = object->getRef();
    bound.m_moveInitialPos = moveInitialPos;
    bound.m_offset = object->getPos() - m_cameraData.m_position;
    bound.m_initialPosOffset = object->getWorldInitialPos() - m_cameraData.m_position;
    bound.m_lastPos = object->getPos();
    bound.m_keepZ = keepZ;
    m_boundObjects.push_back(bound);
}

void CameraControllerManager::unbindObject(Pickable* object)
{
    if (object == nullptr)
        return;
    for (u32 i = 0; i < m_boundObjects.size(); ++i)
    {
        if (m_boundObjects[i].m_ref.getValue() == object->getRef().getValue())
        {
            m_boundObjects.removeAtUnordered(i);
            return;
        }
    }
}

CameraControllerManager::BindedObject* CameraControllerManager::getBindObject(const Pickable* object)
{
    if (object == nullptr)
        return nullptr;
    for (u32 i = 0; i < m_boundObjects.size(); ++i)
    {
        if (m_boundObjects[i].m_ref.getValue() == object->getRef().getValue())
            return &m_boundObjects[i];
    }
    return nullptr;
}

void CameraControllerManager::updateBindedObjects()
{
    const Vec3d cameraPos = m_cameraData.m_position;
    if (m_lastBoundCameraPos == Vec3d::Zero())
        m_lastBoundCameraPos = cameraPos;
    m_boundCameraDelta = cameraPos - m_lastBoundCameraPos;
    u32 i = 0;
    while (i < m_boundObjects.size())
    {
        BindedObject& bound = m_boundObjects[i];
        BaseObject* object = bound.m_ref.isValid() ? bound.m_ref.getObject() : nullptr;
        if (object == nullptr)
        {
            m_boundObjects.removeAtUnordered(i);
            continue;
        }
        ++i;
        if (!object->IsClassCRC(Pickable::GetClassCRCStatic()))
            continue;
        Pickable* pickable = static_cast<Pickable*>(object);
        if (!m_teleportedThisFrame)
            bound.m_offset += pickable->getPos() - bound.m_lastPos;
        Vec3d position = cameraPos + bound.m_offset;
        if (bound.m_moveInitialPos)
        {
            Vec3d initial = cameraPos + bound.m_initialPosOffset;
            if (bound.m_keepZ)
                initial.z = pickable->getWorldInitialZ();
            pickable->setWorldInitialPos(initial, true, nullptr, false);
        }
        if (bound.m_keepZ)
            position.z = pickable->getPos().z;
        pickable->setPos(position);
        bound.m_lastPos = position;
        if (object->IsClassCRC(Actor::GetClassCRCStatic()))
            static_cast<Actor*>(object)->updateWorldCoordinatesForBoundChildren(false);
    }
    m_lastBoundCameraPos = cameraPos;
}
} // namespace ZOR
