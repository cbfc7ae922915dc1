#include "gameplay/Components/Misc/ShapeComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/events/CollisionEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
const Vec2d Zero(0.0f, 0.0f);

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

// The first world point of an animation polyline of the current frame, when
// it has one.
bool firstPolylinePoint(AnimLightComponent* anim, StringID name, Vec2d& out)
{
    u32 count = 0;
    AnimPolyline::PolylineType type{};
    const Vec2d* points = anim->getCurrentPolylinePointBuffer(name, &count, &type);
    if (points == nullptr || count == 0)
        return false;
    out = points[0];
    return true;
}
} // namespace

// ---- templates

void ShapeData_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->SerializeObject("shape", m_shape, getPhysShapeFactory(), flags);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("anchorPolyline", m_anchorPolyline);
}

ShapeComponent_Template::~ShapeComponent_Template()
{
    delete m_factoryShape;
    for (ShapeData_Template& entry : m_shapeList)
    {
        delete entry.m_shape;
        entry.m_shape = nullptr;
    }
}

ActorComponent* ShapeComponent_Template::createComponent() const
{
    return new (MemoryId::mId_Component) ShapeComponent();
}

u32 ShapeComponent_Template::getComponentClassCRC() const
{
    return ShapeComponent::GetClassCRCStatic();
}

void ShapeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("defaultPolylineName", m_defaultPolylineName);
    serializer->SerializeObject("factoryShape", m_factoryShape, getPhysShapeFactory(), flags);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("anchorPolyline", m_anchorPolyline);
    serializer->Serialize("proceduralBoneName", m_proceduralBoneName);
    serializer->Serialize("shapeList", m_shapeList, flags);
    serializer->Serialize("useAnimBox", m_useAnimBox);
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("bone3DName", m_bone3DName);
}

// ---- component

ShapeComponent::~ShapeComponent()
{
    delete m_scaledFactoryShape;
    destroyListShapes();
}

void ShapeComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("scale", m_scale);
    serializer->Serialize("useOwnOffsetScale", m_useOwnOffsetScale);
    serializer->Serialize("polylineName", m_polylineName);
}

void ShapeComponent::destroyListShapes()
{
    for (ShapeMap::iterator it = m_shapes.begin(); it != m_shapes.end(); ++it)
    {
        if (m_currentShape == it->second.m_scaledShape)
            m_currentShape = nullptr;
        delete it->second.m_scaledShape;
        it->second.m_scaledShape = nullptr;
    }
    m_shapes.clear();
}

void ShapeComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventQueryPhysShape::GetClassCRCStatic(), this);
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_meshComponent = m_actor->GetComponent<Mesh3DComponent>();
    const ShapeComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return;
    if (tpl->m_factoryShape != nullptr)
        scaleFactoryShape();
    if (!m_polylineName.isValid())
        m_polylineName = tpl->m_defaultPolylineName;

    // A reload makes the copies again: the ones held so far go first (only
    // emptying the map would leak them).
    destroyListShapes();
    const Vec2d listScale = m_scale * m_actor->getScale();
    for (u32 i = 0; i < tpl->m_shapeList.size(); ++i)
    {
        const ShapeData_Template& entry = tpl->m_shapeList[i];
        if (!entry.m_name.isValid() || entry.m_shape == nullptr)
            continue;
        ShapeData& data = m_shapes[entry.m_name];
        // A repeated name: the later entry wins.
        scaleShape(entry.m_shape, &data.m_scaledShape, listScale);
        data.m_templateIndex = i;
    }
    updateShape();
    updateAABB();
}

void ShapeComponent::onFinalizeLoad()
{
    const ShapeComponent_Template* tpl = getTemplate();
    if (tpl != nullptr && m_actor != nullptr && tpl->m_proceduralBoneName.isValid())
        m_bone = ProceduralBone::getBone(m_actor, tpl->m_proceduralBoneName);
}

void ShapeComponent::onResourceReady()
{
    const ShapeComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || !tpl->m_bone3DName.isValid() || m_meshComponent == nullptr)
        return;
    if (const Skeleton3D* skeleton = m_meshComponent->getSkeleton())
        m_bone3DIndex = skeleton->getBoneIndexByName(tpl->m_bone3DName);
}

void ShapeComponent::onActorClearComponents()
{
    m_currentShape = nullptr;
    delete m_scaledFactoryShape;
    m_scaledFactoryShape = nullptr;
    destroyListShapes();
}

