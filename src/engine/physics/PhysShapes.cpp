#include "engine/physics/PhysShapes.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// The base group of a shape class, holding nothing.
void serializeEmptyBase(CSerializerObject* serializer, const char* name)
{
    serializer->OpenGroupSuper(name);
    serializer->CloseGroupSuper(name);
}

AABB boxOfPositions(const Vec2d& pos, const Vec2d& prevPos)
{
    AABB box(pos);
    box.grow(prevPos);
    return box;
}
} // namespace

// ---- PhysShape

void PhysShape::CopyShape(const PhysShape* src, PhysShape* dst)
{
    if (src == nullptr || dst == nullptr || src == dst || src->GetObjectClassCRC() != dst->GetObjectClassCRC())
        return;
    switch (src->GetObjectClassCRC())
    {
    case PhysShapeCircle::GetClassCRCStatic():
        static_cast<PhysShapeCircle*>(dst)->setRadius(static_cast<const PhysShapeCircle*>(src)->getRadius());
        break;
    case PhysShapeBox::GetClassCRCStatic():
    {
        // The extent first: setExtent would otherwise rebuild the corners
        // copied after it.
        const PhysShapeBox* box = static_cast<const PhysShapeBox*>(src);
        static_cast<PhysShapeBox*>(dst)->setExtent(box->getExtent());
        box->copyTo(static_cast<PhysShapeBox*>(dst));
        break;
    }
    case PhysShapePolygon::GetClassCRCStatic():
        static_cast<const PhysShapePolygon*>(src)->copyTo(static_cast<PhysShapePolygon*>(dst));
        break;
    default:
        break;
    }
}

void PhysShape::CopyShapeScaled(const PhysShape* src, PhysShape* dst, const Vec2d& scale)
{
    if (src == nullptr || dst == nullptr || src == dst || src->GetObjectClassCRC() != dst->GetObjectClassCRC())
        return;
    switch (src->GetObjectClassCRC())
    {
    case PhysShapeCircle::GetClassCRCStatic():
    {
        // A mirrored owner (negative scale) still gets a positive radius: a
        // negative one would make the circle invalid and its bounds inverted.
        const f32 factor = std::fabs(std::max(scale.x, scale.y));
        static_cast<PhysShapeCircle*>(dst)->setRadius(static_cast<const PhysShapeCircle*>(src)->getRadius() * factor);
        break;
    }
    case PhysShapeBox::GetClassCRCStatic():
        static_cast<PhysShapeBox*>(dst)->setExtent(static_cast<const PhysShapeBox*>(src)->getExtent() * scale);
        break;
    case PhysShapePolygon::GetClassCRCStatic():
        static_cast<const PhysShapePolygon*>(src)->copyToScaled(static_cast<PhysShapePolygon*>(dst), scale);
        break;
    default:
        break;
    }
}

void PhysShape::registerFactoryClasses(ObjectFactory& factory)
{
    factory.RegisterObject<PhysShapeCircle>(PhysShapeCircle::GetClassCRCStatic());
    factory.RegisterObject<PhysShapePolygon>(PhysShapePolygon::GetClassCRCStatic());
    factory.RegisterObject<PhysShapeBox>(PhysShapeBox::GetClassCRCStatic());
    factory.RegisterObject<PhysShapePolyline>(PhysShapePolyline::GetClassCRCStatic());
}

namespace
{
ObjectFactory* s_installedShapeFactory = nullptr;
} // namespace

ObjectFactory* getPhysShapeFactory()
{
    if (s_installedShapeFactory != nullptr)
        return s_installedShapeFactory;
    // Made once (thread-safe static) and kept for the life of the program.
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("shapes");
        if (made != nullptr)
            PhysShape::registerFactoryClasses(*made);
        return made;
    }();
    return factory;
}

void setPhysShapeFactory(ObjectFactory* factory)
{
    s_installedShapeFactory = factory;
}

PhysShape* createPhysShapeOfClass(const PhysShape* src)
{
    ObjectFactory* factory = getPhysShapeFactory();
    if (src == nullptr || factory == nullptr)
        return nullptr;
    return factory->CreateObject<PhysShape>(src->GetObjectClassCRC());
}

// ---- PhysShapeCircle

void PhysShapeCircle::calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32, AABB& out) const
{
    const Vec2d half(m_radius, m_radius);
    out = AABB(pos - half, pos + half);
    out.grow(AABB(prevPos - half, prevPos + half));
}

void PhysShapeCircle::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializeEmptyBase(serializer, "PhysShape");
    serializer->Serialize("Radius", m_radius);
}

// ---- PhysShapePolygon

void PhysShapePolygon::calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const
{
    const u32 count = m_points.size();
    if (count == 0)
    {
        out = boxOfPositions(pos, prevPos);
        return;
    }
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    AABB local;
    for (u32 i = 0; i < count; ++i)
    {
        const Vec2d& p = m_points[i];
        const Vec2d turned(c * p.x - s * p.y, s * p.x + c * p.y);
        if (i == 0)
            local = AABB(turned);
        else
            local.grow(turned);
    }
    out = AABB(local.getMin() + pos, local.getMax() + pos);
    if (pos != prevPos)
        out.grow(AABB(local.getMin() + prevPos, local.getMax() + prevPos));
}

void PhysShapePolygon::setPoints(const Vec2d* points, u32 count)
{
    m_points.clear();
    if (points != nullptr && count > 0)
        m_points.insert(m_points.end(), points, points + count);
    buildEdges();
}

