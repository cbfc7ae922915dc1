#include "gameplay/Components/Misc/Trail3DComponent.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
void Trail3DComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("trails", m_trails, flags);
    serializer->Serialize("startEmitting", m_startEmitting);
    serializer->Serialize("draw2D", m_draw2D);
    serializer->Serialize("freezeDepth", m_freezeDepth);
}

void Trail3DComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    for (Trail_Template& trail : m_trails)
        trail.onLoaded(getTemplateResources());
}

void Trail3DComponent_Template::onTemplateDelete(bool keep)
{
    for (Trail_Template& trail : m_trails)
        trail.onUnLoaded(getTemplateResources());
    GraphicComponent_Template::onTemplateDelete(keep);
}

bool Trail3DComponent::needsDraw() const
{
    const auto* tpl = getTemplateAs<Trail3DComponent_Template>();
    return tpl == nullptr || !tpl->m_draw2D;
}

bool Trail3DComponent::needsDraw2D() const
{
    const auto* tpl = getTemplateAs<Trail3DComponent_Template>();
    return tpl != nullptr && tpl->m_draw2D;
}

void Trail3DComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const auto* tpl = getTemplateAs<Trail3DComponent_Template>();
    m_emitting = tpl == nullptr || tpl->m_startEmitting;
    m_trailList.clear();
    if (tpl != nullptr && m_trailList.resize(tpl->m_trails.size()))
    {
        for (u32 i = 0; i < m_trailList.size(); ++i)
        {
            m_trailList[i].setTemplate(&tpl->m_trails[i]);
            m_trailList[i].set2D(tpl->m_draw2D);
            m_trailList[i].initData();
        }
    }
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrail::GetClassCRCStatic(), this);
    m_captureDepth = true;
}

void Trail3DComponent::onBecomeActive()
{
    GraphicComponent::onBecomeActive();
    captureDepthIfAsked();
}

void Trail3DComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    m_trailList.clear();
}

void Trail3DComponent::captureDepthIfAsked()
{
    if (!m_captureDepth || m_actor == nullptr)
        return;
    m_capturedDepth = m_actor->getDepth();
    const auto* tpl = getTemplateAs<Trail3DComponent_Template>();
    if (tpl == nullptr || tpl->m_freezeDepth)
        m_captureDepth = false;
}

void Trail3DComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventTrail::GetClassCRCStatic()))
        processTrailEvent(*static_cast<const EventTrail*>(event));
}

void Trail3DComponent::processTrailEvent(const EventTrail& event)
{
    if (event.getTrailIndex() != -1)
    {
        for (u32 i = 0; i < m_trailList.size(); ++i)
        {
            if (static_cast<i32>(i) != event.getTrailIndex())
                m_trailList[i].setEnabled(false);
        }
    }
    if (event.getApplyColor())
    {
        for (Trail& trail : m_trailList)
            trail.setColor(event.getColor());
    }
    if (event.getShow())
    {
        if (!m_emitting)
        {
            clear(true, false);
        }
        else if (m_fading)
        {
            m_fading = false;
            for (Trail& trail : m_trailList)
                trail.multiplyColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    else if (event.getHideAtOnce())
    {
        if (m_emitting || m_fading)
            clear(false, false);
    }
    else if (m_emitting && !m_fading)
    {
        m_fading = true;
        for (Trail& trail : m_trailList)
            trail.startFade();
    }
}

void Trail3DComponent::clear(bool emitting, bool fading)
{
    m_emitting = emitting;
    m_fading = fading;
    m_captureDepth = true;
    for (Trail& trail : m_trailList)
        trail.clear();
}

Vec3d Trail3DComponent::getAttachPoint() const
{
    if (m_actor == nullptr)
        return Vec3d(0.0f, 0.0f, 0.0f);
    const Vec3d pos = m_actor->getPos();
    const auto* tpl = getTemplateAs<GraphicComponent_Template>();
    const Vec2d offset = tpl != nullptr ? tpl->m_offset : Vec2d(0.0f, 0.0f);
    const f32 a = m_actor->getAngle();
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return Vec3d(pos.x + offset.x * c - offset.y * s, pos.y + offset.x * s + offset.y * c, pos.z);
}

void Trail3DComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_fading)
    {
        bool stillFading = false;
        for (Trail& trail : m_trailList)
        {
            if (trail.isEnabled() && trail.fade(dt))
                stillFading = true;
        }
        if (!stillFading)
        {
            m_emitting = false;
            m_fading = false;
            return;
        }
    }
    if (m_emitting)
    {
        const Vec3d at = getAttachPoint();
        const f32 angle = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
        for (Trail& trail : m_trailList)
        {
            if (!trail.isEnabled())
                continue;
            trail.addPoint(at, angle);
            trail.setCommonParam(m_primitiveParam);
            trail.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
        }
    }
    if ((m_emitting || m_fading) && m_actor != nullptr)
    {
        AABB box = m_actor->getAABB();
        for (Trail& trail : m_trailList)
        {
            if (!trail.isEnabled())
                continue;
            trail.setAlphaMultiplier(getAlpha());
            trail.update();
            trail.updateAABB(box);
        }
        m_actor->growAABB(box);
    }
}

void Trail3DComponent::batchPrimitives(const vector<View*>& views)
{
    if (!(m_emitting || m_fading) || m_actor == nullptr)
        return;
    captureDepthIfAsked();
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const f32 depth = m_capturedDepth + getDepthOffset();
    for (u32 k = 0; k < m_trailList.size(); ++k)
    {
        if (!m_trailList[k].isEnabled())
            continue;
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(
            views, &m_trailList[k], depth + TrailDepthStep * static_cast<f32>(k), m_actor->getRef());
    }
}

void Trail3DComponent::batchPrimitives2D(const vector<View*>& views)
{
    if (!(m_emitting || m_fading) || m_actor == nullptr)
        return;
    captureDepthIfAsked();
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    for (Trail& trail : m_trailList)
    {
        if (trail.isEnabled())
            adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(views, &trail, 0.0f, m_actor->getRef());
    }
}
} // namespace ZOR
