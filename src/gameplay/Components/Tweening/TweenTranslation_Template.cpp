#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void TweenTranslation_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TweenInstruction_Template");
    TweenInstruction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TweenInstruction_Template");
    serializer->Serialize("accelTime", m_smoother.m_accelTime);
    serializer->Serialize("decelTime", m_smoother.m_decelTime);
    serializer->Serialize("startSpeed", m_smoother.m_startSpeed);
    serializer->Serialize("endSpeed", m_smoother.m_endSpeed);
    serializer->Serialize("rotateFrame", m_rotateFrame);
    serializer->Serialize("followCurve", m_followCurve);
    serializer->Serialize("rotation", m_rotation);
    serializer->Serialize("angleOffset", m_angleOffset);
    serializer->Serialize("scaleDelta", m_scaleDelta);
    serializer->Serialize("speed", m_speed);
}

void TweenTranslation_Template::serializeBase(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TweenTranslation_Template");
    TweenTranslation_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TweenTranslation_Template");
}

void TweenTranslation_Template::onTemplateLoaded()
{
    if (m_speed > 0.0f)
        m_duration = m_length / m_speed;
    m_smoother.init(m_duration, m_length);
}

void TweenTranslation_Template::applyIntermediate(TweenCoordinates& k, const Vec3d& offset, bool absolute, f32 a,
                                                  f32 progress) const
{
    if (absolute)
        k.m_pos = offset;
    else
        k.m_pos = k.m_pos + Vec3d(rotateByFrame(k, offset.truncateTo2D()), offset.z);
    k.m_scale = k.m_scale + m_scaleDelta * progress;
    k.m_angle += m_followCurve ? a : m_rotation.ToRadians() * progress;
    k.m_angle += m_angleOffset.ToRadians();
}

u32 TweenTranslation_Template::pathSegments(f32 segments) const
{
    const f32 bounded = boundDataSteps(segments, MaxPathSegments, GetObjectClassName(), "path segments");
    return std::max(1u, Math::checkedFloatToInt<u32>(bounded));
}

void TweenTranslation_Template::applyEnd(TweenCoordinates& k, const Vec3d& end, f32 directionAngle, f32 curveEndAngle,
                                         f32 endTangent, bool tangentInFrame) const
{
    k.m_endTangent =
        tangentInFrame ? rotateByFrame(k, Vec2d(std::cos(endTangent), std::sin(endTangent))).getAngle() : endTangent;
    k.m_pos = end;
    k.m_scale = k.m_scale + m_scaleDelta;
    k.m_angle += m_followCurve ? curveEndAngle : m_rotation.ToRadians();
    k.m_angle += m_angleOffset.ToRadians();
    k.m_frameAngle = m_rotateFrame ? k.m_frameAngle + directionAngle : 0.0f;
}

void TweenTranslation_Template::execute(f32 u, TweenCoordinates& k) const
{
    const f32 s = m_smoother.getSmoothedT(u);
    applyIntermediate(k, getPosInternal(s), false, getAngleInternal(s), s);
}

void TweenTranslation_Template::executeEnd(TweenCoordinates& k) const
{
    const Vec3d end = k.m_pos + Vec3d(rotateByFrame(k, m_offset.truncateTo2D()), m_offset.z);
    applyEnd(k, end, m_directionAngle, m_curveEndAngle, m_endTangentAngle, true);
}

void TweenTranslation_Template::growAABB(const TweenCoordinates& start, AABB& box) const
{
    box.grow(start.m_pos.truncateTo2D() + rotateByFrame(start, m_offset.truncateTo2D()));
}
} // namespace ZOR
