#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"
#include "engine/hooks/CameraGameplayHooks.h"

#include <cfloat>
#include <cmath>

// The in-game camera's per-subject controllers: keeping them in step with the
// manager's subjects, reading each subject, fading their weights and choosing
// the main one.

namespace ZOR
{
namespace
{
AABB centredOn(const AABB& box, const Vec2d& centre)
{
    const Vec2d half = box.getSize() * 0.5f;
    return AABB(centre - half, centre + half);
}
} // namespace

void InGameCameraComponent::SubjectStance::initSubjectStance()
{
    set(FacingReversedBefore, has(FacingReversed));
    set(FacingReversedOnceBefore, has(FacingReversedOnce));
    set(HoldRequestBefore, has(HoldRequest));
    set(LockedPositionActiveBefore, has(LockedPositionActive));
    m_flags = u16(m_flags & ~u16(VerticalFree | VerticalFreeEnded | VerticalFreeStarted | UseLookDirection |
                                 FacingReversed | FacingReversedOnce | HoldRequest | LockedPositionActive));
    m_previousLockedPosition = m_lockedPosition;
    m_facing = Vec2d(0.0f, 0.0f);
    m_lookDirection = Vec2d(0.0f, 0.0f);
    m_verticalPush = Vec2d(0.0f, 0.0f);
}

InGameCameraComponent::Controller::Controller(InGameCameraComponent* owner) : m_owner(owner) {}

// ---- keeping the controllers in step

void InGameCameraComponent::addControllers(bool teleportFirst)
{
    if (m_manager == nullptr)
        return;
    const CameraControllerManager::SubjectList& subjects = m_manager->getActiveSubjects();
    const bool cut = isCutRequested();
    for (u32 s = 0; s < subjects.size(); ++s)
    {
        if (m_controllers.size() >= MaxControllers)
            break;
        const CameraControllerSubject subject = subjects[s];
        bool known = false;
        for (u32 i = 0; i < m_controllers.size() && !known; ++i)
            known = m_controllers[i].m_stance.m_subject.getValue() == subject.m_ref.getValue();
        const Actor* actor = ActorRef(subject.m_ref).getActor();
        if (known || actor == nullptr)
            continue;
        Controller controller(this);
        controller.m_stance.m_subject = subject.m_ref;
        controller.m_stance.set(SubjectStance::IsPlayer, subject.m_isPlayer);
        controller.m_stance.set(SubjectStance::IsLead, subject.m_isLead);
        controller.m_startDepth = m_referenceDepth;
        if (cut)
        {
            controller.m_weightInSpeed = FLT_MAX;
            controller.m_weight = 1.0f;
        }
        else
        {
            controller.m_weightInSpeed = subject.m_blendInTime > 0.0f ? 1.0f / subject.m_blendInTime : m_weightInSpeed;
        }
        controller.teleport(actor->getPos());
        m_controllers.push_back(controller);
        if (teleportFirst && cut && m_controllers.size() == 1)
        {
            const f32 depth = m_depth;
            const f32 referenceDepth = m_referenceDepth;
            teleport(actor->getPos());
            if (m_manager->isTeleportedThisFrame())
            {
                m_depth = depth;
                m_referenceDepth = referenceDepth;
            }
        }
    }
}

void InGameCameraComponent::removeControllers()
{
    if (m_manager == nullptr)
        return;
    const CameraControllerManager::SubjectList& subjects = m_manager->getActiveSubjects();
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        Controller& controller = m_controllers[i];
        if (!controller.isRegistered())
            continue;
        const u32 id = controller.m_stance.m_subject.getValue();
        bool found = false;
        for (u32 s = 0; s < subjects.size() && !found; ++s)
        {
            if (subjects[s].m_ref.getValue() == id)
            {
                controller.m_stance.set(SubjectStance::IsLead, subjects[s].m_isLead);
                found = true;
            }
            else if (subjects[s].m_previousRef.getValue() == id)
            {
                controller.m_stance.m_subject = subjects[s].m_ref;
                found = true;
            }
        }
        if (found)
            continue;
        const ObjectRef subject = controller.m_stance.m_subject;
        if (isPlayingPageSequence(subject) ||
            (controller.m_stance.has(SubjectStance::IsPlayer) && isPlayingShooter(subject)))
            controller.m_keepAlive = true;
        controller.m_stance.m_subject = ObjectRef();
        controller.m_registered = 0.0f;
    }
}

