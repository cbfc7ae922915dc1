#include "gameplay/Components/Misc/Rope/Rope.h"

#include "core/container/FixedArray.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform3d.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysConstraint.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Environment/SwingSoftPlatform.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 RopeTiny = 0.00001f;
constexpr f32 RopePi = 3.14159265f;
// The angle the straightening narrows every constraint to.
constexpr f32 RopeStraightenAngle = 0.04f;
constexpr u32 RopeMaxDetached = 32;

Vec2d ropeUnit(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > RopeTiny ? v / length : Vec2d(0.0f, 0.0f);
}

Vec2d ropeFlat(const Vec3d& v)
{
    return Vec2d(v.x, v.y);
}

PhysWorld* ropeWorld()
{
    return PhysWorld::getptr();
}
} // namespace

// ---------------------------------------------------------------- binds

void Rope::RopeBind::init(const ActorRef& actor, Type type, const StringID& boneName, bool isStatic, u32 bodyIndex)
{
    m_actor = actor;
    m_type = type;
    m_boneName = boneName;
    m_isStatic = isStatic;
    m_bodyIndex = bodyIndex;
    if (type == Type_AnimBone)
        if (Actor* a = AIUtils::getActor(actor))
            if (auto* anim = a->GetComponent<AnimLightComponent>())
                anim->setAnimFlag(AnimLightComponent::AnimFlag_BoneFollowed, true);
}

void Rope::RopeBind::clear()
{
    m_actor = ActorRef();
    m_boneName = StringID();
    m_type = Type_ActorPos;
    m_isStatic = false;
    m_bodyIndex = NoIndex;
}

