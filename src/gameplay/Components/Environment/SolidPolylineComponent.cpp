#include "gameplay/Components/Environment/SolidPolylineComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/StimsManager.h"

namespace ZOR
{
void SolidPolylineComponent_Template::SolidEdgeData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("boneId", m_boneId);
    serializer->Serialize("minDistance", m_minDistance);
}

void SolidPolylineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent_Template");
    PolylineComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent_Template");
    serializer->Serialize("solidEdges", m_solidEdges, flags);
}

void SolidPolylineComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent");
    PolylineComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent");
}

const SolidPolylineComponent_Template* SolidPolylineComponent::getSolidTemplate() const
{
    return getTemplateAs<SolidPolylineComponent_Template>();
}

void SolidPolylineComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    PolylineComponent::onActorLoaded(hotReload);
    const SolidPolylineComponent_Template* tpl = getSolidTemplate();
    m_edgeStates.clear();
    if (tpl != nullptr)
        m_edgeStates.resize(tpl->m_solidEdges.size());
}

void SolidPolylineComponent::readModel()
{
    PolylineComponent::readModel();
    const SolidPolylineComponent_Template* tpl = getSolidTemplate();
    if (!m_modelRead || tpl == nullptr || m_edgeStates.empty() || tpl->m_solidEdges.empty())
        return;
    const u32 count = std::min<u32>(m_edgeStates.size(), tpl->m_solidEdges.size());
    for (u32 i = 0; i < count; ++i)
    {
        SolidEdgeData& state = m_edgeStates[i];
        const i32 index = m_animComponent->getBoneIndex(tpl->m_solidEdges[i].m_boneId);
        state.m_boneIndex = index >= 0 ? static_cast<u32>(index) : InvalidIndex;
        if (state.m_boneIndex == InvalidIndex)
            continue;
        m_animComponent->getBonePos(state.m_boneIndex, state.m_previousStart, false);
        m_animComponent->getBonePos(state.m_boneIndex, state.m_previousEnd, true);
    }
}

void SolidPolylineComponent::processAnimUpdated(EventAnimUpdated* event)
{
    PolylineComponent::processAnimUpdated(event);
    const SolidPolylineComponent_Template* tpl = getSolidTemplate();
    if (tpl == nullptr || m_animComponent == nullptr || m_actor == nullptr)
        return;
    StimsManager* stims = Singletons::m_this != nullptr ? Singletons::m_this->m_stimsManager : nullptr;
    const u32 count = std::min<u32>(m_edgeStates.size(), tpl->m_solidEdges.size());
    for (u32 i = 0; i < count; ++i)
    {
        SolidEdgeData& state = m_edgeStates[i];
        if (state.m_boneIndex == InvalidIndex)
            continue;
        Vec2d start = state.m_previousStart;
        Vec2d end = state.m_previousEnd;
        m_animComponent->getBonePos(state.m_boneIndex, start, false);
        m_animComponent->getBonePos(state.m_boneIndex, end, true);
        const Vec2d d = start - state.m_previousStart;
        const f32 length = d.norm();
        // Positive when the start moved towards the bone's left side.
        const f32 side = (end - start).cross(d);
        if (length * (side > 0.0f ? 1.0f : -1.0f) > tpl->m_solidEdges[i].m_minDistance)
        {
            if (side > 0.0f)
            {
                m_sweepPoints[0] = state.m_previousStart;
                m_sweepPoints[1] = state.m_previousEnd;
                m_sweepPoints[2] = end;
                m_sweepPoints[3] = start;
            }
            else
            {
                m_sweepPoints[0] = start;
                m_sweepPoints[1] = end;
                m_sweepPoints[2] = state.m_previousEnd;
                m_sweepPoints[3] = state.m_previousStart;
            }
            m_sweepShape.setPoints(m_sweepPoints, 4);
            if (SolidStim* stim = stims != nullptr ? stims->requestStim<SolidStim>(&m_sweepShape) : nullptr)
            {
                stim->setPos(Vec2d(0.0f, 0.0f));
                stim->setPrevPos(Vec2d(0.0f, 0.0f));
                stim->setAngle(0.0f);
                stim->setDepth(m_actor->getDepth());
                stim->setSender(m_actor->getRef());
                stim->setMoveDir(length > 0.00001f ? d / length : Vec2d(0.0f, 0.0f));
                stims->sendStim(stim);
            }
        }
        state.m_previousStart = start;
        state.m_previousEnd = end;
    }
}
} // namespace ZOR
