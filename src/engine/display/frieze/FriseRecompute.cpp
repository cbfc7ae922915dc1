#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXAdapter_VertexBufferManager.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/Texture.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/display/frieze/FriseMeshWeld.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/WorldUpdateElement.h"

// The frieze's side of a build: its configuration and points handed to the
// builder, the builder's buffers kept as the frieze's mesh build data, the
// static and animated meshes made from them, and the collision point lists
// turned into polylines with their physics bodies.

namespace ZOR
{
namespace
{
constexpr u32 PCTStride = 24;
constexpr u32 PNC3TStride = 64;
constexpr u32 PCBTStride = 28;
// Buffer kinds of the static, animated and overlay frieze meshes.
constexpr dbEnumType StaticMeshKind = static_cast<dbEnumType>(3);
constexpr dbEnumType AnimMeshKind = static_cast<dbEnumType>(2);
constexpr dbEnumType OverlayMeshKind = static_cast<dbEnumType>(10);
// The material kind that selects the overlay vertex program.
constexpr u32 OverlayMaterialKind = 6;
// Frames a released buffer stays alive for the frames still drawing it.
constexpr u32 ReleaseDelay = 3;

// A smoothness as the configuration's validation leaves it, 0 to 10 (0 when
// off); cooked configurations come unvalidated.
f32 smoothness(bool on, f32 value, const char* what)
{
    if (!on || (value >= 0.0f && value <= 10.0f))
        return on ? value : 0.0f;
    ZOR_LOG_WARNING("Frieze configuration: %s smoothness %f is outside 0 to 10 and is clamped", what, double(value));
    return value > 10.0f ? 10.0f : 0.0f;
}

// StringID of "Swim": the water methods outline a swimming region along
// their surface.
constexpr u32 SwimRegionId = 0x4B05AAA2u;

// A fluid layer's colour as the water edges carry it: alpha in the top
// byte, red in the low one, each channel value x 256 clamped to 0..255.
ColorInteger packFluidLayerColor(const Color& color)
{
    return color.toColorIntegerTruncated();
}

// The frieze is not changed; its resource container is only searched for
// the loaded meshes of the mesh elements.
FriseBuildSettings makeBuildSettings(const FriseConfig& config, Frise& frieze)
{
    FriseBuildSettings s;
    s.m_buildMethod = config.m_buildMethod;
    s.m_visualOffset = config.m_visualOffset;
    s.m_cornerSnapRatio = config.m_cornerSnapRatio;
    s.m_height = config.m_height;
    s.m_width = config.m_width;
    s.m_edgeNormMinRatio = config.m_edgeNormMinRatio;
    s.m_edgeRunNormMinRatio = config.m_edgeRunNormMinRatio;
    s.m_edgeJoinRatio = config.m_edgeJoinRatio;
    s.m_invertSide = config.m_invertSide;
    s.m_mirrorBuild = config.m_mirrorBuild;
    s.m_flipByTransform = config.m_flipByTransform;
    s.m_isSmoothVisual = config.m_isSmoothVisual;
    s.m_smoothVisual = smoothness(config.m_isSmoothVisual, config.m_smoothVisual, "visual");
    s.m_skewAngle = config.m_skewAngle;
    s.m_zVtxUp = config.m_zVtxUp;
    s.m_zVtxDown = config.m_zVtxDown;
    s.m_zVtxExtrudeStart = config.m_zVtxExtrudeStart;
    s.m_zVtxExtrudeStop = config.m_zVtxExtrudeStop;
    const VertexAnim& anim = config.m_vtxAnim;
    s.m_vtxAnimSpeed = anim.m_globalSpeed;
    s.m_vtxAnimAmplitudeX = anim.m_amplitudeX;
    s.m_vtxAnimAmplitudeY = anim.m_amplitudeY;
    s.m_vtxAnimSpeedX = anim.m_speedX;
    s.m_vtxAnimSpeedY = anim.m_speedY;
    s.m_vtxAnimSyncX = anim.m_syncX;
    s.m_vtxAnimSyncY = anim.m_syncY;
    s.m_vtxAnimSync = anim.m_sync;
    s.m_vtxAnimUseAngle = anim.m_useAngle;
    s.m_vtxAnimAngle = anim.m_angle;
    const CollisionFrieze& collision = config.m_collision;
    s.m_collisionBuild = collision.m_build;
    s.m_collisionOffset = collision.m_offset;
    s.m_collisionCapA = collision.m_cornerSquareStart;
    s.m_collisionCapB = collision.m_cornerSquareStop;
    s.m_collisionReverse = collision.m_flipCollision;
    s.m_collisionDouble = collision.m_doubleMode;
    s.m_collisionParallelTolerance = collision.m_parallelTolerance;
    s.m_isSmoothCollision = collision.m_isSmoothCollision;
    s.m_smoothCollision = smoothness(collision.m_isSmoothCollision, collision.m_smoothCollision, "collision");
    s.m_gameMaterial = config.m_gameMaterial.getStringID();
    s.m_gameMaterialExtremityStart = config.m_gameMaterialStartExtremity.getStringID();
    s.m_gameMaterialExtremityStop = config.m_gameMaterialStopExtremity.getStringID();
    const FillConfig& fill = config.m_fill;
    s.m_fillTextureIndex = fill.m_fillTextureIndex;
    s.m_switchTextureIndex = config.m_switchTextureIndex;
    s.m_fillBorderOffset = fill.m_fillOffset;
    s.m_fillUvAngle = fill.m_fillAngle;
    s.m_fillSize = fill.m_fillScale;
    s.m_fillZ = fill.m_fillZ;
    s.m_isSmoothFill = fill.m_isSmoothFill;
    s.m_smoothFill = smoothness(fill.m_isSmoothFill, fill.m_smoothFill, "fill");
    s.m_overlayScale = config.m_overlayScale;
    s.m_overlayDensity = config.m_overlayDensity;
    s.m_textures.reserve(config.m_textures.size());
    for (u32 i = 0; i < config.m_textures.size(); ++i)
    {
        const FriseTextureConfig& texture = config.m_textures[i];
        FriseBuildTexture t;
        t.m_hasTexture = texture.hasTexture();
        t.m_color = texture.m_color;
        // Unset alphas take the colour's own.
        t.m_alphaUp =
            texture.m_alphaUp == FriseTextureConfig::AlphaUnset ? texture.m_color.getAlpha() : texture.m_alphaUp;
        t.m_alphaBorder = texture.m_alphaBorder == FriseTextureConfig::AlphaUnset ? texture.m_color.getAlpha()
                                                                                  : texture.m_alphaBorder;
        const CollisionTexture& textureCollision = texture.m_collisionTexture;
        t.m_collisionBuild = textureCollision.m_build == CollisionTexture::BuildInherit ? collision.m_build
                                                                                        : textureCollision.m_build != 0;
        t.m_collisionOffset = textureCollision.m_offset == FriseUnset ? collision.m_offset : textureCollision.m_offset;
        t.m_fillOffset = texture.m_fillOffset == FriseUnset ? fill.m_fillOffset : texture.m_fillOffset;
        t.m_gameMaterial = texture.m_gameMaterial.getStringID();
        const Texture* image = texture.m_gfxMaterial.getTexture(TextureSetSubID(0));
        t.m_atlas = image != nullptr ? image->getUVAtlas() : nullptr;
        t.m_collisionCornerIn = textureCollision.m_cornerIn;
        t.m_collisionCornerOut = textureCollision.m_cornerOut;
        t.m_collisionCornerInFlip = textureCollision.m_cornerInFlip;
        t.m_collisionCornerOutFlip = textureCollision.m_cornerOutFlip;
        s.m_textures.push_back(t);
    }
    s.m_meshScale = config.m_mesh3d.m_scale;
    for (const Mesh3dData& entry : config.m_mesh3d.m_meshes)
    {
        FriseBuildMeshData data;
        data.m_uvMin = entry.m_uvMin;
        data.m_uvMax = entry.m_uvMax;
        for (const Mesh3dDataElement& source : entry.m_elements)
        {
            FriseBuildMeshElement element;
            element.m_textureIndex = source.m_valueA;
            element.m_family = source.m_idA.getId();
            element.m_part = source.m_valueB;
            const Mesh3DResource* resource =
                Frieze3DRuntimeData::findMeshResource(frieze.getResourceContainer(), source.m_pathA);
            element.m_mesh = resource != nullptr ? resource->getMesh() : nullptr;
            data.m_elements.push_back(element);
        }
        s.m_meshes.push_back(data);
    }
    s.m_meshChoices.assign(frieze.m_meshChoices.begin(), frieze.m_meshChoices.end());
    s.m_randomSeed = frieze.getSeed();

    s.m_uvXFlip = frieze.m_uvXFlip;
    s.m_uvYFlip = frieze.m_uvYFlip;
    s.m_flipped = frieze.isFlipped();
    s.m_heightScale = frieze.m_heightScale;
    s.m_uvXStart = frieze.m_uvXStart;
    s.m_uvYStart = frieze.m_uvYStart;
    s.m_uvYSize = frieze.m_uvYSize;
    s.m_fillUvOffset = frieze.m_fillUvOffset;
    s.m_fillOffset = frieze.m_fillOffset;

    s.m_textureIndexByZone.assign(config.m_textureIndexByZone.begin(), config.m_textureIndexByZone.end());
    s.m_extremityOverhang = config.m_extremityOffset;
    s.m_extremityUvFromBand = config.m_extremityUvShift;
    s.m_extremityStartHalf = frieze.m_extremityStartHalf;
    s.m_extremityStopHalf = frieze.m_extremityStopHalf;
    s.m_zVtxExtremityStart = config.m_zVtxExtremityStart;
    s.m_zVtxExtremityStop = config.m_zVtxExtremityStop;
    s.m_atlasRatioFixed = config.m_atlasRatioFixed;
    s.m_atlasIndex = frieze.m_atlasIndex;
    s.m_atlasSubIndex = frieze.m_atlasSubIndex;
    const FluidConfig& water = config.m_fluid;
    s.m_fluidSubdivisionLength = water.m_pointSpacing;
    s.m_fluidPointsPerStep = water.m_pointsPerCollisionSegment;
    for (u32 i = 0; i < water.m_layers.size(); ++i)
        s.m_fluidLayerColors.push_back(packFluidLayerColor(water.m_layers[i].m_color));
    s.m_fluidStringSides = water.m_collisionSides;
    s.m_regionIsSwim = config.m_regionId.getId() == SwimRegionId;

    // Zone and sector methods.
    s.m_textureIndexBySector.assign(config.m_textureIndexBySector.begin(), config.m_textureIndexBySector.end());
    s.m_archiZoneAngle = config.m_archiZoneAngle;
    s.m_zoneLock = u32(frieze.m_zoneLock);
    s.m_pipeEndMode = frieze.m_pipeEndMode;
    s.m_patchBorderRatio = config.m_pipePatchBorderRatio;
    s.m_patchSizeRatio = config.m_pipePatchHeightScale;
    s.m_patchFollowsCorner = config.m_pipePatchAlignToEdge;
    s.m_patchBreakAngle = config.m_pipePatchSplitAngle;
    s.m_capScale = config.m_spareScale;
    s.m_collisionPatchLimit = config.m_patchCollisionRatio;
    return s;
}

FriseBuildShape makeBuildShape(const PolyPointList& points)
{
    FriseBuildShape shape;
    shape.m_loop = points.isLooping();
    shape.m_points.reserve(points.getPosCount());
    for (u32 i = 0; i < points.getPosCount(); ++i)
    {
        const PolyLineEdge& edge = points.m_points[i];
        FriseBuildPoint point;
        point.m_pos = edge.m_pos;
        point.m_scale = edge.m_scale;
        point.m_holeMode = edge.m_holeMode;
        point.m_switchTexture = edge.m_switchTexture;
        shape.m_points.push_back(point);
    }
    return shape;
}

template <typename Vertex>
AABB vertexBox(const vector<Vertex, MemoryId::mId_Vector>& vertices)
{
    AABB box(Vec2d(vertices[0].m_pos.x, vertices[0].m_pos.y));
    for (u32 i = 1; i < vertices.size(); ++i)
        box.grow(Vec2d(vertices[i].m_pos.x, vertices[i].m_pos.y));
    return box;
}

// Drops the lists too short to hold a triangle; the others keep their order.
void cleanIndexListArray(vector<Frise::IndexList, MemoryId::mId_Vector>& lists)
{
    for (u32 i = lists.size(); i-- > 0;)
    {
        if (lists[i].m_indices.size() <= 2)
            lists.erase(lists.begin() + i);
    }
}

// Compacts the index lists of fresh build buffers; false, with vertices and
// lists emptied, when they make no mesh.
template <typename Vertex>
bool keepMeshBuffers(vector<Vertex, MemoryId::mId_Vector>& vertices,
                     vector<Frise::IndexList, MemoryId::mId_Vector>& lists)
{
    cleanIndexListArray(lists);
    if (vertices.size() > 2 && lists.size() != 0)
        return true;
    vertices.clear();
    lists.clear();
    return false;
}

// Creates the mesh's vertex buffer and copies the vertices into it; false
// without an adapter or a buffer.
template <typename Vertex>
bool fillVertexBuffer(ZOR_Mesh& mesh, const vector<Vertex, MemoryId::mId_Vector>& vertices, i32 format, u32 stride,
                      dbEnumType kind)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || vertices.size() == 0)
        return false;
    mesh.createVertexBuffer(vertices.size(), format, stride, VB_LOCK_STATIC, kind);
    if (mesh.m_vertexBuffer == nullptr)
        return false;
    void* memory = nullptr;
    adapter->getVertexBufferManager().LockVertexBuffer(mesh.m_vertexBuffer, &memory);
    if (memory != nullptr)
    {
        std::memcpy(memory, vertices.data(), size_t(vertices.size()) * stride);
        adapter->getVertexBufferManager().UnlockVertexBuffer(mesh.m_vertexBuffer);
    }
    return true;
}

