#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/object/BaseObject.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// A poly-line of the physics world: an ordered list of points, each holding
// the edge that starts at it (vector to the next point, unit direction,
// length, hole mode, game material). Friezes, platforms and water build
// their collision and visual lines from it; characters stick to its edges and
// the collision routines test shapes against it. Scene files may name it by
// class id, so the base object factory can create it. Others hold it by
// ObjectRef.
//
// The last point's edge data is not maintained (in a looping list the last
// point repeats the first); the edges of a list of n points are 0 to n - 2.
//
// Cooked form: group pointList { points (count, then per point: pos, scale,
// switchTexture, holeMode, and cooked only vector, direction, length,
// gameMaterial), loop, cooked only totalLength }, group aabb { min, max },
// cooked only group connection { previousIndex, savedStartPos }.

namespace ZOR
{
class Actor;
class Frise;
class GameMaterial_Template;
class PhysCollidable;
class PhysShape;
class PolyLine;
class Vec3d;

class PolyLineEdge
{
public:
    // Bit 0 of the hole mode: the edge does not collide; bit 1: it is not
    // drawn.
    static constexpr u32 HoleCollision = 1;
    static constexpr u32 HoleVisual = 2;

    PolyLineEdge() = default;
    explicit PolyLineEdge(const Vec2d& pos) { init(pos); }

    // The point at pos with no edge data yet; the material id is kept.
    void init(const Vec2d& pos);
    // The cached material from the edge's material id (null when
    // GameMaterialHooks::find finds none).
    void updateMaterialCache() const;
    const GameMaterial_Template* getGameMaterial() const { return m_gameMaterialCache; }
    // False for a zero-length edge; else the left normal (-dir.y, dir.x).
    bool getNormal(Vec2d& out) const;
    // The same as (-dir.y, dir.x, 0).
    bool getNormalZPlane(Vec3d& out) const;

    ZOR_DECLARE_SERIALIZE_STRUCT(PolyLineEdge)

    Vec2d m_vector = Vec2d(0.0f, 0.0f);
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    f32 m_length = 0.0f;
    // HoleCollision | HoleVisual.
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
    // Removes the point (nothing for an index at or past the count).
    void erasePosAt(u32 index);
    // Moves one point (index must be valid); nothing is recomputed.
    void setPosAt(const Vec2d& pos, u32 index) { m_points[index].m_pos = pos; }
    const Vec2d& getPosAt(u32 index) const { return m_points[index].m_pos; }
    // Asks for the other loop state (applied by checkLoop); nothing when the
    // state is already the one asked for.
    void setLoop(bool loop);
    // Sets the loop state at once, with no point added or removed.
    void forceLoop(bool loop);
    bool isLooping() const { return m_loop; }
    // Applies a pending loop change: closing appends a point on the first
    // one (unless the ends already meet within 1e-5), opening a list of 3
    // points or more drops the last. Lists of fewer than 2 points drop the
    // request.
    void checkLoop();
    // Edge data of the point at index from it and the next point; index must
    // be below the count minus one.
    void updateDataAt(u32 index);
    // Closes a looping list of 3 points or more onto its first point, then
    // recomputes every edge and the total length.
    void executeRecomputeData();
    void translate(const Vec2d& delta);
    void resetAllPointsScale();
    void setGameMaterialAt(const StringID& id, u32 index);
    void setGameMaterial(const StringID& id);

    u32 getPosCount() const { return m_points.size(); }

    ZOR_DECLARE_SERIALIZE_STRUCT(PolyPointList)

    vector<PolyLineEdge, MemoryId::mId_Vector> m_points;
    bool m_loop = false;
    bool m_loopChangePending = false;
    f32 m_totalLength = 0.0f;
};

class PolyLine : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PolyLine, BaseObject, 0x732A7AA3u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    // The polylines joined to this one's first point (previous) and last
    // point (next). Each side holds the other.
    class Connection
    {
    public:
        // Joins: this polyline's first point moves onto joinPos (prev's last
        // point); its old position is kept for reset.
        void setPrevious(PolyLine* prev, const Vec2d& joinPos);
        // Joins without moving any point.
        void setPrevious_DontConnectPoints(PolyLine* prev);
        // Undoes both joins; the next polyline's first point goes back to
        // where it was before it was joined.
        void reset();

        ZOR_DECLARE_SERIALIZE_STRUCT(Connection)

        PolyLine* m_previous = nullptr;
        PolyLine* m_next = nullptr;
        PolyLine* m_owner = nullptr;
        Vec2d m_savedStartPos = Vec2d(0.0f, 0.0f);
        i32 m_previousIndex = -1;
    };

    PolyLine();
    ~PolyLine() override;
    PolyLine(const PolyLine&) = delete;
    PolyLine& operator=(const PolyLine&) = delete;

