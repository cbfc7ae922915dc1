#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/physics/PhysShapes.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
QD2_DigShapeComponent_Template::~QD2_DigShapeComponent_Template()
{
    delete m_shape;
}

void QD2_DigShapeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (!serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        return;
    u32 mode = m_mode;
    serializer->Serialize("mode", mode);
    m_mode = mode == Fill ? Fill : Dig;
    serializer->Serialize("radius", m_radius);
}

void QD2_DigShapeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("startActive", m_startActive);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("shapeScale", m_shapeScale);
    serializer->Serialize("followActorAngle", m_followActorAngle);
    serializer->Serialize("sendEventToActor", m_sendEventToActor);
    serializer->Serialize("pulseOnEnable", m_pulseOnEnable);
    serializer->Serialize("enableDuration", m_enableDuration);
    serializer->SerializeObject("shape", m_shape, getPhysShapeFactory(), flags);
}

const QD2_DigShapeComponent_Template* QD2_DigShapeComponent::getTemplate() const
{
    return getTemplateAs<QD2_DigShapeComponent_Template>();
}

f32 QD2_DigShapeComponent::actorAngle() const
{
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    const bool follow = tpl == nullptr || tpl->m_followActorAngle;
    return follow && m_actor != nullptr ? m_actor->getAngle() : 0.0f;
}

Vec2d QD2_DigShapeComponent::actorScale() const
{
    return m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
}

void QD2_DigShapeComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
    m_actor->registerEvent(QD2_EventDigEnable::GetClassCRCStatic(), this);
    m_actor->setUpdateGroup(0);
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    m_active = tpl == nullptr || tpl->m_startActive;
    updateAABB();
}

void QD2_DigShapeComponent::onBecomeActive()
{
    updateCurrentPos();
    m_prevPos = m_currentPos;
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    m_offset = tpl != nullptr ? tpl->m_offset : Vec2d(0.0f, 0.0f);
}

void QD2_DigShapeComponent::Update(f32 dt)
{
    m_trail.delay = std::max(m_trail.nextDelay - dt, 1e-5f);
    m_trail.lastCell = m_trail.nextCell;
    updateAABB();
    updateCurrentPos();
    if (m_active || m_pulse)
    {
        if (QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr())
            manager->onMovingDigShape(this);
        m_pulse = false;
    }
    m_prevPos = m_currentPos;
}

void QD2_DigShapeComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
    {
        const u32 marker = static_cast<const AnimGameplayEvent*>(event)->m_name.getId();
        if (marker == k_markerDigOff)
            m_active = false;
        else if (marker == k_markerDigOn)
            m_active = true;
    }
    else if (event->IsClassCRC(QD2_EventDigEnable::GetClassCRCStatic()))
        processEventDigEnable(static_cast<const QD2_EventDigEnable*>(event));
}

void QD2_DigShapeComponent::processEventDigEnable(const QD2_EventDigEnable* event)
{
    if (event == nullptr)
        return;
    if (event->getEnable())
    {
        m_active = true;
        if (getPulseOnEnable())
            m_pulse = true;
    }
    else
    {
        // Switched off, the shape still digs once more.
        m_active = false;
        m_pulse = true;
    }
    if (event->getRadius() >= 0.0f)
        m_radius = event->getRadius();
}

Vec2d QD2_DigShapeComponent::getOffset() const
{
    const Vec2d scale = actorScale();
    f32 bx = m_offset.x * scale.x;
    if (m_actor != nullptr && m_actor->isFlipped())
        bx = -bx;
    const f32 by = m_offset.y * scale.y;
    const f32 angle = actorAngle();
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(bx * c - by * s, by * c + bx * s);
}

Vec2d QD2_DigShapeComponent::getShapePos() const
{
    return (m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f)) + getOffset();
}

void QD2_DigShapeComponent::updateCurrentPos()
{
    const Vec2d pos = getShapePos();
    m_currentPos = Vec3d(pos.x, pos.y, m_actor != nullptr ? m_actor->getDepth() : 0.0f);
}

void QD2_DigShapeComponent::getDigShapeTransformFromPos(Transform2d& out, const Vec2d& pos) const
{
    const f32 angle = actorAngle();
    const Vec2d scale = actorScale();
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    const Vec2d shapeScale = tpl != nullptr ? tpl->m_shapeScale : Vec2d(1.0f, 1.0f);
    out.setFrom(pos, Vec2d(std::cos(angle), std::sin(angle)), Vec2d(scale.x * shapeScale.x, scale.y * shapeScale.y),
                m_actor != nullptr && m_actor->isFlipped());
}

void QD2_DigShapeComponent::getDigShapeTransform(Transform2d& out) const
{
    getDigShapeTransformFromPos(out, getShapePos());
}

const vector<Vec2d, MemoryId::mId_Physics>* QD2_DigShapeComponent::getDigShapePointList() const
{
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || tpl->m_shape == nullptr)
        return nullptr;
    const auto* polygon =
        IRTTIObject::SafeDynamicCast<const PhysShapePolygon>(tpl->m_shape, PhysShapePolygon::GetClassCRCStatic());
    return polygon != nullptr ? &polygon->getVertex() : nullptr;
}

bool QD2_DigShapeComponent::isDigShapePolygon() const
{
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    return tpl != nullptr && tpl->m_shape != nullptr;
}

bool QD2_DigShapeComponent::getSendEventToSelf() const
{
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    return tpl != nullptr && tpl->m_sendEventToActor;
}

bool QD2_DigShapeComponent::getPulseOnEnable() const
{
    const QD2_DigShapeComponent_Template* tpl = getTemplate();
    return tpl != nullptr && tpl->m_pulseOnEnable;
}

void QD2_DigShapeComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    if (const auto* points = getDigShapePointList(); points != nullptr && !points->empty())
    {
        Transform2d xf;
        getDigShapeTransform(xf);
        AABB box(xf.transformPos((*points)[0]));
        for (const Vec2d& p : *points)
            box.grow(xf.transformPos(p));
        m_actor->growAABB(box);
        return;
    }
    const f32 half = m_radius * actorScale().x;
    const Vec2d centre = getShapePos();
    m_actor->growAABB(AABB(centre - Vec2d(half, half), centre + Vec2d(half, half)));
}
} // namespace ZOR