// A new element for the list, drawn with its texture configuration, its
// indices copied in; false when the list names no configuration or is empty.
bool addListElement(const Frise& frieze, ZOR_Mesh& mesh, const Frise::IndexList& list, const FriseConfig& config,
                    u32 vertexCount)
{
    const FriseTextureConfig* texture = config.getTextureConfig(i32(list.m_textureConfigIndex));
    if (texture == nullptr || list.m_indices.size() == 0)
        return false;
    ZOR_IndexBuffer* indices = frieze.addMeshElement(mesh, *texture, list.m_indices.size());
    mesh.m_elements.back().m_vertexCount = vertexCount;
    void* indexMemory = nullptr;
    if (indices != nullptr)
        indices->Lock(&indexMemory);
    if (indexMemory != nullptr)
    {
        std::memcpy(indexMemory, list.m_indices.data(), size_t(list.m_indices.size()) * sizeof(u16));
        indices->Unlock();
    }
    return true;
}

// The vertex buffer and one element per index list, each with a copy of its
// texture configuration's material. Each list is welded first (the weld
// changes the build buffers, so a cooked frieze keeps welded lists).
// Elements of animated meshes pass their material's animation constants to
// the vertex program.
template <typename Vertex>
void fillMesh(const Frise& frieze, ZOR_Mesh& mesh, vector<Vertex, MemoryId::mId_Vector>& vertices,
              vector<Frise::IndexList, MemoryId::mId_Vector>& lists, const FriseConfig& config, i32 format, u32 stride,
              dbEnumType kind, bool animated)
{
    const u32 count = lists.size();
    for (u32 k = 0; k < count; ++k)
    {
        void (*copy)(Vertex&, const Vertex&) = &FriseWeld::copyWeldedData;
        FriseWeld::WeldMeshData(lists[config.m_invertMeshOrder ? count - 1 - k : k].m_indices, vertices, copy);
    }
    if (!fillVertexBuffer(mesh, vertices, format, stride, kind))
        return;
    for (u32 k = 0; k < count; ++k)
    {
        const Frise::IndexList& list = lists[config.m_invertMeshOrder ? count - 1 - k : k];
        if (addListElement(frieze, mesh, list, config, vertices.size()) && animated)
            mesh.m_materials[mesh.m_elements.back().m_materialIndex].setStencilMode(GFX_MATERIAL::StencilMode_Vectors);
    }
    if (!animated)
        mesh.updatePassFilterFlag();
}
} // namespace

