#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PolyLine.h"

#include <cmath>

namespace ZOR
{
namespace
{
bool isPolygon(const PhysShape* shape)
{
    return shape != nullptr && shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic());
}

Vec2d turned(const Vec2d& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

f32 length(const Vec2d& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// ---- template

ShapeDetectorComponent_Template::~ShapeDetectorComponent_Template()
{
    delete m_shape;
}

void ShapeDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DetectorComponent_Template");
    DetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DetectorComponent_Template");
    serializer->SerializeObject("shape", m_shape, getPhysShapeFactory(), flags);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("shapePosPolyline", m_shapePosPolyline);
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("proceduralBone", m_proceduralBone);
    serializer->Serialize("shapePolyline", m_shapePolyline);
    serializer->Serialize("offsetPolyline", m_offsetPolyline);
    serializer->Serialize("positionPolyline", m_positionPolyline);
    serializer->Serialize("shapeIsPolyline", m_shapeIsPolyline);
}

// ---- component

ShapeDetectorComponent::ShapeDetectorComponent() = default;

ShapeDetectorComponent::~ShapeDetectorComponent()
{
    delete m_factoryShape;
    delete m_polyline;
}

const ShapeDetectorComponent_Template* ShapeDetectorComponent::getTemplate() const
{
    return getTemplateAs<ShapeDetectorComponent_Template>();
}

void ShapeDetectorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DetectorComponent");
    DetectorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DetectorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("instanceOffset", m_instanceOffset);
        serializer->Serialize("instanceScale", m_instanceScale);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, 0xC0))
        serializer->Serialize("useInstanceTransform", m_useInstanceTransform);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("useEditableShape", m_useEditableShape);
    if (serializer->OpenGroup(""))
    {
        m_editableShape.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

Vec2d ShapeDetectorComponent::getShapePos() const
{
    if (!m_useInstanceTransform || m_actor == nullptr)
        return m_basePos;
    const Vec2d scale = m_actor->getScale();
    return m_basePos + turned(Vec2d(m_instanceOffset.x * scale.x, m_instanceOffset.y * scale.y), m_actor->getAngle());
}

Vec2d ShapeDetectorComponent::getShapeScale() const
{
    const Vec2d actorScale = m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
    const Vec2d own = m_useInstanceTransform ? m_instanceScale : Vec2d(1.0f, 1.0f);
    return Vec2d(actorScale.x * m_scaleFactor * own.x, actorScale.y * m_scaleFactor * own.y);
}

void ShapeDetectorComponent::getLocalAABB(AABB& out) const
{
    const PhysShape* shape = getActiveShape();
    if (shape == nullptr)
        return;
    shape->calculateAABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), 0.0f, out);
    const Vec2d actorScale = m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
    const Vec2d div(actorScale.x * m_scaleFactor, actorScale.y * m_scaleFactor);
    Vec2d lo = out.getMin();
    Vec2d hi = out.getMax();
    lo = Vec2d(lo.x / div.x, lo.y / div.y);
    hi = Vec2d(hi.x / div.x, hi.y / div.y);
    if (m_useInstanceTransform)
    {
        lo += m_instanceOffset;
        hi += m_instanceOffset;
    }
    out = AABB(lo, hi);
}

void ShapeDetectorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    DetectorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_basePos = m_actor->get2DPos();
    if (m_polyline == nullptr)
        m_polyline = new (MemoryId::mId_Physics) PolyLine();
    m_polylineShape.setPolyline(m_polyline);
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    if (tpl != nullptr && tpl->m_shape != nullptr)
    {
        rescaleFactoryShape();
        factoryPath(true);
        growActorBox();
    }
    if (m_useEditableShape && m_editableShape.getShape() == nullptr)
        m_editableShape.initialize(m_actor, m_currentShape);
    m_actor->registerEvent(EventQueryPhysShape::GetClassCRCStatic(), this);
}

void ShapeDetectorComponent::onBecomeActive()
{
    DetectorComponent::onBecomeActive();
    if (m_useEditableShape)
        m_editableShape.onBecomeActive(this);
}

void ShapeDetectorComponent::onBecomeInactive()
{
    DetectorComponent::onBecomeInactive();
    if (m_useEditableShape)
        m_editableShape.onBecomeInactive(this);
}

