#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"
#include "engine/physics/PolyLine.h"

// The collision shapes of the physics world. A body or phantom holds one
// shape and gives it a position and an angle. Circles, polygons and boxes
// are described in their own frame (origin at the owner's position, turned
// by its angle); polyline shapes point to a PolyLine already in world
// coordinates and ignore position and angle.
//
// Cooked templates hold shapes as polymorphic objects (class id, then the
// fields). Circle: radius. Polygon: points, then cooked only normals, edges
// and edgeLengths. Box: the polygon's fields, then extent. Polyline shapes:
// no fields. The moving polyline is never cooked.

namespace ZOR
{
class AABB;
class ObjectFactory;

class PhysShape : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysShape, IRTTIObject)

public:
    PhysShape() = default;
    ~PhysShape() override = default;

    // The bounds of the shape placed at prevPos and at pos, turned by angle.
    virtual void calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const = 0;
    virtual bool isValid() const = 0;

    // Copies the shape data of src into dst when both are of the same class;
    // nothing otherwise.
    static void CopyShape(const PhysShape* src, PhysShape* dst);
    // The same, scaled: polygon corners and box extents component-wise, a
    // circle's radius by |max(scale.x, scale.y)|.
    static void CopyShapeScaled(const PhysShape* src, PhysShape* dst, const Vec2d& scale);

    // Registers the cooked shape classes (circle, polygon, box, polyline, in
    // that order) in a factory.
    static void registerFactoryClasses(ObjectFactory& factory);
};

// The factory that cooked templates read their shapes from (polymorphic
// members, by class id): the one the game interface installed, else one the
// engine makes on first use with registerFactoryClasses.
ObjectFactory* getPhysShapeFactory();
// Installs the game's factory (null goes back to the engine's own).
void setPhysShapeFactory(ObjectFactory* factory);
// A new shape of the class of src made through getPhysShapeFactory, or null
// when src is null or the factory does not know its class.
PhysShape* createPhysShapeOfClass(const PhysShape* src);

class PhysShapeCircle : public PhysShape
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysShapeCircle, PhysShape)
    ZOR_DECLARE_SERIALIZE()

public:
    PhysShapeCircle() = default;
    explicit PhysShapeCircle(f32 radius) : m_radius(radius) {}

    void calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const override;
    bool isValid() const override { return m_radius > 0.0f; }

    f32 getRadius() const { return m_radius; }
    void setRadius(f32 radius) { m_radius = radius; }

private:
    f32 m_radius = 0.0f;
};

class PhysShapePolygon : public PhysShape
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysShapePolygon, PhysShape)
    ZOR_DECLARE_SERIALIZE()

public:
    using Points = vector<Vec2d, MemoryId::mId_Physics>;
    using Lengths = vector<f32, MemoryId::mId_Physics>;

    void calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const override;
    // At least 2 corners.
    bool isValid() const override { return m_points.size() >= 2; }

    // Replaces the corners (clockwise for a y-up frame: the interior lies to
    // the right of each edge) and rebuilds the edges.
    void setPoints(const Vec2d* points, u32 count);
    // Per edge i (corner i to the next, the last back to corner 0): unit
    // direction, outward normal (-dir.y, dir.x) and length, all 0 for an
    // edge shorter than 1e-5; the centroid is the average of the corners.
    void buildEdges();
    // Mirrors the corners in x (keeping the clockwise order) when the flag
    // changes.
    void setFlipped(bool flipped);
    bool isFlipped() const { return m_flipped; }
    // p (in the shape's frame) lies on the inner side of every edge line
    // (lines included); false without edges.
    bool isPointInside(const Vec2d& p) const;
    // Corners, edge data, centroid and flip flag.
    void copyTo(PhysShapePolygon* dst) const;
    // dst's corners are these scaled component-wise, its edges rebuilt.
    void copyToScaled(PhysShapePolygon* dst, const Vec2d& scale) const;

    u32 getVertexCount() const { return m_points.size(); }
    // The number of edges with data: after buildEdges, the corner count.
    u32 getEdgeCount() const { return m_edges.size(); }
    const Points& getVertex() const { return m_points; }
    const Points& getNormals() const { return m_normals; }
    const Points& getEdges() const { return m_edges; }
    const Lengths& getEdgeLengths() const { return m_edgeLengths; }
    const Vec2d& getCentroid() const { return m_centroid; }

protected:
    void serializePolygon(CSerializerObject* serializer, u32 flags);

    Points m_points;
    Points m_normals;
    Points m_edges;
    Lengths m_edgeLengths;
    Vec2d m_centroid = Vec2d(0.0f, 0.0f);
    bool m_flipped = false;
};

class PhysShapeBox : public PhysShapePolygon
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysShapeBox, PhysShapePolygon)
    ZOR_DECLARE_SERIALIZE()

public:
    // The corners (-e.x, -e.y), (-e.x, e.y), (e.x, e.y), (e.x, -e.y) and
    // their edges; nothing when the extent is already e.
    void setExtent(const Vec2d& extent);
    const Vec2d& getExtent() const { return m_extent; }

private:
    Vec2d m_extent = Vec2d(0.0f, 0.0f);
};

class PhysShapePolyline : public PhysShape
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysShapePolyline, PhysShape)
    ZOR_DECLARE_SERIALIZE()

public:
    PhysShapePolyline() = default;

    // The polyline's box, whatever the positions.
    void calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const override;
    bool isValid() const override { return m_polyline != nullptr; }

    virtual void setPolyline(const PolyLine* polyline) { m_polyline = polyline; }
    const PolyLine* getPolyline() const { return m_polyline; }

protected:
    const PolyLine* m_polyline = nullptr;
};

// A polyline shape that remembers where its polyline was at the last sync,
// so that circles are swept against the polyline's motion.
class PhysShapeMovingPolyline : public PhysShapePolyline
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysShapeMovingPolyline, PhysShapePolyline)
    ZOR_DECLARE_SERIALIZE()

public:
    PhysShapeMovingPolyline() = default;
    explicit PhysShapeMovingPolyline(const PolyLine* source) { setPolyline(source); }

    // The union of the polyline's box and its previous state's.
    void calculateAABB(const Vec2d& pos, const Vec2d& prevPos, f32 angle, AABB& out) const override;
    // Takes the polyline and a copy of it as the previous state.
    void setPolyline(const PolyLine* polyline) override;
    // moved = the point count or some point's position differs from the
    // previous state. Owners call it after changing the polyline.
    void updateMoved();
    // When moved: the previous state becomes a copy of the polyline.
    void sync();

    bool isMoved() const { return m_moved; }
    const PolyLine& getPreviousState() const { return m_previousState; }

private:
    PolyLine m_previousState;
    bool m_moved = false;
};
} // namespace ZOR
