#include "engine/physics/PolyLine.h"

#include "core/math/Vec3d.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/physics/PolyLineBodyHooks.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{

constexpr f32 SmallValue = 1e-5f;

// The crossings of a ray cast from p along one axis, over the edges and the
// closing segment of a point list. A is the tested axis (the one the ray
// runs along: x for the left and right rays), B the other one. An edge
// whose B range [min, max) holds p's B coordinate is crossed where its line
// meets the ray, when that lies on the ray's side: Ahead(crossing, p.A)
// (crossing >= p.A for the right and up rays, <= for the left and down ones).
// The half-open range makes a ray through a vertex where the line passes
// through count once, and a ray touching a vertex where the line turns back
// count zero or two times. (Ranges closed at both ends would meet both edges
// of such a vertex: two crossings, and a point inside would read outside.)
template <f32 Vec2d::*A, f32 Vec2d::*B, bool Forward>
bool castRayInside(const vector<PolyLineEdge, MemoryId::mId_Vector>& points, const Vec2d& p)
{
    const u32 count = points.size();
    if (count < 2)
        return false;
    const auto ahead = [](f32 crossing, f32 from) { return Forward ? crossing >= from : crossing <= from; };
    // Whether p lies behind both ends on the ray's axis (nothing to meet).
    const auto behind = [](f32 a0, f32 a1, f32 from)
    { return Forward ? (from > a0 && from > a1) : (from < a0 && from < a1); };
    const auto inRange = [](f32 b0, f32 b1, f32 at) { return std::min(b0, b1) <= at && at < std::max(b0, b1); };
    u32 crossings = 0;
    for (u32 i = 0; i + 1 < count; ++i)
    {
        const PolyLineEdge& edge = points[i];
        if (edge.m_direction.*B == 0.0f)
            continue;
        const Vec2d& start = edge.m_pos;
        const Vec2d end = points[i + 1].m_pos;
        if (!inRange(start.*B, end.*B, p.*B) || behind(start.*A, end.*A, p.*A))
            continue;
        const f32 crossing = start.*A + (p.*B - start.*B) / edge.m_vector.*B * edge.m_vector.*A;
        if (ahead(crossing, p.*A))
            ++crossings;
    }
    if (count >= 3)
    {
        const Vec2d& last = points[count - 1].m_pos;
        const Vec2d& first = points[0].m_pos;
        const f32 spanB = first.*B - last.*B;
        if (spanB != 0.0f && inRange(first.*B, last.*B, p.*B) && !behind(first.*A, last.*A, p.*A))
        {
            const f32 crossing = last.*A + (first.*A - last.*A) * (p.*B - last.*B) / spanB;
            if (ahead(crossing, p.*A))
                ++crossings;
        }
    }
    return (crossings & 1u) != 0;
}
} // namespace

// ---- PolyLineEdge

void PolyLineEdge::init(const Vec2d& pos)
{
    m_pos = pos;
    m_vector = Vec2d(0.0f, 0.0f);
    m_direction = Vec2d(0.0f, 0.0f);
    m_length = 0.0f;
    m_holeMode = 0;
    m_scale = 1.0f;
    m_switchTexture = false;
    m_gameMaterialCache = nullptr;
}

void PolyLineEdge::updateMaterialCache() const
{
    const auto find = ZOR_HOOK(gameMaterialHooks(), find);
    m_gameMaterialCache = find != nullptr ? find(m_gameMaterial) : nullptr;
}

bool PolyLineEdge::getNormal(Vec2d& out) const
{
    if (std::fabs(m_direction.x) <= SmallValue && std::fabs(m_direction.y) <= SmallValue)
        return false;
    out = Vec2d(-m_direction.y, m_direction.x);
    return true;
}

bool PolyLineEdge::getNormalZPlane(Vec3d& out) const
{
    Vec2d normal;
    if (!getNormal(normal))
        return false;
    out = Vec3d(normal.x, normal.y, 0.0f);
    return true;
}

void PolyLineEdge::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("POS", m_pos);
    serializer->Serialize("Scale", m_scale);
    serializer->Serialize("SwitchTexture", m_switchTexture);
    serializer->SerializeEnum("HoleMode", m_holeMode);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary))
    {
        serializer->Serialize("Vector", m_vector);
        serializer->Serialize("Direction", m_direction);
        serializer->Serialize("Length", m_length);
        serializer->Serialize("GameMaterial", m_gameMaterial);
    }
    if (serializer->isReading())
        m_gameMaterialCache = nullptr;
}

// ---- PolyPointList

void PolyPointList::addPoint(const Vec2d& pos, i32 index)
{
    const PolyLineEdge point(pos);
    if (index >= 0 && static_cast<u32>(index) < m_points.size())
        m_points.insert(m_points.begin() + index, point);
    else
        m_points.push_back(point);
}