ZOR_IndexBuffer* Frise::addMeshElement(ZOR_Mesh& mesh, const FriseTextureConfig& texture, u32 indexCount) const
{
    mesh.addElementAndMaterial(texture.m_gfxMaterial);
    ZOR_MeshElement& element = mesh.m_elements.back();
    GFX_MATERIAL& material = mesh.m_materials[element.m_materialIndex];
    if (m_materialOverride != nullptr)
        material.setShaderTemplate(m_materialOverride);
    // The texture configuration's scrolling and rotation; the second layer
    // only when the configuration uses its second UV set.
    constexpr u32 LayerEnabled = 0x4;
    GFX_UVANIM& first = material.getUVAnim(0);
    if (texture.m_scrollUV != Vec2d(0.0f, 0.0f))
    {
        first.m_flags |= GFX_UVANIM::UVANIM_F_TRANS;
        first.m_speedU = texture.m_scrollUV.x;
        first.m_speedV = texture.m_scrollUV.y;
    }
    if (texture.m_scrollAngle != 0.0f)
    {
        first.m_flags |= GFX_UVANIM::UVANIM_F_ROTATE;
        first.m_rotationSpeed = texture.m_scrollAngle;
    }
    if (texture.m_useUV2)
    {
        GFX_UVANIM& second = material.getUVAnim(1);
        second.m_flags |= LayerEnabled;
        second.m_tilingU = texture.m_uv2Scale.x;
        second.m_tilingV = texture.m_uv2Scale.y;
        if (texture.m_scrollUV2 != Vec2d(0.0f, 0.0f))
        {
            second.m_flags |= GFX_UVANIM::UVANIM_F_TRANS | LayerEnabled;
            second.m_speedU = texture.m_scrollUV2.x;
            second.m_speedV = texture.m_scrollUV2.y;
        }
        if (texture.m_scrollAngle2 != 0.0f)
        {
            second.m_flags |= GFX_UVANIM::UVANIM_F_ROTATE;
            second.m_rotationSpeed = texture.m_scrollAngle2;
        }
    }
    GFXAdapter* adapter = GFXAdapter::getptr();
    ZOR_IndexBuffer* indices = adapter != nullptr ? adapter->createIndexBuffer(indexCount, false) : nullptr;
    element.m_indexBuffer = indices;
    element.m_startIndex = 0;
    element.m_count = indices != nullptr ? indexCount : 0;
    return indices;
}

