#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

#include <cmath>

namespace ZOR
{
namespace
{
f32 flatAngle(const Vec3d& v)
{
    const Vec2d flat = v.truncateTo2D();
    return flat.norm() > k_tweenSmall ? flat.normalized().getAngle() : 0.0f;
}

TweenBezier makeBezier(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2, const Vec3d& p3)
{
    TweenBezier bezier;
    bezier.m_p0 = p0;
    bezier.m_p1 = p1;
    bezier.m_p2 = p2;
    bezier.m_p3 = p3;
    return bezier;
}

Vec3d secondControl(const Vec3d& p0, const Vec3d& p3)
{
    const f32 chord = (p3 - p0).norm();
    const f32 dx = p3.x - p0.x;
    return Vec3d(p3.x - 0.2f * dx, p3.y + 0.5f * chord, p3.z);
}
} // namespace

TweenBezier getBallisticBezier(const Vec3d& p0, const Vec3d& p3)
{
    const f32 chord = (p3 - p0).norm();
    const f32 dx = p3.x - p0.x;
    return makeBezier(p0, Vec3d(p0.x + 0.5f * dx, p0.y + 0.5f * chord, p0.z), secondControl(p0, p3), p3);
}

TweenBezier getBallisticBezier(const Vec3d& p0, const Vec3d& p3, const Vec3d& tangent)
{
    return makeBezier(p0, p0 + tangent, secondControl(p0, p3), p3);
}

f32 getBezierAngle(const TweenBezier& b, f32 t)
{
    const f32 s = 1.0f - t;
    const Vec3d d =
        (b.m_p0 * (-s * s) + b.m_p1 * (s * (1.0f - 3.0f * t)) + b.m_p2 * (t * (2.0f - 3.0f * t)) + b.m_p3 * (t * t)) *
        3.0f;
    return flatAngle(d);
}

void TweenBallistic_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, flags);
    serializer->Serialize("offset", m_offset);
    serializer->SerializeEnum("tangentMode", m_tangentMode);
    serializer->Serialize("tangent", m_tangent);
    serializer->Serialize("disableCollisions", m_disableCollisions);
}

TweenInstruction* TweenBallistic_Template::createTweenInstruction() const
{
    return TweenBallistic::CreateNewObjectStatic();
}

u32 TweenBallistic_Template::getInstructionClassCRC() const
{
    return TweenBallistic::GetClassCRCStatic();
}

void TweenTranslation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TweenInstruction");
    TweenInstruction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TweenInstruction");
}

void TweenBallistic::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TweenTranslation");
    TweenTranslation::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TweenTranslation");
    serializer->Serialize("target", m_target);
    serializer->Serialize("tangent", m_tangent);
}

const TweenBallistic_Template* TweenBallistic::ballisticTemplate() const
{
    return getTemplateAs<TweenBallistic_Template>();
}

void TweenBallistic::onActorLoaded()
{
    const TweenBallistic_Template* tpl = ballisticTemplate();
    m_linkComponent = m_actor ? m_actor->GetComponent<LinkComponent>() : nullptr;
    auto resolve = [](Vec3d& value, const Vec3d& fallback)
    {
        if (value.x == Unset && value.y == Unset && value.z == Unset)
            value = fallback;
        else if (value.z == Unset)
            value.z = 0.0f;
    };
    if (tpl)
    {
        resolve(m_target, tpl->m_offset);
        resolve(m_tangent, tpl->m_tangent);
        m_duration = tpl->m_duration;
    }
}

void TweenBallistic::onBecomeActive(const TweenCoordinates& start)
{
    if (ballisticTemplate() && ballisticTemplate()->m_disableCollisions)
        disableCollisions(true);
    initBezier(start);
}

void TweenBallistic::onBecomeInactive()
{
    if (ballisticTemplate() && ballisticTemplate()->m_disableCollisions)
        disableCollisions(false);
}

void TweenBallistic::disableCollisions(bool disable)
{
    if (!m_actor)
        return;
    EventDisableCollision event;
    event.setDisable(disable);
    m_actor->onEvent(&event);
    if (m_linkComponent)
        m_linkComponent->sendEventToChildren(&event, false);
    AIUtils::sendEventToBoundChildren(m_actor, &event);
}

Vec3d TweenBallistic::getEndPoint(const TweenCoordinates& k) const
{
    // An unnamed template lays its target out relative to the start.
    if (!m_name.isValid() && m_template)
    {
        const Vec3d& offset = ballisticTemplate()->m_offset;
        return k.m_pos + Vec3d(rotateByFrame(k, offset.truncateTo2D()), offset.z);
    }
    return m_target;
}

TweenBezier TweenBallistic::getBezier(const TweenCoordinates& k) const
{
    const Vec3d start = k.m_pos;
    const Vec3d end = getEndPoint(k);
    f32 direction = k.m_endTangent;
    if (!m_name.isValid())
        direction = rotateByFrame(k, Vec2d(std::cos(direction), std::sin(direction))).getAngle();
    const u32 mode = ballisticTemplate() ? ballisticTemplate()->m_tangentMode : TweenBallistic_Template::Tangent_Auto;
    switch (mode)
    {
    case TweenBallistic_Template::Tangent_Given:
        return getBallisticBezier(start, end, m_tangent);
    case TweenBallistic_Template::Tangent_Incoming:
        return getBallisticBezier(start, end, Vec3d(std::cos(direction), std::sin(direction), 0.0f));
    default:
        return getBallisticBezier(start, end);
    }
}

void TweenBallistic::initBezier(const TweenCoordinates& k)
{
    m_bezier = getBezier(k);
    const f32 chord = (m_bezier.m_p3 - m_bezier.m_p0).norm();
    m_chordAngle = chord > 0.0f ? flatAngle(m_bezier.m_p3 - m_bezier.m_p0) : 0.0f;
    m_startCurveAngle = getBezierAngle(m_bezier, 0.0f);
    m_endCurveAngle = getBezierAngle(m_bezier, 1.0f);
    m_curveRotation = canonizeAngle(m_endCurveAngle - m_startCurveAngle);
    const TweenBallistic_Template* tpl = ballisticTemplate();
    if (!tpl)
        return;
    if (tpl->m_speed > 0.0f)
        m_duration = chord / tpl->m_speed;
    m_smoother = tpl->m_smoother;
    m_smoother.init(m_duration, chord);
}

void TweenBallistic::execute(f32 u, TweenCoordinates& k) const
{
    const TweenBallistic_Template* tpl = ballisticTemplate();
    if (!tpl)
        return;
    const f32 s = m_smoother.getSmoothedT(u);
    const f32 a = canonizeAngle(getBezierAngle(m_bezier, s) - m_startCurveAngle);
    tpl->applyIntermediate(k, getPosInternal(s), true, a, u);
}

void TweenBallistic::executeEnd(TweenCoordinates& k) const
{
    const TweenBallistic_Template* tpl = ballisticTemplate();
    if (!tpl)
        return;
    tpl->applyEnd(k, getEndPoint(k), m_chordAngle, m_curveRotation, m_endCurveAngle, false);
}
} // namespace ZOR