bool Rope::RopeBind::getPos(Vec3d& out) const
{
    const Actor* actor = AIUtils::getActor(m_actor);
    if (actor == nullptr)
        return false;
    switch (m_type)
    {
    case Type_ActorPos:
        out = actor->getPos();
        return true;
    case Type_AnimBone:
    {
        const auto* anim = actor->GetComponent<AnimLightComponent>();
        if (anim == nullptr)
            return false;
        const i32 index = anim->getBoneIndex(m_boneName);
        if (index < 0)
            return false;
        return anim->getBonePos(static_cast<u32>(index), out);
    }
    case Type_ProceduralBone:
    {
        const ProceduralBone* bone = ProceduralBone::getBone(actor, m_boneName);
        if (bone == nullptr)
            return false;
        out = bone->getPos();
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- sections

u32 Rope::RopeSection::getBodyCount() const
{
    return m_platform != nullptr ? m_platform->getBodyCount() : 0;
}

f32 Rope::RopeSection::getLength() const
{
    const u32 count = getBodyCount();
    if (count < 2)
        return 0.0f;
    f32 length = 0.0f;
    for (u32 i = 0; i + 1 < count; ++i)
    {
        const PhysBody* a = m_platform->getBody(i);
        const PhysBody* b = m_platform->getBody(i + 1);
        if (a != nullptr && b != nullptr)
            length += (b->m_pos - a->m_pos).norm();
    }
    return length;
}

bool Rope::RopeSection::isAttached() const
{
    Vec3d unused;
    return m_startBind.getPos(unused) || m_endBind.getPos(unused);
}

PhysBody* Rope::RopeSection::getEndBody() const
{
    const u32 count = getBodyCount();
    if (count == 0)
        return nullptr;
    return m_platform->getBody(m_reversed ? 0 : count - 1);
}

// ---------------------------------------------------------------- life

Rope::~Rope()
{
    clear();
}

Vec3d Rope::ownerPos() const
{
    return m_owner != nullptr ? m_owner->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
}

void Rope::init(const RopeInitData& data)
{
    m_owner = data.m_owner;
    if (hasFlag(Flag_EndFixed))
        setFlag(Flag_SendEndTension, true);
    setFlag(Flag_RigidDisabled, (data.m_initFlags & InitFlag_RigidDisabled) != 0);
    setFlag(Flag_RigidPull, (data.m_initFlags & InitFlag_RigidPull) != 0);
    setFlag(Flag_ReverseCurve, (data.m_initFlags & InitFlag_ReverseCurve) != 0);
    m_tensionForceFactor = data.m_tensionForceFactor;
    m_curveSampling = data.m_curveSampling;
    m_uvLength = data.m_uvLength;
    m_fadeDuration = data.m_fadeDuration;
    m_stretchThreshold = data.m_stretchThreshold;
    m_cutMargin = data.m_cutMargin;
    m_gameMaterial = data.m_gameMaterial;
    m_freeGameMaterial = data.m_freeGameMaterial;
    m_startPieceGameMaterial = data.m_startPieceGameMaterial;
    m_endPieceGameMaterial = data.m_endPieceGameMaterial;

    clear();
    if (!m_sections.resize(1))
    {
        ZOR_LOG_ERROR("Rope: no memory for the first section");
        return;
    }
    m_savedWeightMultiplier = data.m_weightMultiplier;
    m_savedImpulseMultiplier = data.m_impulseMultiplier;

    RopeSection& section = m_sections[0];
    if ((data.m_initFlags & InitFlag_SwingPlatform) != 0)
    {
        auto* swing = new SwingSoftPlatform();
        swing->m_maxSwingAngle = data.m_maxSwingAngle;
        swing->m_stiffPull = data.m_stiffPull;
        swing->m_swingForce = data.m_swingForce;
        swing->m_stiffDamping = data.m_stiffDamping;
        swing->m_freeDamping = data.m_freeDamping;
        swing->m_landingDragFactor = data.m_landingDragFactor;
        swing->m_dragDuration = data.m_dragDuration;
        swing->setFlag(SwingSoftPlatform::Flag_StiffOnSmallSizeGrab, data.m_stiffOnSmallSizeGrab);
        swing->setFlag(SwingSoftPlatform::Flag_StiffOnNormalSizeGrab, data.m_stiffOnNormalSizeGrab);
        swing->setFlag(SwingSoftPlatform::Flag_StackHangers, data.m_stackHangers);
        swing->setFlag(SwingSoftPlatform::Flag_SwingDisabled, hasFlag(Flag_StartSwingDisabled));
        section.m_platform = swing;
        setFlag(Flag_SwingPlatform, true);
    }
    else
    {
        section.m_platform = new SoftPlatform();
    }
    Actor* ownerActor = m_owner;
    section.m_platform->setOwner(ownerActor);

    section.m_fadeTimer = m_fadeDuration;
    section.m_alpha = 1.0f;
    section.m_holdsEnd = section.m_holdsStart = true;
    section.m_reversed = false;
    section.clear();
    section.m_edges.clear();
    section.m_startBind = data.m_startBind;
    section.m_startBind.m_bodyIndex = 0;

    Vec3d start = ownerPos();
    if (!section.m_startBind.getPos(start))
        start = ownerPos();
    section.m_endBind = data.m_endBind;
    Vec3d end;
    if (!section.m_endBind.getPos(end))
        end = Vec3d(start.x + data.m_direction.x * data.m_defaultLength,
                    start.y + data.m_direction.y * data.m_defaultLength, start.z);

    const Vec3d span = end - start;
    m_length = span.norm() * data.m_lengthMultiplier;
    section.m_restLength = m_length;

    // The segment count comes from data: a spacing that is not above 0 (or
    // not a number) and counts beyond the cap are refused, not divided by.
    u32 segments = 1;
    if (!(data.m_segmentLength > 0.0f) || !std::isfinite(m_length))
    {
        ZOR_LOG_ERROR("Rope: segment length %f or length %f unusable, one segment built", data.m_segmentLength,
                      m_length);
    }
    else
    {
        const f32 wanted = m_length / data.m_segmentLength + 0.5f;
        segments = Math::checkedFloatToInt<u32>(
            boundDataSteps(wanted, MaxSegments,
                           data.m_owner != nullptr ? data.m_owner->getUserFriendly().cStr() : "Rope", "segments"));
    }
    if (segments == 0)
        segments = 1;

    const f32 spanLength = span.norm();
    const Vec3d step =
        spanLength > 0.0f ? span * (m_length / static_cast<f32>(segments) / spanLength) : Vec3d(0.0f, 0.0f, 0.0f);

    SoftPlatform::SoftPlatformInitData platformData;
    platformData.m_bodies.resize(segments + 1);
    platformData.m_constraints.resize(segments);
    section.m_points.resize(segments + 1);
    for (u32 i = 0; i <= segments; ++i)
    {
        const Vec3d p = start + step * static_cast<f32>(i);
        BezierCurve::Point& point = section.m_points[i];
        point.m_pos = p;
        point.m_inCtrl = p - step;
        point.m_outCtrl = p + step;
        SoftPlatform::BodyInitData& body = platformData.m_bodies[i];
        body.m_pos = Vec2d(p.x, p.y);
        body.m_isStatic = false;
        body.m_gravityMultiplier = data.m_gravityMultiplier;
        body.m_windMultiplier = data.m_windMultiplier;
    }
    section.buildEdges(m_curveSampling);
    platformData.m_bodies[0].m_isStatic = section.m_startBind.m_isStatic;
    platformData.m_bodies[segments].m_isStatic = section.m_endBind.m_isStatic;
    section.m_endBind.m_bodyIndex = segments;

    m_minAngle = data.m_minAngle;
    m_maxAngle = data.m_maxAngle;
    m_limitAngle = (data.m_initFlags & InitFlag_LimitAngle) != 0;
    m_stiffness = data.m_stiffness;
    m_damping = data.m_damping;
    m_gravityMultiplier = data.m_gravityMultiplier;

    for (u32 i = 0; i < segments; ++i)
    {
        SoftPlatform::ConstraintInitData& c = platformData.m_constraints[i];
        c.m_bodyA = i;
        c.m_bodyB = i + 1;
        c.m_minAngle = data.m_minAngle;
        c.m_maxAngle = data.m_maxAngle;
        c.m_minLengthOffset = data.m_minLengthOffset;
        c.m_maxLengthOffset = data.m_maxLengthOffset;
        c.m_stiffness = data.m_stiffness;
        c.m_damping = data.m_damping;
        c.m_limitAngle = m_limitAngle;
        c.m_elastic = (data.m_initFlags & InitFlag_Elastic) != 0;
    }

    const bool swingOff = hasFlag(Flag_StartSwingDisabled);
    platformData.m_depth = m_owner != nullptr ? m_owner->getDepth() : 0.0f;
    platformData.m_movingPolylineForceMultiplier = data.m_movingPolylineForceMultiplier;
    platformData.m_weightMultiplier = swingOff ? 0.0f : data.m_weightMultiplier;
    platformData.m_landingMultiplier = data.m_landingMultiplier;
    platformData.m_hitMultiplier = data.m_hitMultiplier;
    platformData.m_impulseMultiplier = swingOff ? 0.0f : data.m_impulseMultiplier;
    platformData.m_gameMaterial = m_gameMaterial;
    platformData.m_usePhantom = (data.m_initFlags & InitFlag_UsePhantom) != 0;
    platformData.m_flipPolyline = false;
    platformData.m_constraintPrecision = static_cast<ConstraintSolverIterationPrecision>(
        data.m_constraintPrecision < ConstraintSolverIterationPrecision_Count ? data.m_constraintPrecision : 0u);

    section.m_platform->registerPhysics(true);
    section.m_platform->init(platformData);
    if (PhysBody* last = section.m_platform->getBody(segments))
        last->setPos3D(end);
    section.m_platform->registerPhysics(false);

    if (Actor* endActor = AIUtils::getActor(section.m_endBind.m_actor))
    {
        EventBindRope bind;
        if (m_owner != nullptr)
            bind.setSender(m_owner->getRef());
        bind.setRopeLength(m_length);
        bind.setBindPos(start);
        endActor->onEvent(&bind);
    }
}

void Rope::destroySection(RopeSection& section)
{
    if (section.m_platform == nullptr)
        return;
    section.m_platform->startDestroy();
    section.m_platform->setOwner(nullptr);
    delete section.m_platform;
    section.m_platform = nullptr;
}

void Rope::clear()
{
    for (RopeSection& section : m_sections)
    {
        if (section.m_platform != nullptr)
        {
            section.m_platform->setOwner(nullptr);
            delete section.m_platform;
            section.m_platform = nullptr;
        }
    }
    m_sections.clear();
}

void Rope::startDestroy()
{
    for (RopeSection& section : m_sections)
        if (section.m_platform != nullptr)
            section.m_platform->startDestroy();
}

void Rope::registerPhysics()
{
    for (RopeSection& section : m_sections)
        if (section.m_platform != nullptr && !section.m_platform->isPhysicsRegistered())
            section.m_platform->registerPhysics(true);
}

void Rope::unregisterPhysics()
{
    for (RopeSection& section : m_sections)
        if (section.m_platform != nullptr && section.m_platform->isPhysicsRegistered())
            section.m_platform->registerPhysics(false);
}

void Rope::onEvent(Event* event)
{
    for (u32 i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].m_platform != nullptr)
            m_sections[i].m_platform->onEvent(event);
}

// ---------------------------------------------------------------- time

void Rope::update(f32 dt)
{
    m_timeAccumulator += dt;
    m_stepCount = 0;
    while (m_timeAccumulator > FixedStep)
    {
        ++m_stepCount;
        m_timeAccumulator -= FixedStep;
        if (m_timeAccumulator < FoldedRemainder)
        {
            updateFixedDT(m_timeAccumulator + FixedStep);
            m_timeAccumulator = 0.0f;
            break;
        }
        updateFixedDT(FixedStep);
    }
}

void Rope::updateFixedDT(f32 dt)
{
    for (u32 k = 0; k < m_sections.size(); ++k)
    {
        RopeSection& section = m_sections[k];
        SoftPlatform* platform = section.m_platform;
        if (platform == nullptr)
            continue;
        const u32 count = platform->getBodyCount();
        if (count == 0 || count != section.getNumPoints())
            break;

        Vec3d startPos;
        if (AIUtils::getActor(section.m_startBind.m_actor) != nullptr && section.m_startBind.getPos(startPos))
            if (PhysBody* first = platform->getBody(0))
                first->setPos(ropeFlat(startPos));

        Vec3d endPos;
        Actor* endActor = AIUtils::getActor(section.m_endBind.m_actor);
        const bool endGave = endActor != nullptr && section.m_endBind.getPos(endPos);
        if (endGave)
        {
            if (PhysBody* last = platform->getBody(count - 1))
                last->setPos(ropeFlat(endPos));
            if (hasFlag(Flag_SendEndTension))
            {
                EventAddForceBone pull;
                if (m_owner != nullptr)
                    pull.setSender(m_owner->getRef());
                pull.setBoneName(section.m_endBind.m_boneName);
                pull.setForce(calculateTension(section, true) * m_tensionForceFactor);
                endActor->onEvent(&pull);
            }
        }

        if (hasFlag(Flag_Taut) && endGave && AIUtils::getActor(section.m_startBind.m_actor) != nullptr &&
            hasFlag(Flag_StraightenTowardsEnd))
            setForceGravityTowardsPoint(endPos, section, dt);
        else if (hasFlag(Flag_Straightening))
            removeForceGravityTowardsPoint(section);

        if (!hasFlag(Flag_RigidDisabled))
            updateRigid(section);

        platform->update(dt);
        updateBezier(platform, section, section.m_reversed);

        const bool bindsGone = AIUtils::getActor(section.m_startBind.m_actor) == nullptr &&
                               AIUtils::getActor(section.m_endBind.m_actor) == nullptr;
        const bool fades = hasFlag(Flag_FadeAll) || (hasFlag(Flag_FadeEndPiece) && section.m_holdsEnd) ||
                           (hasFlag(Flag_FadeStartPiece) && section.m_holdsStart) || bindsGone;
        if (fades)
        {
            const f32 ratio = m_fadeDuration != 0.0f ? section.m_fadeTimer / m_fadeDuration : 0.0f;
            section.m_fadeTimer = section.m_fadeTimer - dt > 0.0f ? section.m_fadeTimer - dt : 0.0f;
            section.m_alpha = ratio;
            if (hasFlag(Flag_FadeAll) && hasFlag(Flag_DisableOwnerWhenFaded) && section.m_alpha == 0.0f &&
                m_owner != nullptr)
                m_owner->setEnabled(false);
        }
    }

    for (u32 k = 0; k < m_sections.size();)
    {
        if (m_sections[k].m_alpha == 0.0f)
        {
            destroySection(m_sections[k]);
            m_sections.erase(m_sections.begin() + k);
        }
        else
        {
            ++k;
        }
    }

    m_previousTension = m_tension;
    m_tension = 0.0f;
    if (m_sections.size() == 1 && m_sections[0].getBodyCount() > 0)
    {
        const SoftPlatform* platform = m_sections[0].m_platform;
        const PhysBody* first = platform->getBody(0);
        const PhysBody* last = platform->getBody(platform->getBodyCount() - 1);
        if (first != nullptr && last != nullptr)
        {
            // A rope whose ends meet has no tension (the over-length ratio
            // would divide by zero).
            const f32 l = (last->m_pos - first->m_pos).norm();
            if (l > RopeTiny)
                m_tension = (l - m_length) / l;
        }
    }
}

Vec2d Rope::calculateTension(const RopeSection& section, bool forEnd) const
{
    const u32 count = section.getBodyCount();
    if (count == 0)
        return Vec2d(0.0f, 0.0f);
    const PhysBody* first = section.m_platform->getBody(0);
    const PhysBody* last = section.m_platform->getBody(count - 1);
    if (first == nullptr || last == nullptr)
        return Vec2d(0.0f, 0.0f);
    const Vec2d d = forEnd ? last->m_pos - first->m_pos : first->m_pos - last->m_pos;
    const f32 l = d.norm();
    if (l <= RopeTiny)
        return Vec2d(0.0f, 0.0f);
    const f32 s = (l - m_length) / l;
    if (s <= 0.0f)
        return Vec2d(0.0f, 0.0f);
    return d * (-s / l);
}

void Rope::updateRigid(RopeSection& section)
{
    SoftPlatform* platform = section.m_platform;
    Actor* endActor = AIUtils::getActor(section.m_endBind.m_actor);
    if (platform == nullptr || endActor == nullptr || platform->getConstraintCount() == 0)
        return;
    for (u32 j = 0; j < platform->getConstraintCount(); ++j)
    {
        PhysConstraint* c = platform->getConstraint(j);
        if (c == nullptr || c->m_bodyB == nullptr || !c->m_bodyB->m_isStatic)
            continue;
        Vec3d end;
        if (!section.m_endBind.getPos(end))
            continue;
        const PhysConstraint* c0 = platform->getConstraint(0);
        if (c0 == nullptr || c0->m_bodyA == nullptr)
            continue;
        const Vec2d a = c0->m_bodyA->m_pos;
        const Vec2d d = ropeFlat(end) - a;
        if (d.sqrnorm() < m_length * m_length * m_stretchThreshold)
        {
            setFlag(Flag_Taut, false);
            m_straightenRamp = 0.0f;
            continue;
        }
        setFlag(Flag_Taut, true);
        if (hasFlag(Flag_RigidPull) && d.sqrnorm() >= m_length * m_length)
        {
            PhysBody* held = c->m_bodyB;
            const Vec2d before = held->m_pos;
            held->setPos(a + ropeUnit(d) * m_length);
            endActor->set2DPos(endActor->get2DPos() + (held->m_pos - before));
        }
    }
}

void Rope::setForceGravityTowardsPoint(const Vec3d& target, RopeSection& section, f32 dt)
{
    if (m_straightenRamp < 1.0f)
        m_straightenRamp = m_straightenRamp + dt < 1.0f ? m_straightenRamp + dt : 1.0f;
    const f32 h = (RopeStraightenAngle - RopePi) * m_straightenRamp + RopePi;
    for (u32 j = 0; j < section.m_platform->getConstraintCount(); ++j)
    {
        PhysConstraint* c = section.m_platform->getConstraint(j);
        if (c == nullptr || c->m_bodyA == nullptr)
            continue;
        const Vec2d dir = ropeUnit(ropeFlat(target) - c->m_bodyA->m_pos);
        if (std::fabs(dir.x) <= RopeTiny && std::fabs(dir.y) <= RopeTiny)
        {
            c->setFlag(PhysConstraint::Flag_AngleLimited, false);
            c->setFlag(PhysConstraint::Flag_KeepBodyAFixed, false);
            continue;
        }
        c->m_bodyA->m_angle = std::atan2(dir.y, dir.x);
        c->setFlag(PhysConstraint::Flag_AngleLimited, true);
        c->m_minAngle = -h;
        c->m_maxAngle = h;
        c->m_stiffness = (1.0f - m_straightenRamp) * 40.0f + 40.0f;
        c->m_damping = (1.0f - m_straightenRamp) * 10.0f + 10.0f;
        c->setFlag(PhysConstraint::Flag_KeepBodyAFixed, true);
    }
    setFlag(Flag_Straightening, true);
}

void Rope::removeForceGravityTowardsPoint(RopeSection& section)
{
    if (section.m_platform != nullptr)
    {
        for (u32 j = 0; j < section.m_platform->getConstraintCount(); ++j)
        {
            PhysConstraint* c = section.m_platform->getConstraint(j);
            if (c == nullptr)
                continue;
            c->m_minAngle = m_minAngle;
            c->m_maxAngle = m_maxAngle;
            c->setFlag(PhysConstraint::Flag_AngleLimited, m_limitAngle);
            c->m_stiffness = m_stiffness;
            c->m_damping = m_damping;
            c->setFlag(PhysConstraint::Flag_KeepBodyAFixed, false);
        }
    }
    setFlag(Flag_Straightening, false);
}

// ---------------------------------------------------------------- curve

void Rope::setCurveRenderPoint(BezierCurve& curve, u32 i, const Vec3d& pos, const Vec3d& inCtrl,
                               const Vec3d& outCtrl) const
{
    const u32 count = curve.m_points.size();
    if (i >= count)
        return;
    BezierCurve::Point& point = curve.m_points[hasFlag(Flag_ReverseCurve) ? count - 1 - i : i];
    point.m_pos = pos;
    point.m_inCtrl = hasFlag(Flag_ReverseCurve) ? outCtrl : inCtrl;
    point.m_outCtrl = hasFlag(Flag_ReverseCurve) ? inCtrl : outCtrl;
}

void Rope::updateBezier(SoftPlatform* platform, BezierCurve& curve, bool reversed) const
{
    if (platform == nullptr)
        return;
    const u32 n = platform->getBodyCount();
    if (n == 0 || curve.m_points.size() != n)
        return;
    const Vec3d origin = ownerPos();
    const f32 angle = m_owner != nullptr ? m_owner->getAngle() : 0.0f;
    const Vec2d xAxis(std::cos(angle), std::sin(angle));
    const Vec2d yAxis(-xAxis.y, xAxis.x);
    const bool degenerate = xAxis.sqrnorm() < RopeTiny || yAxis.sqrnorm() < RopeTiny;
    const f32 z = -origin.z;
    auto local = [&](const Vec2d& p) -> Vec3d
    {
        if (degenerate)
            return Vec3d(0.0f, 0.0f, z);
        const Vec2d d = p - ropeFlat(origin);
        return Vec3d(d.dot(xAxis), d.dot(yAxis), z);
    };
    auto bodyAt = [&](u32 i) -> Vec2d
    {
        const PhysBody* body = platform->getBody(reversed ? n - 1 - i : i);
        return body != nullptr ? body->m_pos : Vec2d(0.0f, 0.0f);
    };

    Vec2d previousT(0.0f, 0.0f);
    Vec2d lastHandle(0.0f, 0.0f);
    for (u32 i = 0; i + 1 < n; ++i)
    {
        const Vec2d a = bodyAt(i);
        const Vec2d b = bodyAt(i + 1);
        const f32 d = (b - a).norm();
        const Vec2d t = d > RopeTiny ? (b - a) / d : Vec2d(0.0f, 0.0f);
        const f32 u = 0.33f * d < 1.0f ? 0.33f * d : 1.0f;
        Vec2d handle;
        if (i == 0 || previousT.sqrnorm() == 0.0f)
            handle = t * u;
        else
        {
            const Vec2d sum = previousT + t;
            handle = sum.norm() < RopeTiny ? Vec2d(0.0f, 0.0f) : sum * (u / sum.norm());
        }
        setCurveRenderPoint(curve, i, local(a), local(a - handle), local(a + handle));
        previousT = t;
        lastHandle = t * u;
    }
    const Vec2d last = bodyAt(n - 1);
    setCurveRenderPoint(curve, n - 1, local(last), local(last - lastHandle), local(last + lastHandle));
    curve.buildEdges(m_curveSampling);
}

// ---------------------------------------------------------------- swipes

void Rope::processDRCInteract(EventDRCInteract* event, f32 force)
{
    if (event == nullptr)
        return;
    const TouchData& touch = event->getTouch();
    if (touch.state != TouchData::State_Moved)
        return;
    checkCollideInteract(touch);
    const Vec2d push = ropeUnit(touch.screenPos - touch.screenPrevPos) * force;
    // Cuts append sections: each entry finds its section again by index.
    for (u32 m = 0; m < m_memorizedSections.size(); ++m)
    {
        const MemorizedSection entry = m_memorizedSections[m];
        if (entry.m_sectionIndex >= m_sections.size())
            continue;
        RopeSection& section = m_sections[entry.m_sectionIndex];
        if (push.sqrnorm() > 0.0f && section.m_platform != nullptr)
        {
            section.m_platform->applyForce(entry.m_bodyIndex, push, entry.m_point);
            section.m_platform->applyForce(entry.m_bodyIndex + 1, push, entry.m_point);
        }
        cutTheRope(m_sections[entry.m_sectionIndex], entry.m_bodyIndex, event->getSender(), entry.m_point);
    }
    m_memorizedSections.clear();
}

void Rope::checkCollideInteract(const TouchData& touch)
{
    m_memorizedSections.clear();
    const f32 depth = m_owner != nullptr ? m_owner->getDepth() : 0.0f;
    const Vec2d from = ropeFlat(TouchData::getWorldPos(touch.screenPrevPos, depth));
    const Vec2d to = ropeFlat(TouchData::getWorldPos(touch.screenPos, depth));
    static const PhysShapeCircle s_ropeSwipeCircle(0.2f);
    FixedArray<SCollidableContact, 31> contacts;
    for (u32 k = 0; k < m_sections.size(); ++k)
    {
        RopeSection& section = m_sections[k];
        SoftPlatform* platform = section.m_platform;
        if (section.getNumEdges() < 2 || platform == nullptr || platform->getPolyline() == nullptr ||
            platform->getPolyline()->getPhysShape() == nullptr)
            continue;
        contacts.clear();
        // The polyline's points are the bodies' world positions: its shape
        // is collided where it lies, not moved again by the owner's place.
        AIUtils::collideShapes(from, to, Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), 0.0f, 0.0f, &s_ropeSwipeCircle,
                               platform->getPolyline()->getPhysShape(), contacts);
        const u32 bodyCount = platform->getBodyCount();
        const u32 constraintCount = platform->getConstraintCount();
        auto bodyPos = [&](u32 i) -> Vec2d
        {
            const PhysBody* body = i < bodyCount ? platform->getBody(i) : nullptr;
            return body != nullptr ? body->m_pos : Vec2d(0.0f, 0.0f);
        };
        auto isStatic = [&](u32 i) -> bool
        {
            const PhysBody* body = i < bodyCount ? platform->getBody(i) : nullptr;
            return body != nullptr && body->m_isStatic;
        };
        for (u32 c = 0; c < contacts.size(); ++c)
        {
            const SCollidableContact& contact = contacts[c];
            u32 b = contact.m_edgeIndex;
            // The edge index comes from the shape: it is a body index only
            // while it names one of this section's bodies.
            if (b >= bodyCount)
                continue;
            if (constraintCount > 0 && b < constraintCount - 1 && b + 1 < bodyCount &&
                (bodyPos(b + 1) - contact.m_contactPoint).sqrnorm() < (bodyPos(b) - contact.m_contactPoint).sqrnorm())
                b = b + 1;
            if (m_cutMargin * m_cutMargin > 0.0f && bodyCount >= 2 && (isStatic(0) || isStatic(bodyCount - 1)))
            {
                const f32 margin2 = m_cutMargin * m_cutMargin;
                const bool nearStart = isStatic(0) && (bodyPos(0) - bodyPos(b)).sqrnorm() < margin2;
                const bool nearEnd =
                    isStatic(bodyCount - 1) && (bodyPos(bodyCount - 1) - bodyPos(b)).sqrnorm() < margin2;
                if (nearStart && !nearEnd)
                {
                    u32 found = NoIndex;
                    for (u32 i = b + 1; i < bodyCount; ++i)
                        if ((bodyPos(i) - bodyPos(0)).sqrnorm() >= margin2)
                        {
                            found = i;
                            break;
                        }
                    if (found == NoIndex)
                        continue;
                    b = found;
                }
                else if (nearEnd && !nearStart)
                {
                    u32 found = NoIndex;
                    for (u32 i = b; i-- > 0;)
                        if ((bodyPos(i) - bodyPos(bodyCount - 1)).sqrnorm() >= margin2)
                        {
                            found = i;
                            break;
                        }
                    if (found == NoIndex)
                        continue;
                    b = found;
                }
            }
            if (b >= bodyCount - 1)
                continue;
            bool known = false;
            for (const MemorizedSection& entry : m_memorizedSections)
                known = known || entry.m_sectionIndex == k;
            if (!known)
                m_memorizedSections.push_back(MemorizedSection{k, b, contact.m_contactPoint});
        }
    }
}

// ---------------------------------------------------------------- cutting

void Rope::restoreSwingParameters(RopeSection& section)
{
    if (section.m_platform == nullptr)
        return;
    section.m_platform->setWeightMultiplier(m_savedWeightMultiplier);
    section.m_platform->setImpulseMultiplier(m_savedImpulseMultiplier);
    if (hasFlag(Flag_SwingPlatform) && section.m_platform->IsClassCRC(SwingSoftPlatform::GetClassCRCStatic()))
        static_cast<SwingSoftPlatform*>(section.m_platform)->setFlag(SwingSoftPlatform::Flag_SwingDisabled, false);
}

void Rope::cutTheRope(RopeSection& section, u32 bodyIndex, ObjectRef cutter, const Vec2d& point)
{
    const u32 index = static_cast<u32>(&section - m_sections.begin());
    if (index >= m_sections.size() || section.m_platform == nullptr)
        return;
    const u32 constraintCount = section.m_platform->getConstraintCount();
    const u32 bodyCount = section.m_platform->getBodyCount();
    // A section of one body has nothing to cut.
    if (constraintCount == 0 || bodyCount < 2)
        return;

    setFlag(Flag_WasCut, true);
    if (Actor* endActor = AIUtils::getActor(section.m_endBind.m_actor))
    {
        EventCutRope cut;
        if (m_owner != nullptr)
            cut.setSender(m_owner->getRef());
        endActor->onEvent(&cut);
    }

    Vec2d direction(0.0f, 0.0f);
    if (bodyIndex < constraintCount)
    {
        const PhysConstraint* c = section.m_platform->getConstraint(bodyIndex);
        if (c != nullptr && c->m_bodyA != nullptr && c->m_bodyB != nullptr)
            direction = ropeUnit(c->m_bodyB->m_pos - c->m_bodyA->m_pos);
    }

    removeForceGravityTowardsPoint(section);
    restoreSwingParameters(section);
    u32 n = bodyIndex < 1 ? 1 : bodyIndex;
    n = n > constraintCount ? constraintCount : n;
    setupEndRope(index, n);
    removeForceGravityTowardsPoint(m_sections[m_sections.size() - 1]);
    restoreSwingParameters(m_sections[m_sections.size() - 1]);

    if (m_sections[0].getBodyCount() <= 2)
        letPieceGo(m_sections[0]);

    if (m_listener != nullptr)
        m_listener->onRopeCut(this, m_sections[m_sections.size() - 1], point, direction, cutter, m_sections.size() - 1);
}

void Rope::makeBodyStatic(PhysBody* body, bool isStatic, bool registered)
{
    if (body == nullptr)
        return;
    PhysWorld* world = ropeWorld();
    const f32 depth = m_owner != nullptr ? m_owner->getDepth() : 0.0f;
    if (registered && world != nullptr && body->isInWorld())
        world->removeBody(body);
    body->m_isStatic = isStatic;
    body->synchronizePos();
    if (registered && world != nullptr)
        world->insertBody(body, depth);
}

void Rope::setPolylineMaterial(RopeSection& section, const StringID& material)
{
    if (section.m_platform != nullptr && section.m_platform->getPolyline() != nullptr)
        section.m_platform->getPolyline()->getPointList().setGameMaterial(material);
}

void Rope::chooseMaterial(RopeSection& section)
{
    if (!section.isAttached())
        setPolylineMaterial(section, m_freeGameMaterial);
    else if (section.m_holdsStart && m_startPieceGameMaterial.isValid())
        setPolylineMaterial(section, m_startPieceGameMaterial);
    else if (section.m_holdsEnd && m_endPieceGameMaterial.isValid())
        setPolylineMaterial(section, m_endPieceGameMaterial);
}

void Rope::letPieceGo(RopeSection& section)
{
    section.m_startBind.clear();
    SoftPlatform* platform = section.m_platform;
    if (platform == nullptr)
        return;
    for (u32 i = 0; i < platform->getBodyCount(); ++i)
    {
        PhysBody* body = platform->getBody(i);
        if (body == nullptr)
            continue;
        if (body->m_isStatic)
            makeBodyStatic(body, false, platform->isPhysicsRegistered());
    }
    setPolylineMaterial(section, m_freeGameMaterial);
    processUserTransfer(section, section, 0);
    for (u32 i = 0; i < platform->getBodyCount(); ++i)
        if (PhysBody* body = platform->getBody(i))
            body->m_gravityOverride = Vec2d(0.0f, 0.0f);
}

void Rope::setupEndRope(u32 sectionIndex, u32 n)
{
    if (n == 0)
        n = 1;
    setFlag(Flag_SendEndTension, false);

    RopeSection piece;
    {
        RopeSection& section = m_sections[sectionIndex];
        const u32 pointCount = section.getNumPoints();
        if (n >= pointCount)
            return;
        piece.m_startBind.clear();
        piece.m_endBind.clear();
        piece.m_points.resize(pointCount - n);
        piece.m_fadeTimer = section.m_fadeTimer;
        piece.m_alpha = section.m_alpha;
        piece.m_holdsEnd = piece.m_holdsStart = piece.m_reversed = false;

        f32 before = 0.0f;
        for (u32 e = 0; e < n && e < section.getNumEdges(); ++e)
            before += section.getEdgeAt(e).m_length;
        // A curve of no length gives no share: the whole rest length stays.
        const f32 total = section.getTotalLength();
        const f32 r = total > 0.0f ? before / total : 0.0f;
        piece.m_restLength = (1.0f - r) * section.m_restLength;
        if (section.m_reversed)
            section.m_uvOffset += piece.m_restLength;
        section.m_restLength = r * section.m_restLength;
        piece.m_uvOffset = section.m_restLength;

        const bool holdsBoth = section.m_holdsStart && section.m_holdsEnd;
        const bool swingPiece = holdsBoth && hasFlag(Flag_SwingPlatform) && section.m_endBind.m_actor.isValid() &&
                                section.m_platform->IsClassCRC(SwingSoftPlatform::GetClassCRCStatic());
        piece.m_reversed = swingPiece;
        piece.m_platform = swingPiece ? new SwingSoftPlatform() : new SoftPlatform();
        piece.m_platform->setOwner(m_owner);
        piece.m_platform->registerPhysics(true);
        piece.m_platform->init(section.m_platform, n, m_gameMaterial, piece.m_reversed);

        const u32 pieceCount = piece.m_platform->getBodyCount();
        if (hasFlag(Flag_EndFixed) && AIUtils::getActor(section.m_endBind.m_actor) != nullptr && pieceCount > 0)
            makeBodyStatic(piece.m_platform->getBody(piece.m_reversed ? 0 : pieceCount - 1), true,
                           piece.m_platform->isPhysicsRegistered());

        if (holdsBoth)
        {
            piece.m_holdsEnd = true;
            section.m_holdsEnd = false;
            if (piece.m_reversed)
            {
                piece.m_startBind = section.m_endBind;
                piece.m_startBind.m_bodyIndex = 0;
            }
            else
            {
                piece.m_endBind = section.m_endBind;
                piece.m_endBind.m_bodyIndex = pieceCount > 0 ? pieceCount - 1 : NoIndex;
            }
            section.m_endBind.clear();
        }

        updateBezier(piece.m_platform, piece, piece.m_reversed);

        chooseMaterial(section);
        chooseMaterial(piece);

        processUserTransfer(section, piece, n);

        section.m_platform->cut(n);
        section.m_points.resize(n + 1);
        updateBezier(section.m_platform, section, section.m_reversed);
        section.buildEdges(m_curveSampling);

        for (u32 i = 0; i < pieceCount; ++i)
            if (PhysBody* body = piece.m_platform->getBody(i))
            {
                body->m_gravityOverride = Vec2d(0.0f, 0.0f);
                body->m_gravityMultiplier = m_gravityMultiplier;
            }
    }
    // The section reference is not used past here: appending may move it.
    m_sections.push_back(piece);
    piece.m_platform = nullptr;
    setFlag(Flag_RigidDisabled, true);
    setFlag(Flag_Taut, false);
}

void Rope::processUserTransfer(RopeSection& section, RopeSection& piece, u32 n)
{
    SoftPlatform* from = section.m_platform;
    SoftPlatform* to = piece.m_platform;
    if (from == nullptr || to == nullptr)
        return;
    FixedArray<ObjectRef, RopeMaxDetached> detached;
    auto detach = [&](const ObjectRef& ref)
    {
        if (detached.size() < RopeMaxDetached)
            detached.push_back(ref);
    };
    for (const SoftPlatform::User& user : from->getUsers())
        if (user.m_edgeIndex >= n)
            detach(user.m_actor);

    const ObjectRef fromLine = from->getPolyline() != nullptr ? from->getPolyline()->getRef() : ObjectRef();
    const ObjectRef toLine = to->getPolyline() != nullptr ? to->getPolyline()->getRef() : ObjectRef();
    const u32 fromBodies = from->getBodyCount();
    const u32 pieceBodies = to->getBodyCount();
    if (piece.isAttached())
    {
        for (u32 h = 0; h < from->getHangingActors().size();)
        {
            const SoftPlatform::Hanging hanging = from->getHangingActors()[h];
            Actor* actor = AIUtils::getActor(hanging.m_actor);
            if (hanging.m_edgeIndex < n)
            {
                if (actor != nullptr)
                {
                    EventChangeClimbingPolyine change;
                    change.setPolyline(fromLine);
                    change.setEdgeIndex(hanging.m_edgeIndex);
                    change.setEdgeRatio(hanging.m_edgeRatio);
                    actor->onEvent(&change);
                }
                ++h;
                continue;
            }
            // Records outlive cuts: an edge past this section's bodies names
            // nothing on the new piece, and its actor is told to let go.
            if (fromBodies < 2 || hanging.m_edgeIndex > fromBodies - 2 || &section == &piece)
            {
                detach(hanging.m_actor);
                ++h;
                continue;
            }
            const u32 e = pieceBodies + n - 2 - hanging.m_edgeIndex;
            const f32 ratio = 1.0f - hanging.m_edgeRatio;
            EventHanging hang;
            hang.setSender(hanging.m_actor);
            if (m_owner != nullptr)
                hang.setHangRef(m_owner->getRef());
            hang.setPolyline(toLine);
            hang.setEdgeIndex(e);
            hang.setWeight(hanging.m_weight);
            hang.setSpeed(Vec2d(0.0f, 0.0f));
            hang.setEdgeRatio(ratio);
            hang.setIsHanging(true);
            if (actor != nullptr)
                hang.setCharacterSize(
                    AIUtils::calculateCharacterSize(actor->getWorldInitialScale().x, actor->getScale().x));
            to->onEvent(&hang);
            if (actor != nullptr)
            {
                EventChangeClimbingPolyine change;
                change.setPolyline(toLine);
                change.setEdgeIndex(e);
                change.setEdgeRatio(ratio);
                actor->onEvent(&change);
            }
            from->getHangingActors().erase(from->getHangingActors().begin() + h);
        }
    }
    else
    {
        for (const SoftPlatform::Hanging& hanging : from->getHangingActors())
            if (hanging.m_edgeIndex >= n)
                detach(hanging.m_actor);
    }

    for (u32 i = 0; i < detached.size(); ++i)
    {
        if (Actor* actor = AIUtils::getActor(detached[i]))
        {
            EventDetach leave;
            actor->onEvent(&leave);
        }
    }
}

// ---------------------------------------------------------------- release and ends

void Rope::processReleaseEndActor(EventReleaseRope* event, bool disableOwnerWhenFaded)
{
    for (RopeSection& section : m_sections)
    {
        RopeBind& bind = section.m_reversed ? section.m_startBind : section.m_endBind;
        if (AIUtils::getActor(bind.m_actor) == nullptr)
            continue;
        setFlag(Flag_FadeAll, event != nullptr && event->getReleaseFlag());
        setFlag(Flag_DisableOwnerWhenFaded, disableOwnerWhenFaded);
        setPolylineMaterial(section, m_freeGameMaterial);
        bind.m_actor = ActorRef();
        if (section.m_platform != nullptr)
            makeBodyStatic(section.getEndBody(), false, section.m_platform->isPhysicsRegistered());
    }
}

bool Rope::getEndPos(Vec3d& out) const
{
    for (const RopeSection& section : m_sections)
    {
        if (!section.m_holdsEnd)
            continue;
        const RopeBind& bind = section.m_reversed ? section.m_startBind : section.m_endBind;
        if (bind.getPos(out))
            return true;
        const PhysBody* body = section.getEndBody();
        if (body == nullptr)
            return false;
        out.x = body->m_pos.x;
        out.y = body->m_pos.y;
        return true;
    }
    return false;
}

f32 Rope::getEndAlpha() const
{
    for (const RopeSection& section : m_sections)
        if (section.m_holdsEnd)
            return section.m_alpha;
    return 1.0f;
}

// ---------------------------------------------------------------- drawing

void Rope::batchPrimitives(BezierCurveRenderer& renderer, const vector<View*>& views, bool flip)
{
    (void)views;
    if (m_owner == nullptr)
        return;
    Transform3d transform;
    transform.m_rot.setRotation(m_owner->getAngle());
    transform.m_pos = m_owner->getPos();
    const bool flipped = m_owner->isFlipped() != flip;
    const GFXPrimitiveParam saved = renderer.getPatches().getCommonParam();
    const f32 savedTile = renderer.getTileLength();
    for (const RopeSection& section : m_sections)
    {
        GFXPrimitiveParam param = saved;
        param.m_colorFactor.m_a *= section.m_alpha;
        renderer.getPatches().setCommonParam(param);
        const f32 textureLength =
            section.m_restLength > 0.0f ? m_uvLength * (section.getTotalLength() / section.m_restLength) : m_uvLength;
        renderer.setTileLength(textureLength);
        if (section.getNumEdges() > 0)
            renderer.addCurve(section, &transform, flipped,
                              textureLength != 0.0f ? section.m_uvOffset / textureLength : 0.0f, 0.0f, 1.0f);
    }
    renderer.setTileLength(savedTile);
    renderer.getPatches().setCommonParam(saved);
}

void Rope::updateAABB(AABB& box, f32 margin, bool withEndPrimitive) const
{
    const Vec3d origin = ownerPos();
    const f32 angle = m_owner != nullptr ? m_owner->getAngle() : 0.0f;
    Transform3d transform;
    transform.m_rot.setRotation(angle);
    transform.m_pos = origin;
    const f32 half = margin * 0.5f;
    for (const RopeSection& section : m_sections)
    {
        if (section.m_platform != nullptr)
            for (u32 i = 0; i < section.m_platform->getBodyCount(); ++i)
                if (const PhysBody* body = section.m_platform->getBody(i))
                    box.grow(body->m_pos);
        // Each segment lies inside its four control points: where the rope
        // turns it bulges past the bodies.
        for (u32 e = 0; e < section.getNumEdges(); ++e)
        {
            const BezierEdge4<Vec3d>& edge = section.getEdgeAt(e);
            for (const Vec3d* control : {&edge.m_p0, &edge.m_p1, &edge.m_p2, &edge.m_p3})
            {
                const Vec2d p = transform.transformPos(ropeFlat(*control));
                box.grow(p - Vec2d(half, half));
                box.grow(p + Vec2d(half, half));
            }
        }
    }
    if (withEndPrimitive)
    {
        const Vec2d centre = ropeFlat(m_endPrimitive.m_pos);
        const Vec2d halfSize = m_endPrimitive.m_size * 0.5f;
        box.grow(centre - halfSize);
        box.grow(centre + halfSize);
    }
}

void Rope::onTeleport(const Transform3d& from, const Transform3d& to)
{
    const Vec2d fx = from.m_rot.m_xAxis;
    const Vec2d fy = from.m_rot.m_yAxis;
    const f32 fxx = fx.sqrnorm();
    const f32 fyy = fy.sqrnorm();
    for (RopeSection& section : m_sections)
    {
        if (section.m_platform == nullptr)
            continue;
        for (u32 i = 0; i < section.m_platform->getBodyCount(); ++i)
        {
            PhysBody* body = section.m_platform->getBody(i);
            if (body == nullptr)
                continue;
            const Vec2d d = body->m_pos - ropeFlat(from.m_pos);
            Vec2d local(0.0f, 0.0f);
            if (fxx >= RopeTiny && fyy >= RopeTiny)
                local = Vec2d(d.dot(fx) / fxx, d.dot(fy) / fyy);
            const Vec2d moved = to.transformPos(local);
            body->setPos3D(Vec3d(moved.x, moved.y, to.m_pos.z));
            body->synchronizePos();
        }
        section.m_platform->setDepth(to.m_pos.z, false);
    }
}
} // namespace ZOR