void Frise::releaseMesh(ZOR_Mesh& mesh)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    for (ZOR_MeshElement& element : mesh.m_elements)
    {
        if (element.m_indexBuffer == nullptr)
            continue;
        if (adapter != nullptr)
            adapter->removeIndexBufferDelay(element.m_indexBuffer, i32(ReleaseDelay));
        else
            delete element.m_indexBuffer;
        element.m_indexBuffer = nullptr;
    }
    mesh.m_elements.clear();
    mesh.m_materials.clear();
    if (adapter != nullptr)
        mesh.removeVertexBuffer(ReleaseDelay);
}

void Frise::buildFromConfig(const FriseConfig& config, bool forCooking)
{
    // The water methods lay their edges at full height everywhere.
    if (config.isWaterMethod())
        m_pointList.resetAllPointsScale();
    if (config.m_buildMethod == FriseConfig::BuildMethod_Frieze3D)
    {
        buildFrieze3D(config, forCooking);
        return;
    }
    // The seed is taken at the first build that makes 2D geometry; every
    // such build restarts the generator from it.
    initRandomState();
    const FriseBuildSettings settings = makeBuildSettings(config, *this);
    const FriseBuildShape shape = makeBuildShape(m_pointList);
    FriseBuilder builder(settings, shape);
    builder.build(forCooking);
    // Vertex animation without a phase step starts from phase 0.
    if (builder.m_rd.hasFlag(RecomputeData::FlagVertexAnim) && config.m_vtxAnim.m_globalRotSpeed == 0.0f)
        m_animPhase = 0.0f;
    m_atlasIndex = builder.m_atlasIndex;
    m_atlasSubIndex = builder.m_atlasSubIndex;
    m_uvXStart = builder.m_uvXStart;
    m_zMin = builder.m_zMin;
    m_zMax = builder.m_zMax;
    buildFluidData(config, builder);

    delete m_meshBuildData;
    m_meshBuildData = new MeshBuildData();
    MeshBuildData& data = *m_meshBuildData;
    const FriseMeshBuildData& built = builder.m_mesh;
    for (const VertexPCT& vertex : built.m_staticVertices)
        data.m_staticVertices.push_back(vertex);
    for (const VertexPNC3T& vertex : built.m_animVertices)
        data.m_animVertices.push_back(vertex);
    auto copyLists = [](const std::vector<FriseIndexList>& from, vector<IndexList, MemoryId::mId_Vector>& to)
    {
        for (u32 i = 0; i < from.size(); ++i)
        {
            IndexList list;
            for (u16 index : from[i].m_indices)
                list.m_indices.push_back(index);
            list.m_textureConfigIndex = i;
            to.push_back(list);
        }
    };
    copyLists(built.m_staticIndexLists, data.m_staticIndexLists);
    copyLists(built.m_animIndexLists, data.m_animIndexLists);
    for (u16 index : built.m_overlayIndexList.m_indices)
        data.m_overlayIndexList.m_indices.push_back(index);
    for (const VertexPCBT& vertex : built.m_overlayVertices)
        data.m_overlayVertices.push_back(vertex);
    if (built.m_overlayTextureIndex >= 0)
        buildMesh_Overlay(config, u32(built.m_overlayTextureIndex));
    if (m_meshOverlayData != nullptr)
    {
        m_meshOverlayData->m_uvDirection[0] = std::cos(config.m_vtxAnim.m_angle);
        m_meshOverlayData->m_uvDirection[1] = std::sin(config.m_vtxAnim.m_angle);
    }
    buildMesh_Anim(config);
    buildMesh_Static(config);

    keepCollision(builder.m_collision, forCooking);
    if (!forCooking)
    {
        delete m_meshBuildData;
        m_meshBuildData = nullptr;
    }
}

