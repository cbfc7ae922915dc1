#pragma once

#include "core/container/vector.h"
#include "core/math/AABB3d.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/Primitives/ZOR_MeshBonePalette.h"
#include "engine/resources/Resource.h"

// 3D meshes: static or skinned triangle meshes cooked into their own binary
// file ("m3d", version 10), a big-endian archive without magic:
//   u32 version, u32 elementCount, elements, u32 vertexCount, vertices
//   (32 bytes each), u32 skinElementCount, skin elements.
// Element: u32 materialIndex, u32 triangleCount, triangleCount x 3 u32
// vertex indices. Vertex: f32 x, y, z, u32 packedNormal, u32
// packedSecondary, f32 u, f32 v, u32 extra. Skin element: u32 boneIndex, u32
// bone name id, 16 f32 bind matrix (row by row), u32 weightCount, then
// weightCount pairs of u32 vertexIndex and f32 weight.
// Reading reduces the skinning once: at most three influences of weight
// above 0.01 per vertex, normalized, listed apart for one-influence and
// multi-influence vertices.

namespace ZOR
{
class ArchiveMemory;
class GFXAdapter;
class GFXMaterialSerializable;
class Mesh3DResource;
class Platform;
class ZOR_IndexBuffer;
class ZOR_Mesh;
class ZOR_VertexBuffer;

class Mesh3D
{
public:
    static constexpr u32 Version = 10;
    static constexpr f32 LowWeightThreshold = 0.01f;
    // Index buffers hold 16-bit indices: vertices 0 to 65,535.
    static constexpr u32 MaxVertexCount = 65536;
    // Vertex buffer layouts: position, normal, secondary, colour, uv (32
    // bytes); skinned adds blend weights and indices before uv (40 bytes).
    static constexpr i32 StaticVertexFormat = 15;
    static constexpr u32 StaticVertexStride = 32;
    static constexpr i32 SkinnedVertexFormat = 0x3000F;
    static constexpr u32 SkinnedVertexStride = 40;

    struct Triangle
    {
        u32 m_index[3] = {0, 0, 0};
    };
    struct Element
    {
        u32 m_materialIndex = 0;
        vector<Triangle, MemoryId::mId_Mesh3D> m_triangles;
    };
    struct UniqueVertex
    {
        Vec3d m_position;
        u32 m_packedNormal = 0;
        u32 m_packedSecondary = 0;
        f32 m_u = 0.0f;
        f32 m_v = 0.0f;
        u32 m_extra = 0;
    };
    struct IndexWeight
    {
        f32 m_weight = 0.0f;
        u32 m_index = 0; // vertex index in a skin element, skin element index per vertex
    };
    struct SkinElement
    {
        StringID m_boneName;
        u32 m_boneIndex = 0;
        Matrix44 m_bindMatrix;
        Matrix44 m_inverseBindMatrix;
        vector<IndexWeight, MemoryId::mId_Mesh3D> m_weights;
    };
    struct SkinVertexFourMatrices
    {
        u32 m_vertexIndex = 0;
        u32 m_influenceCount = 0;
        IndexWeight m_influences[4];
    };
    struct SkinVertexOneMatrix
    {
        u32 m_vertexIndex = 0;
        u32 m_skinElementIndex = 0;
    };
    struct SkinVertex
    {
        u32 m_vertexIndex = 0;
        vector<IndexWeight, MemoryId::mId_Mesh3D> m_influences;
    };
    using SkinVertices = vector<SkinVertex, MemoryId::mId_Mesh3D>;

    // Reads the file through the file manager; without skipExistenceCheck a
    // file the manager does not know answers false. False for a missing,
    // empty or malformed file.
    [[nodiscard]] bool openBinary(const Path& cookedPath, bool skipExistenceCheck, bool unused = false);
    // Reading (the rest of the archive is the file): decodes it as
    // readFromBytes does and steps over it; false, with the archive's
    // position unchanged, when it is refused. Writing: appends the file form.
    [[nodiscard]] bool serialize(ArchiveMemory& archive, bool unused = false);
    // Decodes the bytes of a file (and runs the skinning preparation); false,
    // with a log line, when a count or index does not fit the bytes or a
    // skin weight is negative, infinite or NaN.
    [[nodiscard]] bool readFromBytes(const u8* bytes, u32 size);
    // The file form of the mesh.
    void writeToBytes(vector<u8, MemoryId::mId_Mesh3D>& out) const;

    void BVCompute();
    void BVtoAABB3d(AABB3d& out, const Matrix44& transform) const;
    const Vec3d& getBVMin() const { return m_bvMin; }
    const Vec3d& getBVMax() const { return m_bvMax; }

    // Fills a drawable mesh with the resource's buffers, one element per
    // mesh element; an empty mesh leaves it empty.
    void MeshGenerate(Mesh3DResource* resource, ZOR_Mesh& mesh, bool unused = false);
    void MeshComputeVertexBuffer(Mesh3DResource* resource, ZOR_Mesh& mesh);
    // Forgets the primitive's buffer and elements; the buffers belong to the
    // resource.
    static void MeshDestroyContent(ZOR_Mesh& mesh);