void InGameCameraComponent::setControllersSubject()
{
    m_mainController = nullptr;
    m_previousActiveSubjectCount = m_activeSubjectCount;
    m_activeSubjectCount = 0;
    m_subjectsBox = AABB(Vec2d(FLT_MAX, FLT_MAX), Vec2d(-FLT_MAX, -FLT_MAX));
    m_subjectsDepth = FLT_MAX;
    m_leadSubjectFound = false;
    const bool cut = isCutRequested();
    f32 largestDepth = -FLT_MAX;
    bool anyPlayer = false;
    u32 i = 0;
    while (i < m_controllers.size())
    {
        Controller& controller = m_controllers[i];
        if (controller.isRegistered())
        {
            const Actor* actor = ActorRef(controller.m_stance.m_subject).getActor();
            if (actor == nullptr)
            {
                if (m_controllers.size() >= MaxControllers)
                {
                    m_controllers.erase(m_controllers.begin() + i);
                    continue;
                }
                controller.m_stance.m_subject = ObjectRef();
                controller.m_registered = 0.0f;
                ++i;
                continue;
            }
            ++m_activeSubjectCount;
            controller.setSubject(actor);
            controller.m_wasMain = controller.m_isMain;
            controller.m_isMain = false;
            largestDepth = std::max(largestDepth, controller.m_depth);
            anyPlayer = anyPlayer || controller.m_stance.has(SubjectStance::IsPlayer);
            if (!m_leadSubjectFound)
            {
                if (controller.m_stance.has(SubjectStance::IsLead))
                {
                    if (m_cameraModifier != nullptr)
                    {
                        m_subjectsBox = controller.m_subjectBox;
                        m_subjectsDepth = controller.m_depth;
                    }
                    else
                    {
                        updateSubjectGlobalDatas(controller);
                    }
                    m_mainController = &controller;
                    m_leadSubjectFound = true;
                }
                else
                {
                    updateSubjectGlobalDatas(controller);
                }
            }
            ++i;
            continue;
        }
        if (controller.m_weightProgress < 0.0f || cut)
        {
            m_controllers.erase(m_controllers.begin() + i);
            continue;
        }
        if (controller.m_keepAlive)
            updateSubjectGlobalDatas(controller);
        ++i;
    }
    if (m_activeSubjectCount > 0 && !m_currentParams.m_fixedReferenceDepth && anyPlayer)
        m_referenceDepth = largestDepth;
}

void InGameCameraComponent::updateSubjectGlobalDatas(const Controller& controller)
{
    if (m_subjectsBox.isValid())
        m_subjectsBox.grow(controller.m_subjectBox);
    else
        m_subjectsBox = controller.m_subjectBox;
    m_subjectsDepth = std::min(m_subjectsDepth, controller.m_depth);
}

void InGameCameraComponent::setControllersWeight(f32 dt)
{
    const bool cut = isCutRequested();
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        Controller& c = m_controllers[i];
        if (c.isRegistered())
        {
            if (cut)
            {
                c.m_weightProgress = c.m_weight = 1.0f;
            }
            else if (c.m_weightProgress < 1.0f)
            {
                c.m_weightProgress = std::min(1.0f, c.m_weightProgress + c.m_weightInSpeed * dt);
                c.m_weight = m_weightCurve.getValue(c.m_weightProgress);
            }
            continue;
        }
        c.m_weight = 0.0f;
        if (c.m_weightProgress >= 0.0f && !c.m_keepAlive)
        {
            c.m_weightProgress -= m_weightOutSpeed * dt;
            c.m_weight = m_weightCurve.getValue(c.m_weightProgress);
        }
    }
}

void InGameCameraComponent::setControllersPosition()
{
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        if (m_controllers[i].isRegistered())
            m_controllers[i].update();
    }
}