void Frise::keepCollision(const std::vector<FriseCollisionPointList>& lists, bool forCooking)
{
    if (lists.empty())
        return;
    m_collisionData = new CollisionData();
    for (const FriseCollisionPointList& list : lists)
    {
        PolyPointList points;
        for (const FriseCollisionPoint& point : list.m_points)
        {
            points.addPoint(point.m_pos);
            points.m_points.back().m_gameMaterial = point.m_gameMaterial;
        }
        points.forceLoop(list.m_loop);
        points.executeRecomputeData();
        m_collisionData->m_localPointLists.push_back(points);
    }
    buildWorldCollision(forCooking);
}

void Frise::buildMesh_Static(const FriseConfig& config)
{
    MeshBuildData& data = *m_meshBuildData;
    if (!keepMeshBuffers(data.m_staticVertices, data.m_staticIndexLists))
        return;
    m_meshStaticData = new MeshStaticData();
    buildMesh_StaticFinal(config);
    m_meshStaticData->m_localAabb = vertexBox(data.m_staticVertices);
}

void Frise::buildMesh_Anim(const FriseConfig& config)
{
    MeshBuildData& data = *m_meshBuildData;
    if (!keepMeshBuffers(data.m_animVertices, data.m_animIndexLists))
        return;
    m_meshAnimData = new MeshAnimData();
    buildMesh_AnimFinal(config);
    AABB box = vertexBox(data.m_animVertices);
    growAabbLocalFromVertexAnim(&config, box);
    m_meshAnimData->m_localAabb = box;
}

