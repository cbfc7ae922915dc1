#pragma once

#include "core/container/vector.h"
#include "core/math/BezierCurve4.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

namespace ZOR
{
// A chain of cubic Bezier edges through control points, each point holding
// its absolute handles on both sides.
class BezierCurve : public BezierCurve4<Vec3d>
{
public:
    struct Point
    {
        Vec3d m_pos;
        // Absolute handle on the side of the previous point.
        Vec3d m_inCtrl;
        // Absolute handle on the side of the next point.
        Vec3d m_outCtrl;

        ZOR_DECLARE_SERIALIZE_STRUCT(Point)
    };

    vector<Point, MemoryId::mId_Vector> m_points;

    // One edge per consecutive pair of points, then samples them.
    void buildEdges(u32 sampleCount);

    u32 getNumPoints() const { return m_points.size(); }
    const Point& getPointAt(u32 i) const { return m_points[i]; }
    void addPoint(const Point& point) { m_points.push_back(point); }
    void clear() { m_points.clear(); }

    void Serialize(CSerializerObject* serializer, u32 flags);
    void SerializeImpl(CSerializerObject* serializer, u32 flags);
    static const char* getObjName() { return nullptr; }
};
} // namespace ZOR