void ShapeComponent::scaleShape(const PhysShape* src, PhysShape** dst, const Vec2d& scale) const
{
    if (*dst != nullptr && (*dst)->GetObjectClassCRC() != src->GetObjectClassCRC())
    {
        delete *dst;
        *dst = nullptr;
    }
    if (*dst == nullptr)
    {
        *dst = createPhysShapeOfClass(src);
        if (*dst == nullptr)
        {
            ZOR_LOG_ERROR("shape component: no shape of class %s can be made", src->GetObjectClassName());
            return;
        }
    }
    if (isPolygon(*dst))
        static_cast<PhysShapePolygon*>(*dst)->setFlipped(false);
    PhysShape::CopyShapeScaled(src, *dst, scale);
}

void ShapeComponent::scaleFactoryShape()
{
    const ShapeComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || tpl->m_factoryShape == nullptr || m_actor == nullptr)
        return;
    const Vec2d own = m_useOwnOffsetScale ? m_scale : Vec2d(1.0f, 1.0f);
    scaleShape(tpl->m_factoryShape, &m_scaledFactoryShape, m_actor->getScale() * own);
}

void ShapeComponent::Update(f32)
{
    updateShape();
    updateAABB();
}

void ShapeComponent::updateShape()
{
    m_currentShape = nullptr;
    if (m_actor == nullptr)
        return;
    m_basePos = m_posOverride != Zero ? m_posOverride : m_actor->get2DPos();
    const ShapeComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return;
    if (tpl->m_factoryShape != nullptr || m_animComponent == nullptr || !m_polylineName.isValid())
    {
        if (m_currentShapeName.isValid())
            updateCurrentShape();
        else if (!tpl->m_useAnimBox)
            updateFactoryShape();
        else if (m_animComponent != nullptr)
        {
            AABB box(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
            m_animComponent->fillAnimsAABBLocal(box);
            if (!box.isValid())
                return;
            const Vec2d& lo = box.getMin();
            const Vec2d& hi = box.getMax();
            const Vec2d corners[4] = {lo, Vec2d(lo.x, hi.y), hi, Vec2d(hi.x, lo.y)};
            m_animBoxPolygon.setFlipped(false);
            m_animBoxPolygon.setPoints(corners, 4);
            m_currentShape = &m_animBoxPolygon;
        }
    }
    else if (m_actor->hasStatus(Pickable::Status_Loaded))
        updatePolylineShape();
}

bool ShapeComponent::getPolylinePoints(const Vec2d*& points, u32& count) const
{
    points = nullptr;
    count = 0;
    if (m_animComponent == nullptr || !m_animComponent->isLoaded())
        return false;
    AnimPolyline::PolylineType type{};
    points = m_animComponent->getCurrentPolylinePointBuffer(m_polylineName, &count, &type);
    return points != nullptr && count >= 2;
}

void ShapeComponent::updatePolylineShape()
{
    const Vec2d* points = nullptr;
    u32 count = 0;
    if (getPolylinePoints(points, count))
    {
        updatePolylineShapePoints(points, count);
        m_currentShape = &m_polylinePolygon;
    }
    else
        m_polylinePolygon.setPoints(nullptr, 0);
}

void ShapeComponent::updatePolylineShapePoints(const Vec2d* points, u32 count)
{
    const Vec2d origin = m_actor->get2DPos();
    const f32 c = std::cos(m_actor->getAngle());
    const f32 s = std::sin(m_actor->getAngle());
    const f32 k = c * c + s * s;
    const bool flipped = m_actor->isFlipped();
    m_polylinePoints.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        // A flipped actor's points run the other way: reversing them keeps
        // the polygon clockwise.
        const Vec2d& w = points[flipped ? count - 1 - i : i];
        const Vec2d d = w - origin;
        m_polylinePoints[i] = k < 1e-5f ? Zero : Vec2d((c * d.x + s * d.y) / k, (-s * d.x + c * d.y) / k);
    }
    m_polylinePolygon.setFlipped(false);
    m_polylinePolygon.setPoints(m_polylinePoints.data(), count);
}

Vec2d ShapeComponent::actorSpaceOffset(const Vec2d& offset, bool flipped) const
{
    const Vec2d scale = m_actor->getScale();
    const Vec2d o(flipped ? -offset.x * scale.x : offset.x * scale.x, offset.y * scale.y);
    return turned(o, m_actor->getAngle());
}

