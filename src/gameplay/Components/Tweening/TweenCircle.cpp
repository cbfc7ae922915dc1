#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void TweenCircle_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, flags);
    serializer->Serialize("center", m_center);
    serializer->Serialize("turns", m_turns);
}

TweenInstruction* TweenCircle_Template::createTweenInstruction() const
{
    return TweenCircle::CreateNewObjectStatic();
}

u32 TweenCircle_Template::getInstructionClassCRC() const
{
    return TweenCircle::GetClassCRCStatic();
}

void TweenCircle_Template::onTemplateLoaded()
{
    m_directionAngle = m_turns * k_tweenTwoPi;
    m_radius = m_center.truncateTo2D().norm();
    if (m_radius > k_tweenSmall)
    {
        m_centerAngle = m_center.truncateTo2D().normalized().getAngle();
        m_offset = getPosInternal(1.0f);
        m_length = std::fabs(m_turns * k_tweenTwoPi * m_radius);
    }
    else
    {
        // Turning in place: the path stays at the start point.
        m_length = m_turns != 0.0f ? std::fabs(m_turns * k_tweenTwoPi) : std::fabs(m_rotation.ToRadians());
        m_offset = Vec3d::Zero();
    }
    m_curveEndAngle = m_turns * k_tweenTwoPi;
    m_endTangentAngle = m_turns * k_tweenTwoPi - k_tweenHalfPi;
    TweenTranslation_Template::onTemplateLoaded();
}

Vec3d TweenCircle_Template::getPosInternal(f32 u) const
{
    const f32 theta = m_turns * u * k_tweenTwoPi;
    return Vec3d(m_center.x - m_radius * std::cos(theta + m_centerAngle),
                 m_center.y - m_radius * std::sin(theta + m_centerAngle), (1.0f - std::cos(theta)) * m_center.z);
}

f32 TweenCircle_Template::getAngleInternal(f32 u) const
{
    return canonizeAngle(m_turns * u * k_tweenTwoPi);
}

void TweenCircle_Template::growAABB(const TweenCoordinates& start, AABB& box) const
{
    const Vec2d c = start.m_pos.truncateTo2D() + rotateByFrame(start, m_center.truncateTo2D());
    box.grow(c - Vec2d(m_radius, m_radius));
    box.grow(c + Vec2d(m_radius, m_radius));
}

void TweenCircle_Template::samplePositions(const Transform3d& frame, f32, vector<Vec3d>& out) const
{
    // At least one segment, so that a very small turn still samples.
    const u32 n = pathSegments(std::floor(std::fabs(m_turns) * 32.0f + 0.5f));
    for (u32 i = 0; i <= n; ++i)
        out.push_back(frame.transformPosAddDepth(getPosInternal(static_cast<f32>(i) / static_cast<f32>(n))));
}
} // namespace ZOR
