#include "gameplay/Components/Effects/BoxInterpolatorComponent.h"

#include "core/math/Transform3d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Placed-object data only, and not in the passes that skip bounds.
constexpr u32 BoxInterpolatorNoBoxesFlags = 0x800u | 0x1000u;

// The share one side of the box gives at coordinate c: 1 on the inner side
// of innerEdge, falling linearly to 0 at outerEdge. A margin narrower than
// 0.1 is a hard edge: the side gives 1 (the outer test ends the value there).
f32 boxInterpolatorSide(f32 outerEdge, f32 innerEdge, f32 c)
{
    f32 margin = outerEdge - innerEdge;
    if (std::fabs(margin) < 0.1f)
        margin = 0.0f;
    if (margin == 0.0f)
        return 1.0f;
    const f32 t = std::max(0.0f, (c - innerEdge) / margin);
    return t >= 1.0f ? 0.0f : 1.0f - t;
}
} // namespace

void BoxInterpolatorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InterpolatorComponent");
    InterpolatorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("InterpolatorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable) &&
        (flags & BoxInterpolatorNoBoxesFlags) == 0)
    {
        m_innerBox.Serialize(serializer, flags);
        m_outerBox.Serialize(serializer, flags);
    }
    serializer->endMeetsConditionFlags();
}

void BoxInterpolatorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InterpolatorComponent_Template");
    InterpolatorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("InterpolatorComponent_Template");
}

void BoxInterpolatorComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    InterpolatorComponent::onActorLoaded(kind);
    updateAABB();
}

void BoxInterpolatorComponent::Update(f32)
{
    CalculateInterpolationValue();
}

void BoxInterpolatorComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    const f32 x0 = m_outerBox.getMin().x * scale.x;
    const f32 x1 = m_outerBox.getMax().x * scale.x;
    const f32 y0 = m_outerBox.getMin().y * scale.y;
    const f32 y1 = m_outerBox.getMax().y * scale.y;
    AABB box(Vec2d(std::min(x0, x1), std::min(y0, y1)), Vec2d(std::max(x0, x1), std::max(y0, y1)));
    box.Rotate(m_actor->getAngle());
    const Vec2d pos = m_actor->get2DPos();
    m_actor->setAABB(AABB(box.getMin() + pos, box.getMax() + pos));
}

Vec2d BoxInterpolatorComponent::toLocal(const Vec2d& p) const
{
    if (m_actor == nullptr)
        return p;
    const f32 angle = m_actor->getAngle();
    Transform3d transform;
    transform.setFrom(m_actor->getPos(), Vec2d(std::cos(angle), std::sin(angle)), m_actor->getScale(),
                      m_actor->isFlipped());
    const Vec2d& x = transform.m_rot.m_xAxis;
    const Vec2d& y = transform.m_rot.m_yAxis;
    const f32 xx = x.dot(x);
    const f32 yy = y.dot(y);
    if (xx < 1e-5f || yy < 1e-5f)
        return Vec2d(0.0f, 0.0f);
    const Vec2d d = p - transform.m_pos.truncateTo2D();
    return Vec2d(d.dot(x) / xx, d.dot(y) / yy);
}

f32 BoxInterpolatorComponent::CalculateInterpolationValue()
{
    updateAABB();
    if (isMissingPlayer())
    {
        if (m_interpolationValue > 0.0f)
        {
            m_interpolationValue = 0.0f;
            sendEventInput(0.0f);
        }
        return m_interpolationValue;
    }
    const Vec2d local = toLocal(getInputPos());
    const Vec2d& inMin = m_innerBox.getMin();
    const Vec2d& inMax = m_innerBox.getMax();
    const Vec2d& outMin = m_outerBox.getMin();
    const Vec2d& outMax = m_outerBox.getMax();
    if (local.x < outMin.x || local.y < outMin.y || local.x > outMax.x || local.y > outMax.y)
    {
        if (m_interpolationValue > 0.0f)
        {
            m_interpolationValue = 0.0f;
            sendEventInput(0.0f);
        }
        return m_interpolationValue;
    }
    if (local.x >= inMin.x && local.y >= inMin.y && local.x <= inMax.x && local.y <= inMax.y)
    {
        if (m_interpolationValue < 1.0f)
        {
            m_interpolationValue = 1.0f;
            sendEventInput(1.0f);
        }
        return m_interpolationValue;
    }
    const f32 left = boxInterpolatorSide(outMin.x, inMin.x, local.x);
    const f32 right = boxInterpolatorSide(outMax.x, inMax.x, local.x);
    const f32 bottom = boxInterpolatorSide(outMin.y, inMin.y, local.y);
    const f32 top = boxInterpolatorSide(outMax.y, inMax.y, local.y);
    m_interpolationValue = std::min(std::min(left, right), std::min(bottom, top));
    sendEventInput(m_interpolationValue);
    return m_interpolationValue;
}
} // namespace ZOR
