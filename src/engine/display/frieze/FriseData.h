#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/physics/PolyLine.h"

// The results of a frieze build, owned by the frieze and stored in the
// cooked block of a cooked frieze so that loading restores them without a
// build. Each record is an optional owned object of the frieze (a presence
// bool, then the record's fields in a group). Names are never stored.
//
//   IndexList:      indices (u32 count, u16 each), textureConfigIndex (u32)
//   MeshBuildData:  animIndexLists, animVertices, staticIndexLists,
//                   staticVertices, overlayIndexList, overlayVertices
//                   (not the declaration order)
//   CollisionData:  localPointLists, then the polylines (count, then per
//                   polyline its class id and fields)
//   MeshStaticData, MeshAnimData: worldAabb, localAabb (mesh not stored)
//   MeshOverlayData: worldAabb, localAabb, uvDirection (cosine, sine)
//   MeshFluidData:  fluid, worldAabb, localAabb
//
// Reading checks what a later draw would trust: an index list whose texture
// configuration index is outside the frieze's configuration, or whose
// indices reach past its vertices, is dropped with one log line
// (validateIndexLists).

namespace ZOR
{
class FriseConfig;

// One index buffer of a mesh, drawn with one texture configuration.
class Frise::IndexList
{
    ZOR_DECLARE_SERIALIZE_STRUCT(IndexList)

public:
    vector<u16, MemoryId::mId_Vector> m_indices;
    u32 m_textureConfigIndex = 0;
};

// The CPU side of the built meshes.
class Frise::MeshBuildData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MeshBuildData)

public:
    vector<IndexList, MemoryId::mId_Vector> m_staticIndexLists;
    vector<VertexPCT, MemoryId::mId_Vector> m_staticVertices;
    vector<IndexList, MemoryId::mId_Vector> m_animIndexLists;
    vector<VertexPNC3T, MemoryId::mId_Vector> m_animVertices;
    IndexList m_overlayIndexList;
    vector<VertexPCBT, MemoryId::mId_Vector> m_overlayVertices;

    // Drops every index list whose texture configuration index is not below
    // textureCount or whose indices reach past its mesh's vertices; one log
    // line when any is dropped. An overlay list that fails is emptied.
    // Returns the number of lists dropped.
    u32 validateIndexLists(u32 textureCount);
};

// The frieze's collision: point lists in local space and the polylines
// built from them in world space (entry i from point list i).
class Frise::CollisionData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CollisionData)

public:
    CollisionData() = default;
    // Deletes the polylines.
    ~CollisionData();
    CollisionData(const CollisionData&) = delete;
    CollisionData& operator=(const CollisionData&) = delete;

    vector<PolyPointList, MemoryId::mId_Vector> m_localPointLists;
    vector<PolyLine*, MemoryId::mId_Vector> m_polylines;
};

// A built mesh ready to draw (static or vertex-animated).
class Frise::MeshStaticData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MeshStaticData)

public:
    ZOR_Mesh m_mesh;
    AABB m_worldAabb;
    AABB m_localAabb;
};

class Frise::MeshAnimData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MeshAnimData)

public:
    ZOR_Mesh m_mesh;
    AABB m_worldAabb;
    AABB m_localAabb;
};

class Frise::MeshOverlayData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MeshOverlayData)

public:
    ZOR_Mesh m_mesh;
    // Cosine and sine of the overlay animation angle.
    f32 m_uvDirection[2] = {1.0f, 0.0f};
    AABB m_worldAabb;
    AABB m_localAabb;
};

class Frise::MeshFluidData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MeshFluidData)

public:
    DataFluid m_fluid;
    AABB m_localAabb;
    AABB m_worldAabb;
};
} // namespace ZOR
