#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The water data of a frieze built by a water method: its water edges and
// the drawn levels of each edge. A frieze keeps their world geometry in step
// with its transform; the simulation, drawing and actor interaction belong
// to the water code that fills this in.
//
// Cooked form: edges (count, then per edge its four local points, base depth,
// layer-zero depth factor, local box), then levels (count, then per level
// its edge index, depth offset, layer index, depth scale, extra depth).

namespace ZOR
{
class Frise;

// One water edge.
class EdgeFluid
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeFluid)

public:
    // Local points: start, start height, end, end height.
    static constexpr u32 PointCount = 4;

    Vec2d m_pos[PointCount];
    f32 m_depth = 0.0f;
    f32 m_layerZeroDepthFactor = 0.0f;
    // World geometry, kept by the frieze (not cooked).
    f32 m_worldLength = 0.0f;
    f32 m_worldAngle = 0.0f;
    f32 m_worldHeight = 0.0f;
    AABB m_localAabb;
    AABB m_worldAabb;
};

// One drawn level of a water edge.
class EdgeFluidLevel
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeFluidLevel)

public:
    // Index of the level's edge in the water data's edge list.
    u32 m_edgeIndex = 0;
    f32 m_depthOffset = 0.0f;
    u32 m_layerIndex = 0;
    f32 m_depthScale = 0.0f;
    f32 m_extraDepth = 0.0f;
    // Placement, kept by the frieze (not cooked).
    Transform2d m_transform;
    f32 m_scale = 1.0f;
};

class DataFluid
{
    ZOR_DECLARE_SERIALIZE_STRUCT(DataFluid)

public:
    void setFrieze(Frise* frieze)
    {
        if (frieze != nullptr)
            m_frieze = frieze;
    }
    Frise* getFrieze() const { return m_frieze; }
    // Empties the edge and level lists.
    void clear();
    // Levels whose edge index names no edge are dropped (cooked data).
    void dropLevelsWithoutEdge();

    vector<EdgeFluid, MemoryId::mId_Vector> m_edgeFluids;
    vector<EdgeFluidLevel, MemoryId::mId_Vector> m_edgeFluidLevels;
    bool m_disableActorInfluence = false;
    f32 m_influenceFactor = 1.0f;
    bool m_hasFxActor = true;

private:
    Frise* m_frieze = nullptr;
};
} // namespace ZOR
