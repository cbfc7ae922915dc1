#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

#include <cmath>

namespace ZOR
{
void TweenLine_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, flags);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("ease", m_ease);
}

TweenInstruction* TweenLine_Template::createTweenInstruction() const
{
    return TweenLine::CreateNewObjectStatic();
}

u32 TweenLine_Template::getInstructionClassCRC() const
{
    return TweenLine::GetClassCRCStatic();
}

void TweenLine_Template::onTemplateLoaded()
{
    m_length = m_offset.norm();
    f32 direction = 0.0f;
    if (m_offset.x != 0.0f || m_offset.y != 0.0f)
    {
        const Vec2d flat = m_offset.truncateTo2D();
        if (flat.norm() > k_tweenSmall)
            direction = flat.normalized().getAngle();
    }
    m_directionAngle = m_curveEndAngle = m_endTangentAngle = direction;
    // A pure rotation is timed by the speed in radians per second.
    if (m_length <= k_tweenSmall)
        m_length = std::fabs(m_rotation.ToRadians());
    TweenTranslation_Template::onTemplateLoaded();
}

Vec3d TweenLine_Template::getPosInternal(f32 u) const
{
    const f32 f = m_ease ? 0.5f * (1.0f - std::cos(u * k_tweenPi)) : u;
    return m_offset * f;
}

void TweenLine_Template::samplePositions(const Transform3d& frame, f32 step, vector<Vec3d>& out) const
{
    const Vec3d a = frame.transformPosAddDepth(Vec3d::Zero());
    const Vec3d b = frame.transformPosAddDepth(m_offset);
    if (step < 0.0f)
    {
        out.push_back(a);
        out.push_back(b);
        return;
    }
    const f32 length = (b - a).norm();
    // A zero step or a zero-length line gives no segment: the start alone.
    if (step == 0.0f || length <= k_tweenSmall)
    {
        out.push_back(a);
        return;
    }
    const u32 n = pathSegments(std::ceil(length / step));
    for (u32 i = 0; i <= n; ++i)
        out.push_back(a + (b - a) * (static_cast<f32>(i) / static_cast<f32>(n)));
}
} // namespace ZOR