void Frise::buildMesh_Overlay(const FriseConfig& config, u32 textureIndex)
{
    if (m_meshBuildData == nullptr)
        return;
    MeshBuildData& data = *m_meshBuildData;
    if (data.m_overlayVertices.size() <= 2 || data.m_overlayIndexList.m_indices.size() <= 2)
    {
        data.m_overlayVertices.clear();
        data.m_overlayIndexList.m_indices.clear();
        return;
    }
    data.m_overlayIndexList.m_textureConfigIndex = textureIndex;
    clearMeshOverlayData();
    m_meshOverlayData = new MeshOverlayData();
    buildMesh_OverlayFinal(config);
    AABB box = vertexBox(data.m_overlayVertices);
    growAabbLocalFromVertexAnim(&config, box);
    m_meshOverlayData->m_localAabb = box;
}

void Frise::buildMesh_OverlayFinal(const FriseConfig& config)
{
    if (m_meshOverlayData == nullptr || m_meshBuildData == nullptr)
        return;
    ZOR_Mesh& mesh = m_meshOverlayData->m_mesh;
    // The displacement table goes to the constant registers, still at rest.
    const f32 rest[4][4] = {};
    mesh.setExtraRegisters(rest);
    const MeshBuildData& data = *m_meshBuildData;
    if (!fillVertexBuffer(mesh, data.m_overlayVertices, VertexFormat_PCBT, PCBTStride, OverlayMeshKind))
        return;
    if (addListElement(*this, mesh, data.m_overlayIndexList, config, data.m_overlayVertices.size()))
        mesh.m_materials[mesh.m_elements.back().m_materialIndex].setMaterialType(OverlayMaterialKind);
}