    // ---- points
    void addPoint(const Vec2d& pos, i32 index = -1) { m_pointList.addPoint(pos, index); }
    void erasePosAt(u32 index) { m_pointList.erasePosAt(index); }
    void setPosAt(const Vec2d& pos, u32 index) { m_pointList.setPosAt(pos, index); }
    const Vec2d& getPosAt(u32 index) const { return m_pointList.getPosAt(index); }
    u32 getPosCount() const { return m_pointList.getPosCount(); }
    // Edges 0 to count - 2; nothing checks the index.
    const PolyLineEdge& getEdgeAt(u32 index) const { return m_pointList.m_points[index]; }
    PolyLineEdge& getEdgeAt(u32 index) { return m_pointList.m_points[index]; }
    // Real edges: one less than the points (0 for fewer than 2 points).
    u32 getEdgeCount() const { return getPosCount() > 1 ? getPosCount() - 1 : 0; }
    bool isLooping() const { return m_pointList.m_loop; }
    // Asks for a loop state, applied by the next executeRecomputeData.
    void setLoop(bool loop) { m_pointList.setLoop(loop); }
    void forceLoop(bool loop) { m_pointList.forceLoop(loop); }
    PolyPointList& getPointList() { return m_pointList; }
    const PolyPointList& getPointList() const { return m_pointList; }
    // No points, not looping, no connection; arrays keep their capacity.
    void clear();

    // Applies a pending loop change, then recomputes the edge data, the
    // depth of the owner actor and the box (nothing for no points).
    void executeRecomputeData();
    // The box from the points (at least one point).
    void forceComputeAABB();
    // Moves every point and the box; the body's box is recomputed at once.
    void translate(const Vec2d& delta);
    // The points, loop state, length, box, depth and pending recompute of
    // src; connection, owners, body, shape and sticked actors stay.
    void copyFrom(const PolyLine* src);
    bool isRecomputePending() const { return (m_flags & FlagRecomputePending) != 0; }
    void setRecomputePending() { m_flags |= FlagRecomputePending; }

    const AABB& getAABB() const { return m_aabb; }
    f32 getDepth() const { return m_depth; }
    void setDepth(f32 depth) { m_depth = depth; }

    // Whether p lies inside the polyline taken as a closed polygon (the last
    // point joins the first): a ray cast from p to the nearest side of the
    // box counts the crossings. False outside the box and for fewer than 2
    // points. A ray passing through a vertex counts it once: each edge and
    // the closing segment cover [min, max) of the tested axis.
    bool isPointInside(const Vec2d& p) const;
    bool isPointInside_right(const Vec2d& p) const;
    bool isPointInside_left(const Vec2d& p) const;
    bool isPointInside_up(const Vec2d& p) const;
    bool isPointInside_down(const Vec2d& p) const;

    // ---- owners, body and shape
    const ActorRef& getOwnerActor() const { return m_ownerActor; }
    void setOwnerActor(const Actor* actor);
    void setOwnerActorRef(const ActorRef& ref) { m_ownerActor = ref; }
    Frise* getOwnerFrieze() const { return m_ownerFrieze; }
    void setOwnerFrieze(Frise* frieze) { m_ownerFrieze = frieze; }
    PhysCollidable* getPhysBody() const { return m_physBody; }
    void setPhysBody(PhysCollidable* body) { m_physBody = body; }
    PhysShape* getPhysShape() const { return m_physShape; }
    void setPhysShape(PhysShape* shape) { m_physShape = shape; }
    // The body is set and inserted in the world.
    bool isCollisionActive() const;

    // ---- actors standing on it
    const vector<ActorRef, MemoryId::mId_Physics>& getStickedActors() const { return m_stickedActors; }
    // Appends unless the actor is listed already.
    void addStickedActor(const ActorRef& actor);
    // Removes the actor's entry (nothing when absent).
    void removeStickedActor(const ActorRef& actor);

    // ---- connection
    Connection& getConnection() { return m_connection; }
    const Connection& getConnection() const { return m_connection; }
    // Joins prev's last point to this polyline's first (no point moves).
    void setPrevious(PolyLine* prev) { m_connection.setPrevious_DontConnectPoints(prev); }
    // Undoes both joins of this polyline.
    void resetConnection() { m_connection.reset(); }

    // Releases the object id early (its owner is being destroyed).
    void onStartDestroy();
    bool isUnregistered() const { return (m_flags & FlagUnregistered) != 0; }

private:
    static constexpr u8 FlagRecomputePending = 1;
    static constexpr u8 FlagUnregistered = 2;

    void bodyAABBChanged(bool recomputeNow) const;

    Frise* m_ownerFrieze = nullptr;
    PhysCollidable* m_physBody = nullptr;
    PhysShape* m_physShape = nullptr;
    Connection m_connection;
    ActorRef m_ownerActor;
    PolyPointList m_pointList;
    AABB m_aabb;
    f32 m_depth = 0.0f;
    u8 m_flags = FlagRecomputePending;
    vector<ActorRef, MemoryId::mId_Physics> m_stickedActors;
};
} // namespace ZOR