bool InGameCameraComponent::setMainController(f32 dt)
{
    m_visibilityOffsetAllowed = true;
    if (m_mainController != nullptr)
    {
        m_mainController->m_isMain = true;
        return true;
    }
    const CamModifier_Template* zoneTemplate =
        m_cameraModifier != nullptr ? m_cameraModifier->getModifierTemplate() : nullptr;
    if (zoneTemplate != nullptr && zoneTemplate->m_followMainActivePlayer)
    {
        setMainActiveController(dt);
        if (m_mainController == nullptr)
            return false;
        m_mainController->m_isMain = true;
        return true;
    }
    AABB candidate(Vec2d(-FLT_MAX, -FLT_MAX), Vec2d(FLT_MAX, FLT_MAX));
    if (m_cameraModifier != nullptr)
        candidate = m_cameraModifier->getModifierAABBMax();
    bool skipOverlap = false;
    if (m_constraintModifier != nullptr)
    {
        for (u32 side = 0; side < CameraModifierComponent::SideCount; ++side)
            skipOverlap = skipOverlap || m_constraintModifier->getExtensionOffset(side) != 0.0f;
    }
    const Vec2d direction = m_currentParams.m_direction;
    Controller* best = nullptr;
    f32 bestScore = -FLT_MAX;
    if (!skipOverlap)
    {
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            Controller& c = m_controllers[i];
            if (!c.isRegistered() || (!c.m_subjectBox.checkOverlap(candidate) && !c.m_wasMain))
                continue;
            const f32 score = c.m_subjectBox.getCenter().dot(direction);
            if (score > bestScore)
            {
                best = &c;
                bestScore = score;
            }
        }
    }
    if (best == nullptr)
    {
        if (m_controllers.empty())
            return false;
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            Controller& c = m_controllers[i];
            if (!c.isRegistered())
                continue;
            const f32 score = c.m_subjectBox.getCenter().dot(direction);
            if (score > bestScore)
            {
                best = &c;
                bestScore = score;
            }
        }
        if (best == nullptr)
            return false;
    }
    m_mainController = best;
    best->m_isMain = true;
    return true;
}

void InGameCameraComponent::setMainActiveController(f32 dt)
{
    m_mainController = nullptr;
    if (m_controllers.empty())
    {
        m_visibilityOffsetAllowed = false;
        return;
    }
    const Actor* player = getMainActivePlayer();
    Controller* previousMain = nullptr;
    Controller* leftmost = nullptr;
    Controller* rightmost = nullptr;
    u32 positive = 0;
    u32 other = 0;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        Controller& c = m_controllers[i];
        if (c.m_wasMain)
            previousMain = &c;
        const Actor* actor = ActorRef(c.m_stance.m_subject).getActor();
        if (player != nullptr && actor == player)
        {
            if (c.m_stance.m_lookDirection.x != 0.0f)
            {
                m_mainPlayerTimer = 0.0f;
                m_mainController = &c;
                return;
            }
            m_mainPlayerTimer += dt;
            if (m_mainPlayerTimer < 1.0f)
            {
                m_mainController = &c;
                return;
            }
        }
        else if (c.m_stance.m_lookDirection.x != 0.0f)
        {
            if (c.m_stance.m_lookDirection.x > 0.0f)
                ++positive;
            else
                ++other;
            if (rightmost == nullptr || c.m_subjectCenter.x > rightmost->m_subjectCenter.x)
                rightmost = &c;
            if (leftmost == nullptr || c.m_subjectCenter.x < leftmost->m_subjectCenter.x)
                leftmost = &c;
        }
    }
    if (positive == other)
    {
        m_visibilityOffsetAllowed = false;
        m_mainController = previousMain != nullptr ? previousMain : &m_controllers[0];
    }
    else
    {
        m_mainController = other > positive ? leftmost : rightmost;
    }
}

Actor* InGameCameraComponent::getMainSubject() const
{
    if (m_mainController == nullptr)
        return nullptr;
    return ActorRef(m_mainController->m_stance.m_subject).getActor();
}

void InGameCameraComponent::projectAABB(AABB& box, f32 depth, f32 planeDepth) const
{
    const Vec3d& eye = m_cameraReal;
    if (!(planeDepth > depth) || !(eye.z > planeDepth) || depth == eye.z)
        return;
    const f32 t = (planeDepth - eye.z) / (depth - eye.z);
    const Vec2d eye2(eye.x, eye.y);
    const Vec2d a = eye2 + (box.getMin() - eye2) * t;
    const Vec2d b = eye2 + (box.getMax() - eye2) * t;
    box = AABB(a, b);
}

// ---- one controller