void PolyPointList::erasePosAt(u32 index)
{
    if (index < m_points.size())
        m_points.erase(m_points.begin() + index);
}

void PolyPointList::setLoop(bool loop)
{
    if (loop != m_loop)
        m_loopChangePending = true;
}

void PolyPointList::forceLoop(bool loop)
{
    m_loop = loop;
    m_loopChangePending = false;
}

void PolyPointList::checkLoop()
{
    if (!m_loopChangePending)
        return;
    m_loopChangePending = false;
    const u32 count = m_points.size();
    if (count < 2)
        return;
    m_loop = !m_loop;
    if (m_loop)
    {
        const Vec2d first = m_points[0].m_pos;
        const Vec2d last = m_points[count - 1].m_pos;
        if (std::fabs(first.x - last.x) > SmallValue || std::fabs(first.y - last.y) > SmallValue)
            m_points.push_back(PolyLineEdge(first));
    }
    else if (count >= 3)
    {
        m_points.pop_back();
    }
}

void PolyPointList::updateDataAt(u32 index)
{
    PolyLineEdge& edge = m_points[index];
    edge.m_vector = m_points[index + 1].m_pos - edge.m_pos;
    edge.m_length = edge.m_vector.norm();
    edge.m_direction = edge.m_length > 0.0f ? edge.m_vector / edge.m_length : Vec2d(0.0f, 0.0f);
}

void PolyPointList::executeRecomputeData()
{
    const u32 count = m_points.size();
    if (count == 0)
        return;
    if (m_loop && count >= 3)
        m_points[count - 1].m_pos = m_points[0].m_pos;
    m_totalLength = 0.0f;
    for (u32 i = 0; i + 1 < count; ++i)
    {
        updateDataAt(i);
        m_totalLength += m_points[i].m_length;
    }
}

void PolyPointList::translate(const Vec2d& delta)
{
    for (PolyLineEdge& point : m_points)
        point.m_pos += delta;
}

void PolyPointList::resetAllPointsScale()
{
    for (PolyLineEdge& point : m_points)
        point.m_scale = 1.0f;
}

void PolyPointList::setGameMaterialAt(const StringID& id, u32 index)
{
    m_points[index].m_gameMaterial = id;
    m_points[index].m_gameMaterialCache = nullptr;
}

void PolyPointList::setGameMaterial(const StringID& id)
{
    for (PolyLineEdge& point : m_points)
    {
        point.m_gameMaterial = id;
        point.m_gameMaterialCache = nullptr;
    }
}

void PolyPointList::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("LIST", m_points, flags);
    serializer->Serialize("LOOP", m_loop);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary))
        serializer->Serialize("TotalLength", m_totalLength);
}

// ---- PolyLine::Connection

void PolyLine::Connection::setPrevious(PolyLine* prev, const Vec2d& joinPos)
{
    setPrevious_DontConnectPoints(prev);
    if (m_previous == nullptr || m_owner->getPosCount() == 0)
        return;
    PolyPointList& points = m_owner->getPointList();
    m_savedStartPos = points.m_points[0].m_pos;
    points.m_points[0].m_pos = joinPos;
    if (points.getPosCount() >= 2)
        points.updateDataAt(0);
}

void PolyLine::Connection::setPrevious_DontConnectPoints(PolyLine* prev)
{
    if (prev == nullptr || prev == m_owner)
        return;
    m_previous = prev;
    prev->m_connection.m_next = m_owner;
}

void PolyLine::Connection::reset()
{
    if (m_previous != nullptr)
    {
        m_previous->m_connection.m_next = nullptr;
        m_previous = nullptr;
        m_previousIndex = -1;
    }
    if (m_next != nullptr)
    {
        PolyPointList& points = m_next->getPointList();
        if (points.getPosCount() > 0)
        {
            points.m_points[0].m_pos = m_next->m_connection.m_savedStartPos;
            if (points.getPosCount() >= 2)
                points.updateDataAt(0);
        }
        m_next->m_connection.m_previous = nullptr;
        m_next = nullptr;
    }
}

void PolyLine::Connection::SerializeImpl(CSerializerObject* serializer, u32)
{
    u32 index = static_cast<u32>(m_previousIndex);
    serializer->Serialize("PreviousIndex", index);
    m_previousIndex = static_cast<i32>(index);
    serializer->Serialize("SavedStartPos", m_savedStartPos);
}

// ---- PolyLine

PolyLine::PolyLine()
{
    setObjectKind(0);
    m_connection.m_owner = this;
}

PolyLine::~PolyLine()
{
    // The body entries are read directly: a polyline outside a physics world
    // leaves its body alone.
    if (m_physBody != nullptr && polyLineBodyHooks().destroyed != nullptr)
        polyLineBodyHooks().destroyed(this);
    m_pointList.m_points.clear();
    m_connection.reset();
}

