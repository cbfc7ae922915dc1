#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/object/BaseObject.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// A poly-line of the physics world: an ordered list of points, each holding
// the edge that starts at it (vector to the next point, unit direction,
// length, game material). Scene files may name it by class id, so the base
// object factory can create it; it is not a placed object (not a Pickable)
// and carries no cooked fields of its own yet. Others hold it by ObjectRef.
//
// The last point's edge data is not maintained (in a looping list the last
// point repeats the first); the edges of a list of n points are 0 to n - 2.

namespace ZOR
{
class Actor;
class GameMaterial_Template;
class PolyLine;

class PolyLineEdge
{
public:
    // Finds the game material of an id (null when none is loaded). The game
    // material manager lives above the engine: its layer installs this.
    using GameMaterialLookup = const GameMaterial_Template* (*)(const StringID& id);

    PolyLineEdge() = default;
    explicit PolyLineEdge(const Vec2d& pos) { init(pos); }

    // The point at pos with no edge data yet; the material id is kept.
    void init(const Vec2d& pos);
    // The cached material from the edge's material id (null when the lookup
    // finds none or none is installed).
    void updateMaterialCache() const;
    const GameMaterial_Template* getGameMaterial() const { return m_gameMaterialCache; }
    // False for a zero-length edge; else the left normal (-dir.y, dir.x, 0).
    bool getNormal(Vec2d& out) const;

    static void setGameMaterialLookup(GameMaterialLookup lookup);
    static GameMaterialLookup getGameMaterialLookup();

    Vec2d m_vector = Vec2d(0.0f, 0.0f);
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    f32 m_length = 0.0f;
    // Bit 0: no collision; bit 1: not drawn.
    u32 m_holeMode = 0;
    bool m_switchTexture = false;
    mutable const GameMaterial_Template* m_gameMaterialCache = nullptr;
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    StringID m_gameMaterial;
    f32 m_scale = 1.0f;
};

// The points of one polyline.
class PolyPointList
{
public:
    // A new point before index (appended for a negative or too large index);
    // edge data is not recomputed.
    void addPoint(const Vec2d& pos, i32 index = -1);
    // Edge data of the point at index from it and the next point; index must
    // be below the count minus one.
    void updateDataAt(u32 index);
    // Closes a looping list of 3 points or more onto its first point, then
    // recomputes every edge and the total length.
    void executeRecomputeData();
    void setGameMaterialAt(const StringID& id, u32 index);

    u32 getPosCount() const { return m_points.size(); }

    vector<PolyLineEdge, MemoryId::mId_Physics> m_points;
    bool m_loop = false;
    f32 m_totalLength = 0.0f;
};

class PolyLine : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PolyLine, BaseObject, 0x732A7AA3u)

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    // The polylines joined to this one's first point (previous) and last
    // point (next). Each side holds the other.
    struct Connection
    {
        PolyLine* m_previous = nullptr;
        PolyLine* m_next = nullptr;
        PolyLine* m_owner = nullptr;
    };

    PolyLine();
    ~PolyLine() override;
    PolyLine(const PolyLine&) = delete;
    PolyLine& operator=(const PolyLine&) = delete;

    // ---- points
    void addPoint(const Vec2d& pos, i32 index = -1) { m_pointList.addPoint(pos, index); }
    u32 getPosCount() const { return m_pointList.getPosCount(); }
    // Edges 0 to count - 2; nothing checks the index.
    const PolyLineEdge& getEdgeAt(u32 index) const { return m_pointList.m_points[index]; }
    PolyLineEdge& getEdgeAt(u32 index) { return m_pointList.m_points[index]; }
    // Real edges: one less than the points (0 for fewer than 2 points).
    u32 getEdgeCount() const { return getPosCount() > 1 ? getPosCount() - 1 : 0; }
    bool isLooping() const { return m_pointList.m_loop; }
    void setLoop(bool loop) { m_pointList.m_loop = loop; }
    PolyPointList& getPointList() { return m_pointList; }
    const PolyPointList& getPointList() const { return m_pointList; }
    // Edge data, the depth of the owner actor and the box, from the points.
    void executeRecomputeData();
    const AABB& getAABB() const { return m_aabb; }
    f32 getDepth() const { return m_depth; }
    void setDepth(f32 depth) { m_depth = depth; }

    // ---- owner
    const ActorRef& getOwnerActor() const { return m_ownerActor; }
    void setOwnerActor(const Actor* actor);
    void setOwnerActorRef(const ActorRef& ref) { m_ownerActor = ref; }

    // ---- connection
    const Connection& getConnection() const { return m_connection; }
    // Joins prev's last point to this polyline's first (no point moves).
    void setPrevious(PolyLine* prev);
    // Undoes both joins of this polyline.
    void resetConnection();

private:
    void forceComputeAABB();

    Connection m_connection;
    ActorRef m_ownerActor;
    PolyPointList m_pointList;
    AABB m_aabb;
    f32 m_depth = 0.0f;
};
} // namespace ZOR