void ShapeComponent::updateFactoryShape()
{
    if (m_scaledFactoryShape == nullptr)
        return;
    const ShapeComponent_Template* tpl = getTemplate();
    if (m_animComponent != nullptr && tpl->m_anchorPolyline.isValid())
    {
        if (!m_actor->hasStatus(Pickable::Status_Loaded) ||
            !firstPolylinePoint(m_animComponent, tpl->m_anchorPolyline, m_basePos))
            return;
    }
    else if (m_bone != nullptr)
        m_basePos = Vec2d(m_bone->getPos().x, m_bone->getPos().y);
    else if (!tpl->m_boneName.isValid())
    {
        Vec3d bonePos;
        if (m_bone3DIndex != -1 && m_meshComponent != nullptr &&
            m_meshComponent->getBoneGlobalPos(m_bone3DIndex, bonePos))
            m_basePos = Vec2d(bonePos.x, bonePos.y);
    }
    else if (m_animComponent != nullptr)
    {
        const i32 index = m_animComponent->getBoneIndex(tpl->m_boneName);
        Vec2d bonePos;
        if (index != -1 && m_animComponent->getBonePos(static_cast<u32>(index), bonePos, false))
            m_basePos = bonePos;
    }
    const bool flipped = m_actor->isFlipped();
    if (tpl->m_offset != Zero)
        m_basePos += actorSpaceOffset(tpl->m_offset, flipped);
    if (isPolygon(m_scaledFactoryShape))
        static_cast<PhysShapePolygon*>(m_scaledFactoryShape)->setFlipped(flipped);
    m_currentShape = m_scaledFactoryShape;
}

void ShapeComponent::updateCurrentShape()
{
    if (!m_currentShapeName.isValid())
        return;
    ShapeMap::iterator found = m_shapes.find(m_currentShapeName);
    const ShapeComponent_Template* tpl = getTemplate();
    if (found == m_shapes.end() || found->second.m_templateIndex >= tpl->m_shapeList.size())
        return;
    const ShapeData_Template& entry = tpl->m_shapeList[found->second.m_templateIndex];
    const bool flipped = m_actor->isFlipped() && m_animComponent != nullptr;
    if (entry.m_anchorPolyline.isValid())
    {
        if (m_animComponent == nullptr || !firstPolylinePoint(m_animComponent, entry.m_anchorPolyline, m_basePos))
            return;
    }
    if (entry.m_offset != Zero)
        m_basePos += actorSpaceOffset(entry.m_offset, flipped);
    PhysShape* shape = found->second.m_scaledShape;
    if (isPolygon(shape))
        static_cast<PhysShapePolygon*>(shape)->setFlipped(flipped);
    m_currentShape = shape;
}

Vec2d ShapeComponent::getShapePos() const
{
    if (!m_useOwnOffsetScale || m_actor == nullptr)
        return m_basePos;
    return m_basePos + turned(m_offset * m_actor->getScale(), m_actor->getAngle());
}

void ShapeComponent::updateAABB()
{
    if (m_currentShape == nullptr || m_actor == nullptr)
        return;
    const Vec2d pos = getShapePos();
    AABB box;
    m_currentShape->calculateAABB(pos, pos, m_actor->getAngle(), box);
    m_actor->growAABB(box);
}

void ShapeComponent::getLocalAABB(AABB& out) const
{
    if (m_currentShape == nullptr || m_actor == nullptr)
    {
        out = AABB(m_offset);
        return;
    }
    AABB box;
    m_currentShape->calculateAABB(Zero, Zero, 0.0f, box);
    // A zero scale component leaves that axis as it is rather than dividing
    // by it.
    const Vec2d scale = m_actor->getScale();
    const Vec2d divisor(scale.x != 0.0f ? scale.x : 1.0f, scale.y != 0.0f ? scale.y : 1.0f);
    out = AABB(box.getMin() / divisor + m_offset);
    out.grow(box.getMax() / divisor + m_offset);
}

void ShapeComponent::setShape(StringID name)
{
    if (!name.isValid() || name == m_currentShapeName)
        return;
    if (m_shapes.find(name) != m_shapes.end())
        m_currentShapeName = name;
}

void ShapeComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventQueryPhysShape::GetClassCRCStatic()))
        return;
    EventQueryPhysShape* query = static_cast<EventQueryPhysShape*>(event);
    query->setShape(m_scaledFactoryShape);
    if (m_currentShape != nullptr && m_actor != nullptr)
    {
        query->setPosition(getShapePos());
        query->setAngle(m_actor->getAngle());
    }
}
} // namespace ZOR
