#include "core/math/BezierCurve.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void BezierCurve::Point::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("POS", m_pos);
        serializer->Serialize("CTRL_IN", m_inCtrl);
        serializer->Serialize("CTRL_OUT", m_outCtrl);
        serializer->endMeetsConditionFlags();
    }
}

void BezierCurve::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeObjectSteps<BezierCurve>(this, serializer, flags);
}

void BezierCurve::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("POINTS", m_points, flags);
        serializer->endMeetsConditionFlags();
    }
}

void BezierCurve::buildEdges(u32 sampleCount)
{
    m_totalLength = 0.0f;
    if (m_points.size() == 0)
    {
        m_edges.clear();
        return;
    }
    const u32 edgeCount = m_points.size() - 1;
    if (!m_edges.resize(edgeCount))
    {
        m_edges.clear();
        return;
    }
    for (u32 i = 0; i < edgeCount; ++i)
    {
        Edge& edge = m_edges[i];
        edge.m_p0 = m_points[i].m_pos;
        edge.m_p1 = m_points[i].m_outCtrl;
        edge.m_p2 = m_points[i + 1].m_inCtrl;
        edge.m_p3 = m_points[i + 1].m_pos;
    }
    BezierCurve4<Vec3d>::buildEdges(sampleCount);
}
} // namespace ZOR
