#include "gameplay/Components/Tweening/TweenRenderComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "gameplay/Components/Tweening/TweenComponent.h"
#include "gameplay/Components/Tweening/TweenInstruction.h"

namespace ZOR
{
namespace
{
// Step between line samples, in units.
constexpr f32 k_sampleStep = 0.3f;
constexpr f32 k_trailDepthStep = 1e-5f;
} // namespace

void TweenRenderComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    if (serializer->OpenGroup("trail"))
    {
        m_trail.SerializeImpl(serializer, flags);
        serializer->CloseGroup();
    }
}

void TweenRenderComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    m_trail.onLoaded(getTemplateResources());
}

void TweenRenderComponent_Template::onTemplateDelete(bool keep)
{
    m_trail.onUnLoaded(getTemplateResources());
    GraphicComponent_Template::onTemplateDelete(keep);
}

void TweenRenderComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    m_tweenComponent = m_actor ? m_actor->GetComponent<TweenComponent>() : nullptr;
}

void TweenRenderComponent::onBecomeActive()
{
    computeTrailList();
}

void TweenRenderComponent::computeTrailList()
{
    if (!m_tweenComponent)
        return;
    m_trails.clear();
    const vector<TweenComponent::InstructionSet>& sets = m_tweenComponent->getInstructionSets();
    if (sets.empty())
        return;
    const auto* tpl = getTemplateAs<TweenRenderComponent_Template>();
    m_trails.resize(sets.size());
    const Transform3d world = m_tweenComponent->getWorldInitialTransform();
    m_trailsBox = AABB(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
    vector<Vec3d> points;
    for (u32 i = 0; i < sets.size(); ++i)
    {
        Trail& trail = m_trails[i];
        TweenCoordinates k = m_tweenComponent->getSetStartCoordinates();
        if (tpl)
            trail.setTemplate(&tpl->m_trail);
        trail.initData();
        for (const TweenInstruction* instruction : sets[i].m_instructions)
        {
            points.clear();
            instruction->samplePositions(world, k, k_sampleStep, points);
            instruction->executeEnd(k);
            for (const Vec3d& point : points)
                trail.addPoint(point, 0.0f);
        }
        trail.update();
        trail.setCommonParam(m_primitiveParam);
        trail.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
        AABB box(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
        trail.updateAABB(box);
        if (box.isValid())
            m_trailsBox.grow(box);
    }
}

void TweenRenderComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    // Until trails are built the box is still the point (0, 0) it starts as:
    // valid, but growing by it would stretch the actor's box to the world
    // origin, so an actor without tween sets keeps its own box.
    if (m_actor && m_trailsBox.isValid() && !m_trails.empty())
        m_actor->growAABB(m_trailsBox);
}

void TweenRenderComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (!adapter || !m_actor)
        return;
    const f32 depth = m_actor->getDepth() + getDepthOffset();
    for (u32 i = 0; i < m_trails.size(); ++i)
    {
        if (!m_trails[i].isEnabled())
            continue;
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(
            views, &m_trails[i], depth + k_trailDepthStep * static_cast<f32>(i), m_actor->getRef());
    }
}
} // namespace ZOR
