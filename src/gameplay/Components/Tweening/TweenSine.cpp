#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void TweenSine_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, flags);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("amplitude", m_amplitude);
    serializer->Serialize("frequency", m_frequency);
    serializer->Serialize("phaseOffset", m_phaseOffset);
    serializer->Serialize("ease", m_ease);
}

TweenInstruction* TweenSine_Template::createTweenInstruction() const
{
    return TweenSine::CreateNewObjectStatic();
}

u32 TweenSine_Template::getInstructionClassCRC() const
{
    return TweenSine::GetClassCRCStatic();
}

Vec2d TweenSine_Template::getSinePos(f32 u) const
{
    const f32 along = m_ease ? m_length * 0.5f * (1.0f - std::cos(u * k_tweenPi)) : m_length * u;
    const f32 across = std::sin((m_frequency * u + m_phaseOffset) * k_tweenTwoPi) * m_amplitude;
    return Vec2d(along, across);
}

void TweenSine_Template::onTemplateLoaded()
{
    m_directionAngle = 0.0f;
    if (std::fabs(m_offset.x) > k_tweenSmall || std::fabs(m_offset.y) > k_tweenSmall)
        m_directionAngle = m_offset.truncateTo2D().normalized().getAngle();
    m_length = m_offset.norm();
    m_startPoint = getSinePos(0.0f);
    m_startSlope = std::atan(std::cos(m_phaseOffset * k_tweenTwoPi) * m_amplitude);
    m_offset = getPosInternal(1.0f);
    m_curveEndAngle = getAngleInternal(1.0f);
    m_endTangentAngle = std::atan(std::cos((m_frequency + m_phaseOffset) * k_tweenTwoPi) * m_amplitude);
    TweenTranslation_Template::onTemplateLoaded();
}

Vec3d TweenSine_Template::getPosInternal(f32 u) const
{
    Vec2d p = getSinePos(u) - m_startPoint;
    if (m_directionAngle != 0.0f)
    {
        const f32 c = std::cos(m_directionAngle);
        const f32 s = std::sin(m_directionAngle);
        p = Vec2d(p.x * c - p.y * s, p.x * s + p.y * c);
    }
    return Vec3d(p, m_offset.z * u);
}

f32 TweenSine_Template::getAngleInternal(f32 u) const
{
    return canonizeAngle(std::atan(std::cos((m_frequency * u + m_phaseOffset) * k_tweenTwoPi) * m_amplitude) -
                         m_startSlope);
}

void TweenSine_Template::growAABB(const TweenCoordinates& start, AABB& box) const
{
    const Vec2d s = start.m_pos.truncateTo2D();
    const Vec2d e = s + rotateByFrame(start, m_offset.truncateTo2D());
    const Vec2d d = e - s;
    const f32 length = d.norm();
    Vec2d w = Vec2d::Zero();
    if (length > k_tweenSmall)
        w = Vec2d(std::fabs(d.y) / length, std::fabs(d.x) / length) * m_amplitude;
    for (const Vec2d& p : {s, e})
    {
        box.grow(p - w);
        box.grow(p + w);
    }
}

void TweenSine_Template::samplePositions(const Transform3d& frame, f32, vector<Vec3d>& out) const
{
    // At least one segment, so that a very low frequency still samples.
    const u32 n = pathSegments(std::floor(m_frequency * 16.0f + 0.5f));
    for (u32 i = 0; i <= n; ++i)
        out.push_back(frame.transformPosAddDepth(getPosInternal(static_cast<f32>(i) / static_cast<f32>(n))));
}
} // namespace ZOR