void InGameCameraComponent::Controller::setSubject(const Actor* actor)
{
    CameraControllerManager* manager = m_owner->m_manager;
    const u32 perform = manager != nullptr ? manager->getSubjectPerform(m_stance.m_subject) : 0u;
    const bool wasFree = m_stance.has(SubjectStance::VerticalFree);
    m_stance.initSubjectStance();
    m_owner->setSubjectStance(&m_stance, m_owner->m_screenTargetBox);
    const f32 before = m_depth;
    setSubjectAABB(actor);
    setSubjectLockedPosition();
    m_owner->projectAABB(m_subjectBox, m_depth, m_owner->m_referenceDepth);
    setSubjectSpeed(m_subjectBox.getCenter());
    if ((std::fabs(m_depth - before) > 0.05f && !m_justTeleported) || (perform & 0x100u) != 0)
        m_stance.set(SubjectStance::VerticalFree, true);
    const bool isFree = m_stance.has(SubjectStance::VerticalFree);
    if (!wasFree && isFree)
        m_stance.set(SubjectStance::VerticalFreeStarted, true);
    if (wasFree && !isFree)
        m_stance.set(SubjectStance::VerticalFreeEnded, true);
    m_justTeleported = false;
}

void InGameCameraComponent::Controller::setSubjectAABB(const Actor* actor)
{
    const auto getSubjectAABB = ZOR_HOOK(cameraGameplayHooks(), getSubjectAABB);
    AABB box;
    if (getSubjectAABB == nullptr || !getSubjectAABB(*actor, box))
    {
        const Vec2d position = actor->get2DPos();
        box = AABB(position - Vec2d(0.5f, 0.5f), position + Vec2d(0.5f, 0.5f));
    }
    m_subjectBox = box;
    m_subjectCenter = box.getCenter();
    m_depth = m_startDepth + (actor->getDepth() - m_startDepth) * m_weight;
}

void InGameCameraComponent::Controller::setSubjectLockedPosition()
{
    const CamModifier_Template& t = m_owner->getTemplateParams();
    if (m_stance.has(SubjectStance::LockedPositionActive))
    {
        if (!m_stance.has(SubjectStance::LockedPositionActiveBefore))
        {
            m_stance.m_previousLockedPosition = m_stance.m_lockedPosition;
            if (m_owner->isCutRequested())
                m_lockedPositionBlend = 1.0f;
        }
        m_lockedPositionBlend += t.m_lockedPositionBlendIn;
    }
    else
    {
        m_lockedPositionBlend -= t.m_lockedPositionBlendOut;
    }
    m_lockedPositionBlend =
        m_lockedPositionBlend < 0.0f ? 0.0f : (m_lockedPositionBlend > 1.0f ? 1.0f : m_lockedPositionBlend);
    if (m_lockedPositionBlend > 0.0f)
    {
        const Vec2d centre = m_subjectBox.getCenter();
        const f32 w = m_owner->m_weightCurve.getValue(m_lockedPositionBlend);
        m_subjectBox = centredOn(m_subjectBox, centre + (m_stance.m_lockedPosition - centre) * w);
    }
}

void InGameCameraComponent::Controller::setSubjectSpeed(const Vec2d& centre)
{
    if (m_stance.has(SubjectStance::VerticalFreeStarted) || m_lockedPositionBlend > 0.0f)
        m_subjectSpeed = Vec2d(0.0f, 0.0f);
    else
        m_subjectSpeed = (centre - m_previousCenter) * 60.0f;
    m_previousCenter = centre;
}

void InGameCameraComponent::Controller::teleport(Vec3d p)
{
    p.z += m_owner->getTemplateParams().m_lookAtOffset.z;
    m_stance.set(SubjectStance::FacingReversed, false);
    m_stance.set(SubjectStance::LockedPositionActive, false);
    m_stance.initSubjectStance();
    resetCameraTargetDecentering();
    m_justTeleported = true;
    const Vec2d centre(p.x, p.y);
    m_previousCenter = centre;
    m_lockedPositionBlend = 0.0f;
    m_subjectBox = centredOn(m_subjectBox, centre);
    m_zone = centredOn(m_zone, centre);
    m_screenReal = centredOn(m_screenReal, centre);
    m_screenTarget = centredOn(m_screenTarget, centre);
    m_zoneOffset = m_zoneSpeedScaled = m_zoneSpeed = Vec2d(0.0f, 0.0f);
    m_baseMove = m_baseBlend = m_baseSpeedAbs = m_baseSpeed = Vec2d(0.0f, 0.0f);
    m_baseYFactor = 0.0f;
    m_zoneCenter = centre;
    m_holdY = false;
    m_rayDownHit = false;
    m_cameraBase = p;
    m_target = p;
    m_baseYDest = p.y;
}

void InGameCameraComponent::Controller::setIgnoreZ(bool ignore)
{
    m_ignoreZ = ignore;
    m_ignoreZDepth = ignore ? m_owner->m_referenceDepth : FLT_MAX;
}
} // namespace ZOR