void Frise::growAabbLocalFromVertexAnim(const FriseConfig* config, AABB& box)
{
    if (config == nullptr)
        return;
    // The vertices sway by at most the larger amplitude either way.
    const f32 m = std::max(std::fabs(config->m_vtxAnim.m_amplitudeX), std::fabs(config->m_vtxAnim.m_amplitudeY));
    box.grow(box.m_min - Vec2d(m, m));
    box.grow(box.m_max + Vec2d(m, m));
}

void Frise::buildMesh_StaticFinal(const FriseConfig& config)
{
    if (m_meshStaticData == nullptr || m_meshBuildData == nullptr)
        return;
    fillMesh(*this, m_meshStaticData->m_mesh, m_meshBuildData->m_staticVertices, m_meshBuildData->m_staticIndexLists,
             config, VertexFormat_PCT, PCTStride, StaticMeshKind, false);
}

void Frise::buildMesh_AnimFinal(const FriseConfig& config)
{
    if (m_meshAnimData == nullptr || m_meshBuildData == nullptr)
        return;
    fillMesh(*this, m_meshAnimData->m_mesh, m_meshBuildData->m_animVertices, m_meshBuildData->m_animIndexLists, config,
             VertexFormat_PNC3T, PNC3TStride, AnimMeshKind, true);
    // An animated frieze moves every frame: it no longer waits for update
    // requests (the flag in front of the request bit; clearing the request
    // itself would leave a frieze that became animated unmoving).
    if (WorldUpdateElement* element = getWorldUpdateElement())
        element->setFlag(WorldUpdateElement::Flag_UpdateOnRequest, false);
}

void Frise::buildWorldCollision(bool forCooking)
{
    if (m_collisionData == nullptr)
        return;
    for (u32 i = 0; i < m_collisionData->m_localPointLists.size(); ++i)
    {
        const PolyPointList& local = m_collisionData->m_localPointLists[i];
        PolyLine* polyline = new PolyLine();
        polyline->setDepth(getDepth());
        for (u32 k = 0; k < local.getPosCount(); ++k)
        {
            polyline->addPoint(local.getPosAt(k));
            polyline->getPointList().m_points.back().m_gameMaterial = local.m_points[k].m_gameMaterial;
        }
        polyline->forceLoop(local.isLooping());
        polyline->executeRecomputeData();
        if (!forCooking)
        {
            polyline->setOwnerFrieze(this);
            setWorldCollisionPhysBody(polyline);
        }
        m_collisionData->m_polylines.push_back(polyline);
    }
}

void Frise::setWorldCollisionPhysBody(PolyLine* polyline)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || polyline->getPhysBody() != nullptr)
        return;
    if (polyline->getPhysShape() == nullptr)
    {
        PhysShapePolyline* shape = m_isMoving ? new PhysShapeMovingPolyline() : new PhysShapePolyline();
        shape->setPolyline(polyline);
        polyline->setPhysShape(shape);
    }
    PhysBodyInitCommonInfo info;
    info.m_isStatic = true;
    info.m_userScalar = 1.0f;
    info.m_owner = polyline->getRef();
    u32 filter = 0;
    if (polyline->getPosCount() >= 2)
    {
        const PolyLineEdge& edge = polyline->getEdgeAt(0);
        if (edge.getGameMaterial() == nullptr)
            edge.updateMaterialCache();
        filter = getGameMaterialCollisionFilter(edge.getGameMaterial());
    }
    info.m_collisionFilter = filter != 0 ? filter : 2u;
    polyline->setPhysBody(world->allocBody(polyline->getPhysShape(), info));
}

void Frise::initCollisionWorld(PolyLine* polyline)
{
    polyline->setOwnerFrieze(this);
    polyline->setDepth(getDepth());
    setWorldCollisionPhysBody(polyline);
}

void Frise::deletePolylineCollision(PolyLine* polyline)
{
    if (polyline == nullptr)
        return;
    if (PhysCollidable* body = polyline->getPhysBody())
    {
        if (PhysWorld* world = PhysWorld::getptr())
        {
            if (polyline->isCollisionActive())
                world->removeBody(static_cast<PhysBody*>(body));
            world->deallocBody(static_cast<PhysBody*>(body));
        }
        polyline->setPhysBody(nullptr);
    }
    delete polyline->getPhysShape();
    polyline->setPhysShape(nullptr);
}
} // namespace ZOR