    // Writes vertex 'index' in the layout of the vertex buffer (static or
    // skinned) into 'out' (StaticVertexStride or SkinnedVertexStride bytes).
    void writeStaticVertex(u32 index, u8* out) const;
    void writeSkinnedVertex(u32 index, u32 influenceCount, const IndexWeight* influences, u8* out) const;

    void MeshComputeSkinning();
    void MeshComputeSkinning_PerElementToPerVertex(SkinVertices& vertices) const;
    static void MeshComputeSkinning_3BonesMax(SkinVertices& vertices);
    static void MeshComputeSkinning_RemoveLowWeight(SkinVertices& vertices, f32 threshold);
    static void MeshComputeSkinning_Normalize(SkinVertices& vertices);
    void MeshComputeSkinning_Store(const SkinVertices& vertices);

    vector<Element, MemoryId::mId_Mesh3D> m_elements;
    vector<UniqueVertex, MemoryId::mId_Mesh3D> m_vertices;
    vector<SkinElement, MemoryId::mId_Mesh3D> m_skinElements;
    vector<SkinVertexFourMatrices, MemoryId::mId_Mesh3D> m_skinFourMatrices;
    vector<SkinVertexOneMatrix, MemoryId::mId_Mesh3D> m_skinOneMatrix;
    vector<u32, MemoryId::mId_Mesh3D> m_boneList;
    u32 m_matrixCount = 0;
    bool m_bvComputed = false;
    Vec3d m_bvMin;
    Vec3d m_bvMax;
};

// The resource of kind ResourceType_Mesh3D: reads a mesh file on the loading
// thread and keeps the mesh for whoever draws it.
class Mesh3DResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Mesh3DResource, Resource)

public:
    explicit Mesh3DResource(const Path& path) : Resource(path) {}
    ~Mesh3DResource() override;

    ResourceType getType() const override { return ResourceType_Mesh3D; }
    // Reads the mesh, then builds the buffers and the bounding volume (from
    // an empty mesh when the read failed); false when the file is missing,
    // unreadable or malformed.
    [[nodiscard]] bool tryLoadFile() override;
    void flushPhysicalData() override;
    virtual bool needsUpdate() const { return true; }

    // Reads the cooked file of 'path' for the platform, then builds the
    // buffers and the bounding volume once; false when the read failed.
    [[nodiscard]] bool tryLoadFileByPlatform(const Platform& platform);
    // Attaches an empty mesh (kept even when the read fails) and reads the
    // platform's cooked file of 'path' into it.
    [[nodiscard]] bool loadFile(const Path& path, const Platform& platform, bool unused0 = false, bool unused1 = false);

    // Binds one material per element: materials[materialIndex] when its
    // texture set has a valid resource, else fallbacks[materialIndex]; an
    // index outside both lists leaves the element alone. A primitive left
    // without any material gets a default one.
    void SetMaterial(ZOR_Mesh& mesh, const vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D>& materials,
                     const vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D>& fallbacks) const;
    // Every element draws with the single default material.
    static void DetachMaterial(ZOR_Mesh& mesh);
    // One 16-bit index buffer per element and one vertex buffer (static or
    // skinned layout) made from the mesh through the graphics adapter. A
    // mesh with more skin elements than one draw can use (the adapter's
    // getSkinningPaletteSize) has its elements' triangles cut into runs,
    // each with a palette of at most that many skin elements: every run gets
    // its own copies of its vertices, their blend indices naming palette
    // entries.
    void prepareIndexAndVertexBuffer();
    // The palettes of element 'element' (none for a mesh drawn in one run).
    u32 getPaletteCount(u32 element) const
    {
        return element < m_elementPalettes.size() ? m_elementPalettes[element].m_count : 0;
    }
    const ZOR_MeshBonePalette* getPalettes(u32 element) const
    {
        return getPaletteCount(element) != 0 ? &m_palettes[m_elementPalettes[element].m_first] : nullptr;
    }
    const Mesh3D* getMesh() const { return m_mesh; }
    Mesh3D* getMesh() { return m_mesh; }
    u32 getIndexBufferCount() const { return m_indexBuffers.size(); }
    ZOR_IndexBuffer* getIndexBuffer(u32 i) const { return m_indexBuffers[i]; }
    ZOR_VertexBuffer* getVertexBuffer() const { return m_vertexBuffer; }

private:
    struct ElementPalettes
    {
        u32 m_first = 0;
        u32 m_count = 0;
    };
    // The split layout of prepareIndexAndVertexBuffer; false when it cannot
    // be built (nothing is then created).
    bool preparePaletteBuffers(GFXAdapter& adapter, u32 paletteSize);

    vector<ZOR_IndexBuffer*, MemoryId::mId_Mesh3D> m_indexBuffers;
    vector<ZOR_MeshBonePalette, MemoryId::mId_Mesh3D> m_palettes;
    vector<ElementPalettes, MemoryId::mId_Mesh3D> m_elementPalettes;
    ZOR_VertexBuffer* m_vertexBuffer = nullptr;
    Mesh3D* m_mesh = nullptr;
};

static_assert(Mesh3DResource::GetClassCRCStatic() == 0xA6FEEABFu, "class id of Mesh3DResource");
} // namespace ZOR
