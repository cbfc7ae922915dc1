#include "gameplay/Components/Misc/BezierCurveComponent.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void BezierCurveComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("reservedCount", m_reservedCount);
}

void BezierCurveComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        if (serializer->OpenGroup("curve"))
        {
            m_curve.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    serializer->endMeetsConditionFlags();
}

void BezierCurveComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_curve.buildEdges(EdgeSampleCount);
    m_length = m_curve.getTotalLength();
    updateAABB();
}

void BezierCurveComponent::Update(f32 dt)
{
    (void)dt;
    updateAABB();
}

Vec3d BezierCurveComponent::actorTransform(const Vec3d& local, bool addPosition) const
{
    if (m_actor == nullptr)
        return local;
    const f32 x = m_actor->isFlipped() ? -local.x : local.x;
    const f32 angle = m_actor->getBoundWorldInitialAngle(false);
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    Vec3d world(c * x - s * local.y, s * x + c * local.y, local.z);
    if (addPosition)
        world += m_actor->getBoundWorldInitialPos(false);
    return world;
}

void BezierCurveComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    AABB box(m_actor->get2DPos());
    for (const BezierCurve::Point& point : m_curve.m_points)
    {
        for (const Vec3d* local : {&point.m_pos, &point.m_inCtrl, &point.m_outCtrl})
            box.grow(actorTransform(*local, true).truncateTo2D());
    }
    m_actor->growAABB(box);
}
} // namespace ZOR