void ShapeDetectorComponent::onResourceReady()
{
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    if (tpl != nullptr && m_animComponent != nullptr && tpl->m_boneName.isValid())
        m_boneIndex = m_animComponent->getBoneIndex(tpl->m_boneName);
}

void ShapeDetectorComponent::onFinalizeLoad()
{
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    if (tpl != nullptr && m_actor != nullptr && tpl->m_proceduralBone.isValid())
        m_proceduralBonePtr = ProceduralBone::getBone(m_actor, tpl->m_proceduralBone);
}

void ShapeDetectorComponent::onCheckpointLoaded()
{
    DetectorComponent::onCheckpointLoaded();
    if (m_actor != nullptr)
        m_basePos = m_actor->get2DPos();
}

void ShapeDetectorComponent::onActorClearComponents()
{
    delete m_factoryShape;
    m_factoryShape = nullptr;
    m_currentShape = nullptr;
    m_polygonShape.setPoints(nullptr, 0);
}

void ShapeDetectorComponent::onEvent(Event* event)
{
    DetectorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventQueryPhysShape::GetClassCRCStatic()))
        return;
    auto* query = static_cast<EventQueryPhysShape*>(event);
    query->setShape(getActiveShape());
    query->setPosition(getShapePos());
    query->setAngle(m_actor != nullptr ? m_actor->getAngle() : 0.0f);
}

void ShapeDetectorComponent::Update(f32)
{
    updateShape(false);
}

void ShapeDetectorComponent::onSceneActive()
{
    updateShape(true);
}

void ShapeDetectorComponent::updateShape(bool skipAnim)
{
    m_currentShape = nullptr;
    if (m_actor == nullptr)
        return;
    m_basePos = m_actor->get2DPos();
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return;
    if (!tpl->m_shapePolyline.isValid() && !tpl->m_offsetPolyline.isValid() && !tpl->m_positionPolyline.isValid())
        factoryPath(skipAnim);
    else
        animationPath(skipAnim);
    if (!growActorBox())
        m_actorsInside.resize(0);
}

bool ShapeDetectorComponent::growActorBox()
{
    const PhysShape* shape = getActiveShape();
    if (shape == nullptr || m_actor == nullptr)
        return false;
    const Vec2d pos = getShapePos();
    AABB box;
    shape->calculateAABB(pos, pos, m_actor->getAngle(), box);
    m_actor->growAABB(box);
    return true;
}

void ShapeDetectorComponent::rescaleFactoryShape()
{
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || tpl->m_shape == nullptr)
        return;
    if (m_factoryShape != nullptr && m_factoryShape->GetObjectClassCRC() != tpl->m_shape->GetObjectClassCRC())
    {
        if (m_currentShape == m_factoryShape)
            m_currentShape = nullptr;
        delete m_factoryShape;
        m_factoryShape = nullptr;
    }
    if (m_factoryShape == nullptr)
    {
        m_factoryShape = createPhysShapeOfClass(tpl->m_shape);
        if (m_factoryShape == nullptr)
        {
            ZOR_LOG_ERROR("shape detector: no shape of class %s can be made", tpl->m_shape->GetObjectClassName());
            return;
        }
    }
    if (isPolygon(m_factoryShape))
        static_cast<PhysShapePolygon*>(m_factoryShape)->setFlipped(false);
    PhysShape::CopyShapeScaled(tpl->m_shape, m_factoryShape, getShapeScale());
}