void PolyLine::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->OpenGroup("PointsList"))
    {
        m_pointList.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("AABB"))
    {
        m_aabb.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary) && serializer->OpenGroup("Connection"))
    {
        m_connection.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void PolyLine::clear()
{
    m_pointList.m_points.clear();
    m_pointList.m_loop = false;
    m_pointList.m_loopChangePending = false;
    m_connection.reset();
}

void PolyLine::executeRecomputeData()
{
    if (m_pointList.getPosCount() == 0)
        return;
    m_flags &= static_cast<u8>(~FlagRecomputePending);
    m_pointList.checkLoop();
    m_pointList.executeRecomputeData();
    if (const Actor* owner = m_ownerActor.getActor())
        m_depth = owner->getDepth();
    bodyAABBChanged(false);
    forceComputeAABB();
}

void PolyLine::forceComputeAABB()
{
    m_aabb = AABB(m_pointList.m_points[0].m_pos);
    for (const PolyLineEdge& point : m_pointList.m_points)
        m_aabb.grow(point.m_pos);
}

void PolyLine::translate(const Vec2d& delta)
{
    m_pointList.translate(delta);
    m_aabb = AABB(m_aabb.getMin() + delta, m_aabb.getMax() + delta);
    bodyAABBChanged(true);
}

void PolyLine::copyFrom(const PolyLine* src)
{
    if (src == nullptr || src == this)
        return;
    m_depth = src->m_depth;
    m_pointList.m_points = src->m_pointList.m_points;
    m_pointList.m_loop = src->m_pointList.m_loop;
    m_pointList.m_loopChangePending = src->m_pointList.m_loopChangePending;
    m_pointList.m_totalLength = src->m_pointList.m_totalLength;
    m_aabb = src->m_aabb;
    m_flags = static_cast<u8>((m_flags & ~FlagRecomputePending) | (src->m_flags & FlagRecomputePending));
    bodyAABBChanged(false);
}

bool PolyLine::isPointInside(const Vec2d& p) const
{
    const f32 right = m_aabb.getMax().x - p.x;
    const f32 up = m_aabb.getMax().y - p.y;
    const f32 left = p.x - m_aabb.getMin().x;
    const f32 down = p.y - m_aabb.getMin().y;
    if (right < 0.0f || up < 0.0f || left < 0.0f || down < 0.0f)
        return false;
    const f32 nearest = std::min(std::min(right, up), std::min(left, down));
    if (right == nearest)
        return isPointInside_right(p);
    if (up == nearest)
        return isPointInside_up(p);
    if (left == nearest)
        return isPointInside_left(p);
    return isPointInside_down(p);
}

bool PolyLine::isPointInside_right(const Vec2d& p) const
{
    return castRayInside<&Vec2d::x, &Vec2d::y, true>(m_pointList.m_points, p);
}

bool PolyLine::isPointInside_left(const Vec2d& p) const
{
    return castRayInside<&Vec2d::x, &Vec2d::y, false>(m_pointList.m_points, p);
}

bool PolyLine::isPointInside_up(const Vec2d& p) const
{
    return castRayInside<&Vec2d::y, &Vec2d::x, true>(m_pointList.m_points, p);
}

bool PolyLine::isPointInside_down(const Vec2d& p) const
{
    return castRayInside<&Vec2d::y, &Vec2d::x, false>(m_pointList.m_points, p);
}

void PolyLine::setOwnerActor(const Actor* actor)
{
    m_ownerActor = actor != nullptr ? ActorRef(actor->getRef()) : ActorRef();
}

bool PolyLine::isCollisionActive() const
{
    const auto isInWorld = polyLineBodyHooks().isInWorld;
    return m_physBody != nullptr && isInWorld != nullptr && isInWorld(m_physBody);
}

void PolyLine::addStickedActor(const ActorRef& actor)
{
    for (const ActorRef& listed : m_stickedActors)
        if (listed.getValue() == actor.getValue())
            return;
    m_stickedActors.push_back(actor);
}

void PolyLine::removeStickedActor(const ActorRef& actor)
{
    for (u32 i = 0; i < m_stickedActors.size(); ++i)
    {
        if (m_stickedActors[i].getValue() == actor.getValue())
        {
            m_stickedActors.erase(m_stickedActors.begin() + i);
            return;
        }
    }
}

void PolyLine::onStartDestroy()
{
    if (isUnregistered())
        return;
    if (getRef().getValue() != 0)
    {
        if (IdServer* server = IdServer::getptr())
            server->unregisterObject(getRef());
        forgetRef();
    }
    m_flags |= FlagUnregistered;
}

void PolyLine::bodyAABBChanged(bool recomputeNow) const
{
    if (m_physBody != nullptr && polyLineBodyHooks().aabbChanged != nullptr)
        polyLineBodyHooks().aabbChanged(m_physBody, recomputeNow);
}
} // namespace ZOR
