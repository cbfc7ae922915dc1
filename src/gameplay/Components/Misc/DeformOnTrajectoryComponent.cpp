#include "gameplay/Components/Misc/DeformOnTrajectoryComponent.h"

#include "core/log/Log.h"
#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 DeformOnTrajectoryDefaultStep = 0.1f;

const DeformOnTrajectoryComponent_Template* deformTemplateOf(const DeformOnTrajectoryComponent& component)
{
    const ActorComponent_Template* tpl = component.getTemplate();
    return tpl ? tpl->DynamicCast<DeformOnTrajectoryComponent_Template>(
                     DeformOnTrajectoryComponent_Template::GetClassCRCStatic())
               : nullptr;
}
} // namespace

void DeformOnTrajectoryComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void DeformOnTrajectoryComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeContainerDesc("bones", 0, "VAL", "StringID", false);
    serializer->Serialize("bones", m_bones, flags);
    serializer->Serialize("trailStep", m_trailStep);
}

f32 DeformOnTrajectoryComponent::getTrailStep() const
{
    // A step that is not positive would give no trail (a division by zero
    // and an endless recording): the default spacing stands in.
    const DeformOnTrajectoryComponent_Template* tpl = deformTemplateOf(*this);
    const f32 step = tpl ? tpl->m_trailStep : DeformOnTrajectoryDefaultStep;
    return step > 0.0f && std::isfinite(step) ? step : DeformOnTrajectoryDefaultStep;
}

void DeformOnTrajectoryComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    if (RenderSimpleAnimComponent* renderer = m_actor->GetComponent<RenderSimpleAnimComponent>())
        renderer->setRecomputeBones(true);
}

void DeformOnTrajectoryComponent::onResourceReady()
{
    initBones();
}

void DeformOnTrajectoryComponent::onBecomeActive()
{
    initTrajectory();
}

void DeformOnTrajectoryComponent::initBones()
{
    const DeformOnTrajectoryComponent_Template* tpl = deformTemplateOf(*this);
    const u32 count = tpl ? tpl->m_bones.size() : 0;
    m_boneData.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        BoneData& data = m_boneData[i];
        data = BoneData();
        const i32 index = m_animComponent ? m_animComponent->getBoneIndex(tpl->m_bones[i]) : -1;
        if (index < 0)
            continue;
        data.boneIndex = static_cast<u32>(index);
        f32 length = 0.0f;
        if (m_animComponent->getBoneLenght(data.boneIndex, length))
            data.boneLength = length;
    }
    // A trail laid out before the lengths were known may be too short for
    // the chain (its tip would read past the oldest point, back round the
    // ring): it is laid out again then. A trail that holds the chain keeps
    // the path it followed.
    if (!m_trailBuilt)
        return;
    f32 total = 0.0f;
    for (const BoneData& data : m_boneData)
        total += data.boneLength;
    // The tip lies between the points floor(total / step) + 1 and + 2 back.
    const f64 needed = std::floor(static_cast<f64>(total) / static_cast<f64>(getTrailStep())) + 2.0;
    if (static_cast<f64>(m_trail.getPointCount()) < needed)
        initTrajectory();
}

void DeformOnTrajectoryComponent::initTrajectory()
{
    if (m_actor == nullptr)
        return;
    f32 total = 0.0f;
    for (const BoneData& data : m_boneData)
        total += data.boneLength;
    const f32 step = getTrailStep();
    const DeformOnTrajectoryComponent_Template* tpl = deformTemplateOf(*this);
    if (tpl != nullptr && tpl->m_trailStep != step)
        ZOR_LOG_WARNING("DeformOnTrajectoryComponent: trail step %f is not positive, %f used instead",
                        static_cast<f64>(tpl->m_trailStep), static_cast<f64>(step));
    const f32 up = m_actor->getAngle() + 1.5707964f;
    m_trail.init(total, step, m_actor->get2DPos(), Vec2d(std::cos(up), std::sin(up)));
    m_trailBuilt = true;
}

void DeformOnTrajectoryComponent::Update(f32)
{
    if (m_actor == nullptr)
        return;
    if (!m_trailBuilt)
        initTrajectory();
    m_trail.update(m_actor->get2DPos());
    placeBonesOnTrajectory();
}

void DeformOnTrajectoryComponent::placeBonesOnTrajectory()
{
    if (m_actor == nullptr || m_animComponent == nullptr)
        return;
    const f32 angle = m_actor->getAngle();
    Transform3d transform;
    transform.setFrom(m_actor->getPos(), Vec2d(std::cos(angle), std::sin(angle)), Vec2d(1.0f, 1.0f),
                      m_actor->isFlipped());
    const Vec2d& xAxis = transform.m_rot.m_xAxis;
    const Vec2d& yAxis = transform.m_rot.m_yAxis;
    const f32 xx = xAxis.dot(xAxis);
    const f32 yy = yAxis.dot(yAxis);
    const Vec2d origin = transform.m_pos.truncateTo2D();
    f32 arc = 0.0f;
    Vec2d end(0.0f, 0.0f);
    f32 previous = 0.0f;
    for (const BoneData& data : m_boneData)
    {
        if (data.boneIndex == 0xFFFFFFFFu)
            continue;
        arc += data.boneLength;
        const Vec2d d = m_trail.getPos(arc) - origin;
        Vec2d local(0.0f, 0.0f);
        if (xx >= 1e-5f && yy >= 1e-5f)
            local = Vec2d(d.dot(xAxis) / xx, d.dot(yAxis) / yy);
        Vec2d u = local - end;
        const f32 length = u.norm();
        if (length > 0.0f)
            u = u * (1.0f / length);
        const f32 absolute = std::atan2(u.y, u.x);
        if (AnimBoneDyn* bone = m_animComponent->getBoneForUpdate(data.boneIndex, true))
            bone->m_angleLocal = absolute - previous;
        end = end + u * data.boneLength;
        previous = absolute;
    }
}
} // namespace ZOR