void ShapeDetectorComponent::factoryPath(bool skipAnim)
{
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    if (m_factoryShape == nullptr || tpl == nullptr || m_actor == nullptr)
        return;
    if (m_animComponent != nullptr && tpl->m_shapePosPolyline.isValid())
    {
        m_basePos = m_actor->get2DPos();
        if (!skipAnim)
        {
            u32 count = 0;
            AnimPolyline::PolylineType type{};
            const Vec2d* points =
                m_animComponent->getCurrentPolylinePointBuffer(tpl->m_shapePosPolyline, &count, &type);
            if (points == nullptr || count == 0)
                return;
            m_basePos = points[0];
        }
    }
    else if (m_proceduralBonePtr != nullptr)
    {
        const Vec3d& pos = m_proceduralBonePtr->getPos();
        m_basePos = Vec2d(pos.x, pos.y);
        const Vec2d& a = m_proceduralBonePtr->getXAxis();
        const Vec2d& b = m_proceduralBonePtr->getYAxis();
        const f32 la = length(a);
        m_scaleFactor = (la < 1e-5f || length(b) < 1e-5f) ? 0.0f : (a.x * (a.x + b.x) + a.y * (a.y + b.y)) / la;
        rescaleFactoryShape();
    }
    else if (m_animComponent != nullptr && m_boneIndex != -1)
    {
        Vec2d bonePos;
        if (m_animComponent->getBonePos(static_cast<u32>(m_boneIndex), bonePos, false))
            m_basePos = bonePos;
        Vec2d boneScale;
        if (m_animComponent->getBoneScale(static_cast<u32>(m_boneIndex), boneScale))
            m_scaleFactor = boneScale.x;
        rescaleFactoryShape();
    }
    const bool flipped = m_actor->isFlipped();
    if (tpl->m_offset.x != 0.0f || tpl->m_offset.y != 0.0f)
    {
        const Vec2d scale = m_actor->getScale();
        const Vec2d o(tpl->m_offset.x * scale.x * m_scaleFactor, tpl->m_offset.y * scale.y * m_scaleFactor);
        const f32 angle = m_actor->getAngle();
        Vec2d d(std::cos(angle), std::sin(angle));
        const Vec2d n(-d.y, d.x);
        if (flipped)
            d = Vec2d(-d.x, -d.y);
        m_basePos += Vec2d(o.x * d.x + o.y * n.x, o.x * d.y + o.y * n.y);
    }
    if (isPolygon(m_factoryShape))
        static_cast<PhysShapePolygon*>(m_factoryShape)->setFlipped(flipped);
    m_currentShape = m_factoryShape;
}

void ShapeDetectorComponent::animationPath(bool skipAnim)
{
    const ShapeDetectorComponent_Template* tpl = getTemplate();
    const Vec2d* points = nullptr;
    u32 count = 0;
    if (m_animComponent != nullptr && !skipAnim)
    {
        AnimPolyline::PolylineType type{};
        if (tpl->m_positionPolyline.isValid())
        {
            u32 positionCount = 0;
            const Vec2d* first =
                m_animComponent->getCurrentPolylinePointBuffer(tpl->m_positionPolyline, &positionCount, &type);
            if (first != nullptr && positionCount != 0)
                m_basePos = first[0];
        }
        if (tpl->m_shapePolyline.isValid())
            points = m_animComponent->getCurrentPolylinePointBuffer(tpl->m_shapePolyline, &count, &type);
    }
    if (points == nullptr || count == 0)
    {
        m_polygonShape.setPoints(nullptr, 0);
        if (m_polyline != nullptr)
            m_polyline->clear();
        factoryPath(skipAnim);
        return;
    }
    const bool flipped = m_actor->isFlipped();
    if (tpl->m_shapeIsPolyline)
    {
        if (m_polyline == nullptr)
            return;
        m_polyline->clear();
        for (u32 i = 0; i < count; ++i)
            m_polyline->addPoint(points[flipped ? count - 1 - i : i]);
        m_polyline->executeRecomputeData();
        m_currentShape = &m_polylineShape;
        return;
    }
    const Vec2d p = m_actor->get2DPos();
    const f32 angle = m_actor->getAngle();
    const Vec2d d(std::cos(angle), std::sin(angle));
    const Vec2d n(-d.y, d.x);
    const f32 k = d.x * d.x + d.y * d.y;
    m_localPoints.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        const Vec2d q = points[flipped ? count - 1 - i : i] - p;
        m_localPoints[i] =
            k < 1e-5f ? Vec2d(0.0f, 0.0f) : Vec2d((q.x * d.x + q.y * d.y) / k, (q.x * n.x + q.y * n.y) / k);
    }
    m_polygonShape.setFlipped(false);
    m_polygonShape.setPoints(m_localPoints.data(), count);
    m_currentShape = &m_polygonShape;
}
} // namespace ZOR
