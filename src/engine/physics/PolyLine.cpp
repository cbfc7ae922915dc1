#include "engine/physics/PolyLine.h"

#include "engine/actors/Actor.h"

namespace ZOR
{
namespace
{
PolyLineEdge::GameMaterialLookup s_gameMaterialLookup = nullptr;
} // namespace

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
    m_gameMaterialCache = s_gameMaterialLookup != nullptr ? s_gameMaterialLookup(m_gameMaterial) : nullptr;
}

bool PolyLineEdge::getNormal(Vec2d& out) const
{
    if (std::fabs(m_direction.x) <= 1e-5f && std::fabs(m_direction.y) <= 1e-5f)
        return false;
    out = Vec2d(-m_direction.y, m_direction.x);
    return true;
}

void PolyLineEdge::setGameMaterialLookup(GameMaterialLookup lookup)
{
    s_gameMaterialLookup = lookup;
}

PolyLineEdge::GameMaterialLookup PolyLineEdge::getGameMaterialLookup()
{
    return s_gameMaterialLookup;
}

void PolyPointList::addPoint(const Vec2d& pos, i32 index)
{
    const PolyLineEdge point(pos);
    if (index >= 0 && static_cast<u32>(index) < m_points.size())
        m_points.insert(m_points.begin() + index, point);
    else
        m_points.push_back(point);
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

void PolyPointList::setGameMaterialAt(const StringID& id, u32 index)
{
    m_points[index].m_gameMaterial = id;
    m_points[index].m_gameMaterialCache = nullptr;
}

PolyLine::PolyLine()
{
    setObjectKind(0);
    m_connection.m_owner = this;
}

PolyLine::~PolyLine()
{
    resetConnection();
}

void PolyLine::executeRecomputeData()
{
    if (m_pointList.getPosCount() == 0)
        return;
    m_pointList.executeRecomputeData();
    if (const Actor* owner = m_ownerActor.getActor())
        m_depth = owner->getDepth();
    forceComputeAABB();
}

void PolyLine::forceComputeAABB()
{
    m_aabb = AABB(m_pointList.m_points[0].m_pos);
    for (const PolyLineEdge& point : m_pointList.m_points)
        m_aabb.grow(point.m_pos);
}

void PolyLine::setOwnerActor(const Actor* actor)
{
    m_ownerActor = actor != nullptr ? ActorRef(actor->getRef()) : ActorRef();
}

void PolyLine::setPrevious(PolyLine* prev)
{
    if (prev == nullptr || prev == this)
        return;
    m_connection.m_previous = prev;
    prev->m_connection.m_next = this;
}

void PolyLine::resetConnection()
{
    if (PolyLine* previous = m_connection.m_previous)
    {
        previous->m_connection.m_next = nullptr;
        m_connection.m_previous = nullptr;
    }
    if (PolyLine* next = m_connection.m_next)
    {
        next->m_connection.m_previous = nullptr;
        m_connection.m_next = nullptr;
    }
}
} // namespace ZOR