void PhysShapePolygon::buildEdges()
{
    const u32 count = m_points.size();
    m_normals.resize(count);
    m_edges.resize(count);
    m_edgeLengths.resize(count);
    m_centroid = Vec2d(0.0f, 0.0f);
    for (u32 i = 0; i < count; ++i)
    {
        const Vec2d e = m_points[i + 1 < count ? i + 1 : 0] - m_points[i];
        const f32 squared = e.x * e.x + e.y * e.y;
        if (squared > 1e-10f)
        {
            const f32 length = std::sqrt(squared);
            m_edgeLengths[i] = length;
            m_edges[i] = e / length;
            m_normals[i] = Vec2d(-m_edges[i].y, m_edges[i].x);
        }
        else
        {
            m_edgeLengths[i] = 0.0f;
            m_edges[i] = Vec2d(0.0f, 0.0f);
            m_normals[i] = Vec2d(0.0f, 0.0f);
        }
        m_centroid += m_points[i];
    }
    if (count > 0)
        m_centroid = m_centroid / static_cast<f32>(count);
}

void PhysShapePolygon::setFlipped(bool flipped)
{
    if (flipped == m_flipped)
        return;
    const u32 count = m_points.size();
    if (count > 0)
    {
        for (Vec2d& p : m_points)
            p.x = -p.x;
        for (u32 j = 1; j <= count / 2; ++j)
            std::swap(m_points[j], m_points[count - j]);
        buildEdges();
    }
    m_flipped = flipped;
}

bool PhysShapePolygon::isPointInside(const Vec2d& p) const
{
    const u32 count = m_edges.size();
    if (count == 0)
        return false;
    for (u32 i = 0; i < count; ++i)
        if ((p - m_points[i]).dot(m_normals[i]) > 0.0f)
            return false;
    return true;
}

void PhysShapePolygon::copyTo(PhysShapePolygon* dst) const
{
    if (dst == nullptr || dst == this)
        return;
    dst->m_points = m_points;
    dst->m_normals = m_normals;
    dst->m_edges = m_edges;
    dst->m_edgeLengths = m_edgeLengths;
    dst->m_centroid = m_centroid;
    dst->m_flipped = m_flipped;
}

void PhysShapePolygon::copyToScaled(PhysShapePolygon* dst, const Vec2d& scale) const
{
    if (dst == nullptr || dst == this)
        return;
    const u32 count = m_points.size();
    dst->m_points.resize(count);
    for (u32 i = 0; i < count; ++i)
        dst->m_points[i] = m_points[i] * scale;
    dst->buildEdges();
}

void PhysShapePolygon::serializePolygon(CSerializerObject* serializer, u32 flags)
{
    const bool reading = serializer->isReading();
    if (reading)
        m_edges.clear();
    serializer->Serialize("Points", m_points, flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary))
    {
        serializer->Serialize("Normals", m_normals, flags);
        serializer->Serialize("Edges", m_edges, flags);
        serializer->Serialize("EdgeLengths", m_edgeLengths, flags);
    }
    if (!reading)
        return;
    const u32 count = m_points.size();
    if (count > 0 && m_edges.empty())
    {
        // No cooked edge data: derive it.
        buildEdges();
    }
    else if (m_normals.size() != count || m_edges.size() != count || m_edgeLengths.size() != count)
    {
        // Every edge test walks the four arrays together.
        ZOR_LOG_WARNING("physics polygon: %u corners with %u normals, %u edges and %u edge lengths; edges rebuilt",
                        count, m_normals.size(), m_edges.size(), m_edgeLengths.size());
        buildEdges();
    }
}

void PhysShapePolygon::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeEmptyBase(serializer, "PhysShape");
    serializePolygon(serializer, flags);
}

// ---- PhysShapeBox

void PhysShapeBox::setExtent(const Vec2d& extent)
{
    if (extent == m_extent)
        return;
    m_extent = extent;
    const Vec2d corners[4] = {Vec2d(-extent.x, -extent.y), Vec2d(-extent.x, extent.y), Vec2d(extent.x, extent.y),
                              Vec2d(extent.x, -extent.y)};
    setPoints(corners, 4);
}

void PhysShapeBox::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysShapePolygon");
    PhysShapePolygon::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysShapePolygon");
    serializer->Serialize("Extent", m_extent);
}

// ---- PhysShapePolyline

void PhysShapePolyline::calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32, AABB& out) const
{
    out = m_polyline != nullptr ? m_polyline->getAABB() : boxOfPositions(pos, prevPos);
}

void PhysShapePolyline::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializeEmptyBase(serializer, "PhysShape");
}

// ---- PhysShapeMovingPolyline

void PhysShapeMovingPolyline::calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const
{
    PhysShapePolyline::calculateAABB(pos, prevPos, angle, out);
    if (m_polyline != nullptr)
        out.grow(m_previousState.getAABB());
}

void PhysShapeMovingPolyline::setPolyline(const PolyLine* polyline)
{
    m_polyline = polyline;
    if (polyline != nullptr)
        m_previousState.copyFrom(polyline);
    m_moved = false;
}

void PhysShapeMovingPolyline::updateMoved()
{
    if (m_polyline == nullptr)
    {
        m_moved = false;
        return;
    }
    const u32 count = m_polyline->getPosCount();
    m_moved = count != m_previousState.getPosCount();
    for (u32 i = 0; i < count && !m_moved; ++i)
        m_moved = m_polyline->getPosAt(i) != m_previousState.getPosAt(i);
}

void PhysShapeMovingPolyline::sync()
{
    if (!m_moved)
        return;
    if (m_polyline != nullptr)
        m_previousState.copyFrom(m_polyline);
    m_moved = false;
}

void PhysShapeMovingPolyline::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("PhysShapePolyline");
    serializeEmptyBase(serializer, "PhysShape");
    serializer->CloseGroupSuper("PhysShapePolyline");
}
} // namespace ZOR
