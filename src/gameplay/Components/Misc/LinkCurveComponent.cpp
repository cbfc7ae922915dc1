#include "gameplay/Components/Misc/LinkCurveComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <array>
#include <cmath>
#include <iterator>

namespace ZOR
{
void LinkCurveComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PatchCurveComponent_Template");
    PatchCurveComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PatchCurveComponent_Template");
}

LinkCurveComponent::LinkCurveComponent()
{
    m_patches.setDivMode(BezierDiv_4xPerPatch);
}

void LinkCurveComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    PatchCurveComponent::onActorLoaded(hotReload);
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

void LinkCurveComponent::onResourceLoaded()
{
    PatchCurveComponent::onResourceLoaded();
    m_patches.onResourceLoaded();
}

void LinkCurveComponent::onUnloadResources()
{
    m_patches.onUnloadResources();
    PatchCurveComponent::onUnloadResources();
}

void LinkCurveComponent::Update(f32 dt)
{
    PatchCurveComponent::Update(dt);
    AIUtils::growAABB(m_linkComponent);
}

void LinkCurveComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    buildPatches();
    m_patches.batchPrimitives(views, m_actor->getRef());
}

void LinkCurveComponent::buildPatches()
{
    const PatchCurveComponent_Template* tpl = getPatchCurveTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;

    // This frame's drawn children.
    std::array<Actor*, MaxDrawnChildren> drawn{};
    u32 drawnCount = 0;
    if (m_linkComponent != nullptr)
    {
        const StringID noCurve(NoCurveTagId);
        for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
        {
            if (drawnCount == MaxDrawnChildren)
                break;
            Pickable* object = m_linkComponent->getChildObject(entry.m_path);
            if (object == nullptr || !object->IsClassCRC(ActorRef::ActorClassCRC) || entry.hasTag(noCurve))
                continue;
            drawn[drawnCount++] = static_cast<Actor*>(object);
        }
    }
    for (auto it = m_children.begin(); it != m_children.end();)
    {
        bool kept = false;
        for (u32 i = 0; i < drawnCount && !kept; ++i)
            kept = drawn[i]->getRef() == it->first;
        it = kept ? std::next(it) : m_children.erase(it);
    }
    for (u32 i = 0; i < drawnCount; ++i)
        m_children.emplace(ActorRef(drawn[i]->getRef()), ChildData());

    m_patches.m_material = &tpl->m_material;
    m_patches.setPassFilterFlag(GFXPrimitive::DefaultPassFilterFlags);
    m_patches.addPassFilterFlag(tpl->m_material, m_primitiveParam.m_occludeInfo);
    m_patches.m_depth = m_actor->getDepth() + tpl->m_zOffset;
    m_patches.setCommonParam(m_primitiveParam);
    m_patches.clearList();

    const Vec2d parent = getAttachPosition(*m_actor, m_animComponent, tpl->m_parentBone);
    const Vec2d parentNormal = getParentNormal();
    for (u32 i = 0; i < drawnCount; ++i)
    {
        Actor* child = drawn[i];
        const auto found = m_children.find(ActorRef(child->getRef()));
        const f32 factor = found != m_children.end() ? found->second.m_alphaFactor : 1.0f;
        if (factor == 0.0f)
            continue;
        const Vec2d end = getAttachPosition(*child, child->GetComponent<AnimLightComponent>(), tpl->m_childBone);
        const f32 length = (parent - end).norm();
        if (length <= MinBandLength)
            continue;
        const Vec2d childNormal = getChildNormal(child->getAngle(), parent, end);

        BezierPatchParams params;
        params.m_points[0].m_pos = parent;
        params.m_points[1].m_pos = parent + parentNormal * (length * 0.5f);
        params.m_points[2].m_pos = end + childNormal * (length * 0.5f);
        params.m_points[3].m_pos = end;
        params.m_points[0].m_width = tpl->m_startWidth;
        params.m_points[3].m_width = tpl->m_endWidth;
        Color color = m_primitiveParam.m_colorFactor;
        color.m_a *= factor;
        params.m_startColor = color;
        params.m_endColor = color;
        computeCommonData(parent, end, params.m_points[0].m_u, params.m_points[3].m_u);

        if (tpl->m_invSegmentLength > 0.0f)
        {
            const Bezier4<Vec2d> curve = params.getPosCurve();
            f32 curveLength = 0.0f;
            Vec2d previous = curve.m_p0;
            for (u32 k = 1; k <= LengthSteps; ++k)
            {
                const Vec2d current = curve.getPos(static_cast<f32>(k) / static_cast<f32>(LengthSteps));
                curveLength += (current - previous).norm();
                previous = current;
            }
            const f32 count = std::floor(curveLength * tpl->m_invSegmentLength);
            params.m_segmentCount = !(count >= 1.0f)                             ? 1u
                                    : count >= static_cast<f32>(MaxSegmentCount) ? MaxSegmentCount
                                                                                 : static_cast<u32>(count);
        }
        if (params.computeMidUvWidthValues())
            m_patches.addBezierPatchToList(params);
    }
}
} // namespace ZOR
