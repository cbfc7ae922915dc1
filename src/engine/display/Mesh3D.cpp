#include "engine/display/Mesh3D.h"

#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/resources/ResourceFileData.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
// Big-endian reader over a byte block that refuses to read past its end.
class Reader
{
public:
    Reader(const u8* bytes, u32 size) : m_bytes(bytes), m_size(size) {}

    bool u32Value(u32& out)
    {
        if (m_size - m_position < 4)
            return fail();
        out = ByteOrder::loadBE<u32>(m_bytes + m_position);
        m_position += 4;
        return true;
    }
    bool f32Value(f32& out)
    {
        if (m_size - m_position < 4)
            return fail();
        out = ByteOrder::loadBE<f32>(m_bytes + m_position);
        m_position += 4;
        return true;
    }
    // A count of records of recordSize bytes each that must fit what is left.
    bool count(u32& out, u32 recordSize)
    {
        if (!u32Value(out))
            return false;
        if (recordSize != 0 && out > (m_size - m_position) / recordSize)
            return fail();
        return true;
    }
    bool failed() const { return m_failed; }

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }
    const u8* m_bytes;
    u32 m_size;
    u32 m_position = 0;
    bool m_failed = false;
};

void putU32(vector<u8, MemoryId::mId_Mesh3D>& out, u32 value)
{
    u8 bytes[4];
    ByteOrder::storeBE<u32>(bytes, value);
    for (u8 b : bytes)
        out.push_back(b);
}

void putF32(vector<u8, MemoryId::mId_Mesh3D>& out, f32 value)
{
    u8 bytes[4];
    ByteOrder::storeBE<f32>(bytes, value);
    for (u8 b : bytes)
        out.push_back(b);
}
} // namespace

// ---------------------------------------------------------------- reading

bool Mesh3D::openBinary(const Path& cookedPath, bool skipExistenceCheck, bool)
{
    ResourceFileData data;
    if (!data.loadCooked(cookedPath, skipExistenceCheck, MemoryId::mId_Mesh3D))
        return false;
    return readFromBytes(data.getData(), data.getSize());
}

bool Mesh3D::readFromBytes(const u8* bytes, u32 size)
{
    *this = Mesh3D();
    Reader in(bytes, size);
    u32 version = 0;
    u32 elementCount = 0;
    // The version is not compared: the layout is read as it stands.
    in.u32Value(version);
    // An element takes at least its two counts.
    if (in.count(elementCount, 8) && m_elements.resize(elementCount))
    {
        for (u32 e = 0; e < elementCount && !in.failed(); ++e)
        {
            Element& element = m_elements[e];
            u32 triangleCount = 0;
            if (!in.u32Value(element.m_materialIndex) || !in.count(triangleCount, 12) ||
                !element.m_triangles.resize(triangleCount))
                break;
            for (Triangle& triangle : element.m_triangles)
                for (u32& index : triangle.m_index)
                    in.u32Value(index);
        }
    }
    u32 vertexCount = 0;
    if (!in.failed() && in.count(vertexCount, 32) && vertexCount > MaxVertexCount)
    {
        ZOR_LOG_ERROR("3D mesh: %u vertices, more than 16-bit indices address", vertexCount);
        *this = Mesh3D();
        return false;
    }
    if (!in.failed() && m_vertices.resize(vertexCount))
    {
        for (UniqueVertex& vertex : m_vertices)
        {
            in.f32Value(vertex.m_position.x);
            in.f32Value(vertex.m_position.y);
            in.f32Value(vertex.m_position.z);
            in.u32Value(vertex.m_packedNormal);
            in.u32Value(vertex.m_packedSecondary);
            in.f32Value(vertex.m_u);
            in.f32Value(vertex.m_v);
            in.u32Value(vertex.m_extra);
        }
    }
    u32 skinCount = 0;
    // A skin element takes at least 76 bytes: ids, matrix and weight count.
    if (!in.failed() && in.count(skinCount, 76) && m_skinElements.resize(skinCount))
    {
        for (u32 s = 0; s < skinCount && !in.failed(); ++s)
        {
            SkinElement& skin = m_skinElements[s];
            u32 name = 0;
            in.u32Value(skin.m_boneIndex);
            in.u32Value(name);
            skin.m_boneName = StringID(name);
            for (u32 r = 0; r < 4; ++r)
                for (u32 c = 0; c < 4; ++c)
                    in.f32Value(skin.m_bindMatrix.m[r][c]);
            skin.m_inverseBindMatrix.inverse44(skin.m_bindMatrix);
            u32 weightCount = 0;
            if (!in.count(weightCount, 8) || !skin.m_weights.resize(weightCount))
                break;
            for (IndexWeight& weight : skin.m_weights)
            {
                in.u32Value(weight.m_index);
                in.f32Value(weight.m_weight);
            }
        }
    }
    if (in.failed() || m_elements.size() != elementCount || m_vertices.size() != vertexCount ||
        m_skinElements.size() != skinCount)
    {
        ZOR_LOG_ERROR("3D mesh: %u bytes do not hold the counts they announce", size);
        *this = Mesh3D();
        return false;
    }
    // Every index must name a vertex that exists.
    for (const Element& element : m_elements)
        for (const Triangle& triangle : element.m_triangles)
            for (u32 index : triangle.m_index)
                if (index >= vertexCount)
                {
                    ZOR_LOG_ERROR("3D mesh: triangle index %u past %u vertices", index, vertexCount);
                    *this = Mesh3D();
                    return false;
                }
    for (const SkinElement& skin : m_skinElements)
        for (const IndexWeight& weight : skin.m_weights)
        {
            if (weight.m_index >= vertexCount)
            {
                ZOR_LOG_ERROR("3D mesh: skin weight on vertex %u past %u vertices", weight.m_index, vertexCount);
                *this = Mesh3D();
                return false;
            }
            // A weight that is not a finite number of zero or more would
            // survive the reduction (the comparisons let NaN through) and
            // reach the byte packing of the vertex buffer.
            if (!std::isfinite(weight.m_weight) || weight.m_weight < 0.0f)
            {
                ZOR_LOG_ERROR("3D mesh: skin weight %g on vertex %u is not a finite weight of 0 or more",
                              static_cast<double>(weight.m_weight), weight.m_index);
                *this = Mesh3D();
                return false;
            }
        }
    if (!m_skinElements.empty() && !m_vertices.empty())
        MeshComputeSkinning();
    return true;
}

bool Mesh3D::serialize(ArchiveMemory& archive, bool)
{
    if (archive.hasFailed())
        return false;
    if (archive.isReading())
    {
        const i32 left = archive.getBytesLeft();
        const u8* bytes = archive.getData() != nullptr ? archive.getData() + archive.getPosition() : nullptr;
        if (!readFromBytes(bytes, static_cast<u32>(left)))
            return false;
        archive.setPosition(archive.getPosition() + left);
        return true;
    }
    vector<u8, MemoryId::mId_Mesh3D> bytes;
    writeToBytes(bytes);
    archive.serializeInternalWrite(bytes.data(), static_cast<i32>(bytes.size()));
    return !archive.hasFailed();
}

void Mesh3D::writeToBytes(vector<u8, MemoryId::mId_Mesh3D>& out) const
{
    putU32(out, Version);
    putU32(out, m_elements.size());
    for (const Element& element : m_elements)
    {
        putU32(out, element.m_materialIndex);
        putU32(out, element.m_triangles.size());
        for (const Triangle& triangle : element.m_triangles)
            for (u32 index : triangle.m_index)
                putU32(out, index);
    }
    putU32(out, m_vertices.size());
    for (const UniqueVertex& vertex : m_vertices)
    {
        putF32(out, vertex.m_position.x);
        putF32(out, vertex.m_position.y);
        putF32(out, vertex.m_position.z);
        putU32(out, vertex.m_packedNormal);
        putU32(out, vertex.m_packedSecondary);
        putF32(out, vertex.m_u);
        putF32(out, vertex.m_v);
        putU32(out, vertex.m_extra);
    }
    putU32(out, m_skinElements.size());
    for (const SkinElement& skin : m_skinElements)
    {
        putU32(out, skin.m_boneIndex);
        putU32(out, skin.m_boneName.getId());
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 4; ++c)
                putF32(out, skin.m_bindMatrix.m[r][c]);
        putU32(out, skin.m_weights.size());
        for (const IndexWeight& weight : skin.m_weights)
        {
            putU32(out, weight.m_index);
            putF32(out, weight.m_weight);
        }
    }
}

// ---------------------------------------------------------------- bounding volume

void Mesh3D::BVCompute()
{
    if (m_bvComputed)
        return;
    m_bvComputed = true;
    if (m_vertices.empty())
    {
        // The empty box: minimum above maximum.
        m_bvMin = Vec3d(FLT_MAX, FLT_MAX, FLT_MAX);
        m_bvMax = Vec3d(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        return;
    }
    m_bvMin = m_bvMax = m_vertices[0].m_position;
    for (const UniqueVertex& vertex : m_vertices)
    {
        const Vec3d& p = vertex.m_position;
        m_bvMin = Vec3d(p.x < m_bvMin.x ? p.x : m_bvMin.x, p.y < m_bvMin.y ? p.y : m_bvMin.y,
                        p.z < m_bvMin.z ? p.z : m_bvMin.z);
        m_bvMax = Vec3d(p.x > m_bvMax.x ? p.x : m_bvMax.x, p.y > m_bvMax.y ? p.y : m_bvMax.y,
                        p.z > m_bvMax.z ? p.z : m_bvMax.z);
    }
}

void Mesh3D::BVtoAABB3d(AABB3d& out, const Matrix44& transform) const
{
    for (u32 corner = 0; corner < 8; ++corner)
    {
        const Vec3d p((corner & 1) ? m_bvMax.x : m_bvMin.x, (corner & 2) ? m_bvMax.y : m_bvMin.y,
                      (corner & 4) ? m_bvMax.z : m_bvMin.z);
        const Vec3d q = transform.transformPoint(p);
        if (corner == 0)
        {
            out = AABB3d(q);
            continue;
        }
        out.m_min = Vec3d(q.x < out.m_min.x ? q.x : out.m_min.x, q.y < out.m_min.y ? q.y : out.m_min.y,
                          q.z < out.m_min.z ? q.z : out.m_min.z);
        out.m_max = Vec3d(q.x > out.m_max.x ? q.x : out.m_max.x, q.y > out.m_max.y ? q.y : out.m_max.y,
                          q.z > out.m_max.z ? q.z : out.m_max.z);
    }
}

// ---------------------------------------------------------------- vertex buffer and drawable mesh

void Mesh3D::writeStaticVertex(u32 index, u8* out) const
{
    const UniqueVertex& vertex = m_vertices[index];
    const f32 position[3] = {vertex.m_position.x, vertex.m_position.y, vertex.m_position.z};
    const u32 colour = 0xFFFFFFFFu;
    std::memcpy(out, position, 12);
    std::memcpy(out + 12, &vertex.m_packedNormal, 4);
    std::memcpy(out + 16, &vertex.m_packedSecondary, 4);
    std::memcpy(out + 20, &colour, 4);
    std::memcpy(out + 24, &vertex.m_u, 4);
    std::memcpy(out + 28, &vertex.m_v, 4);
}

void Mesh3D::writeSkinnedVertex(u32 index, u32 influenceCount, const IndexWeight* influences, u8* out) const
{
    // Bytes 0-23 as the static vertex, then blend weights, blend indices, uv.
    u8 staticVertex[StaticVertexStride];
    writeStaticVertex(index, staticVertex);
    std::memcpy(out, staticVertex, 24);
    u8 weights[4] = {0, 0, 0, 0};
    u8 indices[4] = {0, 0, 0, 0};
    if (influenceCount > 4)
        influenceCount = 4;
    if (influenceCount != 0)
    {
        // Weight byte 0 takes what the others leave of 255, so the bytes
        // always sum to 255.
        u32 others = 0;
        for (u32 k = 1; k < influenceCount; ++k)
        {
            weights[k] = Math::checkedFloatToInt<u8>(influences[k].m_weight * 255.0f);
            others += weights[k];
        }
        weights[0] = others >= 255 ? 0 : static_cast<u8>(255 - others);
        for (u32 k = 0; k < influenceCount; ++k)
            indices[k] = static_cast<u8>(influences[k].m_index & 0xFF);
    }
    std::memcpy(out + 24, weights, 4);
    std::memcpy(out + 28, indices, 4);
    std::memcpy(out + 32, &m_vertices[index].m_u, 4);
    std::memcpy(out + 36, &m_vertices[index].m_v, 4);
}

void Mesh3D::MeshGenerate(Mesh3DResource* resource, ZOR_Mesh& mesh, bool)
{
    MeshComputeVertexBuffer(resource, mesh);
}

void Mesh3D::MeshComputeVertexBuffer(Mesh3DResource* resource, ZOR_Mesh& mesh)
{
    MeshDestroyContent(mesh);
    if (resource == nullptr || m_vertices.empty() || m_elements.empty() ||
        resource->getIndexBufferCount() < m_elements.size())
        return;
    mesh.m_2DTransform = Matrix44::Identity();
    while (mesh.m_elements.size() < m_elements.size())
    {
        const u32 before = mesh.m_elements.size();
        mesh.addElement(0);
        if (mesh.m_elements.size() == before)
            return;
    }
    for (u32 i = 0; i < m_elements.size(); ++i)
    {
        ZOR_MeshElement& element = mesh.m_elements[i];
        element.m_indexBuffer = resource->getIndexBuffer(i);
        element.m_count = 3 * m_elements[i].m_triangles.size();
        // Cut into palettes, the buffer holds the triangles that could be drawn.
        if (element.m_indexBuffer != nullptr && element.m_indexBuffer->m_nIndices < element.m_count)
            element.m_count = element.m_indexBuffer->m_nIndices;
        element.m_palettes = resource->getPalettes(i);
        element.m_paletteCount = resource->getPaletteCount(i);
    }
    mesh.m_vertexBuffer = resource->getVertexBuffer();
}

void Mesh3DResource::SetMaterial(ZOR_Mesh& mesh, const vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D>& materials,
                                 const vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D>& fallbacks) const
{
    mesh.m_materials.clear();
    mesh.setPassFilterFlag(0);
    const u32 elementCount = m_mesh != nullptr ? m_mesh->m_elements.size() : 0;
    for (u32 i = 0; i < mesh.m_elements.size() && i < elementCount; ++i)
    {
        const u32 m = m_mesh->m_elements[i].m_materialIndex;
        const GFX_MATERIAL* candidate = nullptr;
        if (m < materials.size() && materials[m].getTextureSet().hasValidResource())
            candidate = &materials[m];
        else if (m < fallbacks.size())
            candidate = &fallbacks[m];
        if (candidate == nullptr)
            continue;
        mesh.m_elements[i].m_materialIndex = mesh.m_materials.size();
        mesh.m_materials.push_back(*candidate);
        mesh.addPassFilterFlag(*candidate, mesh.getCommonParam().m_occludeInfo);
    }
    if (mesh.m_materials.empty())
    {
        const GFX_MATERIAL material;
        mesh.m_materials.push_back(material);
        mesh.addPassFilterFlag(material, mesh.getCommonParam().m_occludeInfo);
    }
}

void Mesh3DResource::DetachMaterial(ZOR_Mesh& mesh)
{
    for (ZOR_MeshElement& element : mesh.m_elements)
        element.m_materialIndex = 0;
    mesh.m_materials.clear();
    mesh.setPassFilterFlag(0);
    const GFX_MATERIAL material;
    mesh.m_materials.push_back(material);
    mesh.addPassFilterFlag(material, mesh.getCommonParam().m_occludeInfo);
}

void Mesh3D::MeshDestroyContent(ZOR_Mesh& mesh)
{
    mesh.m_vertexBuffer = nullptr;
    mesh.m_elements.clear();
}

// ---------------------------------------------------------------- skinning

void Mesh3D::MeshComputeSkinning()
{
    m_matrixCount = 0;
    m_boneList.clear();
    for (const SkinElement& skin : m_skinElements)
    {
        if (skin.m_boneIndex + 1 > m_matrixCount)
            m_matrixCount = skin.m_boneIndex + 1;
        m_boneList.push_back(skin.m_boneIndex);
    }
    SkinVertices vertices;
    MeshComputeSkinning_PerElementToPerVertex(vertices);
    MeshComputeSkinning_3BonesMax(vertices);
    MeshComputeSkinning_RemoveLowWeight(vertices, LowWeightThreshold);
    MeshComputeSkinning_Normalize(vertices);
    MeshComputeSkinning_Store(vertices);
}

void Mesh3D::MeshComputeSkinning_PerElementToPerVertex(SkinVertices& vertices) const
{
    vertices.clear();
    vertices.resize(m_vertices.size());
    for (u32 v = 0; v < vertices.size(); ++v)
        vertices[v].m_vertexIndex = v;
    for (u32 s = 0; s < m_skinElements.size(); ++s)
    {
        for (const IndexWeight& weight : m_skinElements[s].m_weights)
        {
            if (weight.m_index >= vertices.size())
                continue;
            IndexWeight influence;
            influence.m_weight = weight.m_weight;
            influence.m_index = s;
            vertices[weight.m_index].m_influences.push_back(influence);
        }
    }
}

void Mesh3D::MeshComputeSkinning_3BonesMax(SkinVertices& vertices)
{
    for (SkinVertex& vertex : vertices)
    {
        auto& influences = vertex.m_influences;
        while (influences.size() > 3)
        {
            u32 smallest = 0;
            for (u32 i = 1; i < influences.size(); ++i)
                if (influences[i].m_weight < influences[smallest].m_weight)
                    smallest = i;
            influences[smallest] = influences.back();
            influences.pop_back();
        }
    }
}

void Mesh3D::MeshComputeSkinning_RemoveLowWeight(SkinVertices& vertices, f32 threshold)
{
    for (SkinVertex& vertex : vertices)
    {
        auto& influences = vertex.m_influences;
        u32 i = 0;
        while (i < influences.size())
        {
            if (influences[i].m_weight <= threshold)
            {
                influences[i] = influences.back();
                influences.pop_back();
            }
            else
            {
                ++i;
            }
        }
    }
}

void Mesh3D::MeshComputeSkinning_Normalize(SkinVertices& vertices)
{
    for (SkinVertex& vertex : vertices)
    {
        f32 sum = 0.0f;
        for (const IndexWeight& influence : vertex.m_influences)
            sum += influence.m_weight;
        if (sum <= 0.0f)
            continue;
        for (IndexWeight& influence : vertex.m_influences)
            influence.m_weight /= sum;
    }
}

void Mesh3D::MeshComputeSkinning_Store(const SkinVertices& vertices)
{
    m_skinOneMatrix.clear();
    m_skinFourMatrices.clear();
    for (const SkinVertex& vertex : vertices)
    {
        const u32 count = vertex.m_influences.size();
        if (count == 0)
            continue;
        if (count == 1)
        {
            SkinVertexOneMatrix one;
            one.m_vertexIndex = vertex.m_vertexIndex;
            one.m_skinElementIndex = vertex.m_influences[0].m_index;
            m_skinOneMatrix.push_back(one);
            continue;
        }
        SkinVertexFourMatrices four;
        four.m_vertexIndex = vertex.m_vertexIndex;
        four.m_influenceCount = count;
        for (u32 i = 0; i < count && i < 4; ++i)
            four.m_influences[i] = vertex.m_influences[i];
        m_skinFourMatrices.push_back(four);
    }
}

// ---------------------------------------------------------------- resource

Mesh3DResource::~Mesh3DResource()
{
    flushPhysicalData();
}

bool Mesh3DResource::loadFile(const Path& path, const Platform& platform, bool, bool)
{
    const Path cooked = getCookedPathFor(path, platform);
    // A fresh empty mesh, also when one is attached already: a read that
    // fails leaves it empty rather than showing what was read before.
    if (m_mesh == nullptr)
        m_mesh = new (MemoryId::mId_Mesh3D) Mesh3D();
    else
        *m_mesh = Mesh3D();
    if (m_mesh == nullptr)
        return false;
    const bool read = m_mesh->openBinary(cooked, true);
    if (!read)
    {
        String8 name;
        cooked.toString8(name);
        ZOR_LOG_ERROR("3D mesh: cannot read \"%s\"", name.cStr());
    }
    return read;
}

bool Mesh3DResource::tryLoadFile()
{
    return tryLoadFileByPlatform(getCookPlatform());
}

// A file that cannot be read answers false, so that the resource manager
// marks the resource failed: reporting it loaded would hide the failure
// behind an empty mesh. The empty mesh and its empty buffers are still made,
// so owners that look draw nothing.
bool Mesh3DResource::tryLoadFileByPlatform(const Platform& platform)
{
    const bool read = loadFile(getPath(), platform);
    // A failed read leaves an empty mesh: its buffers are empty and its box
    // is the empty box, so owners draw nothing.
    if (m_mesh != nullptr && m_indexBuffers.empty() && m_vertexBuffer == nullptr)
    {
        prepareIndexAndVertexBuffer();
        m_mesh->BVCompute();
    }
    return read;
}

bool Mesh3DResource::preparePaletteBuffers(GFXAdapter& adapter, u32 paletteSize)
{
    const Mesh3D& mesh = *m_mesh;
    const u32 vertexCount = mesh.m_vertices.size();
    const u32 skinCount = mesh.m_skinElements.size();
    // Influences per vertex, as the one- and multi-influence lists give them.
    vector<Mesh3D::SkinVertexFourMatrices, MemoryId::mId_Mesh3D> influences;
    if (!influences.resize(vertexCount))
        return false;
    for (const Mesh3D::SkinVertexOneMatrix& one : mesh.m_skinOneMatrix)
    {
        if (one.m_vertexIndex >= vertexCount || one.m_skinElementIndex >= skinCount)
            continue;
        Mesh3D::SkinVertexFourMatrices& v = influences[one.m_vertexIndex];
        v.m_influenceCount = 1;
        v.m_influences[0].m_weight = 1.0f;
        v.m_influences[0].m_index = one.m_skinElementIndex;
    }
    for (const Mesh3D::SkinVertexFourMatrices& four : mesh.m_skinFourMatrices)
    {
        if (four.m_vertexIndex >= vertexCount)
            continue;
        // Influences naming no skin element are left out.
        Mesh3D::SkinVertexFourMatrices& v = influences[four.m_vertexIndex];
        v.m_influenceCount = 0;
        for (u32 k = 0; k < four.m_influenceCount && k < 4; ++k)
            if (four.m_influences[k].m_index < skinCount)
                v.m_influences[v.m_influenceCount++] = four.m_influences[k];
    }

    // Palette entry of each skin element in the open run (-1: none), and the
    // run's copy of each vertex (-1: none yet).
    vector<i32, MemoryId::mId_Mesh3D> entryOf;
    vector<i32, MemoryId::mId_Mesh3D> copyOf;
    vector<u32, MemoryId::mId_Mesh3D> copied;
    vector<u8, MemoryId::mId_Mesh3D> vertexBytes;
    vector<vector<u16, MemoryId::mId_Mesh3D>, MemoryId::mId_Mesh3D> elementIndices;
    // Each run has its own copies: at most three vertices a triangle.
    u64 mostVertices = 0;
    for (const Mesh3D::Element& element : mesh.m_elements)
        mostVertices += 3ull * element.m_triangles.size();
    if (mostVertices > Mesh3D::MaxVertexCount)
        mostVertices = Mesh3D::MaxVertexCount;
    if (!entryOf.resize(skinCount, -1) || !copyOf.resize(vertexCount, -1) ||
        !elementIndices.resize(mesh.m_elements.size()) || !m_elementPalettes.resize(mesh.m_elements.size()) ||
        !vertexBytes.resize(static_cast<u32>(mostVertices) * Mesh3D::SkinnedVertexStride))
        return false;
    u32 outVertexCount = 0;
    u32 droppedTriangles = 0;
    ZOR_MeshBonePalette run;
    auto closeRun = [&](vector<u16, MemoryId::mId_Mesh3D>& indices)
    {
        run.m_count = indices.size() - run.m_startIndex;
        if (run.m_count != 0)
            m_palettes.push_back(run);
        for (u32 bone : run.m_bones)
            entryOf[bone] = -1;
        for (u32 v : copied)
            copyOf[v] = -1;
        copied.clear();
        run.m_bones.clear();
        run.m_startIndex = indices.size();
    };
    for (u32 e = 0; e < mesh.m_elements.size(); ++e)
    {
        vector<u16, MemoryId::mId_Mesh3D>& indices = elementIndices[e];
        m_elementPalettes[e].m_first = m_palettes.size();
        run.m_startIndex = 0;
        for (const Mesh3D::Triangle& triangle : mesh.m_elements[e].m_triangles)
        {
            // The skin elements the triangle needs that the run lacks.
            u32 needed[12];
            u32 neededCount = 0;
            u32 triangleBones = 0;
            u32 seen[12];
            for (u32 corner : triangle.m_index)
                for (u32 k = 0; k < influences[corner].m_influenceCount; ++k)
                {
                    const u32 bone = influences[corner].m_influences[k].m_index;
                    bool known = false;
                    for (u32 i = 0; i < triangleBones && !known; ++i)
                        known = seen[i] == bone;
                    if (known)
                        continue;
                    seen[triangleBones++] = bone;
                    if (entryOf[bone] < 0)
                        needed[neededCount++] = bone;
                }
            if (triangleBones > paletteSize)
            {
                ++droppedTriangles;
                continue;
            }
            if (run.m_bones.size() + neededCount > paletteSize)
            {
                closeRun(indices);
                // Every bone of the triangle is new to the next run.
                neededCount = 0;
                for (u32 i = 0; i < triangleBones; ++i)
                    needed[neededCount++] = seen[i];
            }
            for (u32 i = 0; i < neededCount; ++i)
            {
                entryOf[needed[i]] = static_cast<i32>(run.m_bones.size());
                run.m_bones.push_back(needed[i]);
            }
            for (u32 corner : triangle.m_index)
            {
                if (copyOf[corner] < 0)
                {
                    if (outVertexCount >= Mesh3D::MaxVertexCount)
                    {
                        ZOR_LOG_ERROR("3D mesh: its bone palettes need more than %u vertices; not drawn",
                                      Mesh3D::MaxVertexCount);
                        return false;
                    }
                    Mesh3D::SkinVertexFourMatrices local = influences[corner];
                    for (u32 k = 0; k < local.m_influenceCount; ++k)
                        local.m_influences[k].m_index = static_cast<u32>(entryOf[local.m_influences[k].m_index]);
                    mesh.writeSkinnedVertex(corner, local.m_influenceCount, local.m_influences,
                                            vertexBytes.data() + outVertexCount * Mesh3D::SkinnedVertexStride);
                    copyOf[corner] = static_cast<i32>(outVertexCount++);
                    copied.push_back(corner);
                }
                indices.push_back(static_cast<u16>(copyOf[corner]));
            }
        }
        closeRun(indices);
        m_elementPalettes[e].m_count = m_palettes.size() - m_elementPalettes[e].m_first;
    }
    if (droppedTriangles != 0)
        ZOR_LOG_ERROR("3D mesh: %u triangles need more than the %u bones one draw can use; not drawn", droppedTriangles,
                      paletteSize);

    if (!m_indexBuffers.reserve(mesh.m_elements.size()))
        return false;
    for (const vector<u16, MemoryId::mId_Mesh3D>& indices : elementIndices)
    {
        ZOR_IndexBuffer* buffer = adapter.createIndexBuffer(indices.size(), false);
        if (buffer == nullptr)
            return true;
        m_indexBuffers.push_back(buffer);
        if (indices.empty())
            continue;
        void* data = nullptr;
        adapter.LockIndexBuffer(buffer, &data);
        if (data != nullptr)
            std::memcpy(data, indices.data(), indices.size() * sizeof(u16));
        adapter.UnlockIndexBuffer(buffer);
    }
    m_vertexBuffer = adapter.createVertexBuffer(outVertexCount, Mesh3D::SkinnedVertexFormat,
                                                Mesh3D::SkinnedVertexStride, false, static_cast<dbEnumType>(7));
    if (m_vertexBuffer == nullptr || outVertexCount == 0)
        return true;
    void* data = nullptr;
    adapter.getVertexBufferManager().LockVertexBuffer(m_vertexBuffer, &data);
    if (data != nullptr)
        std::memcpy(data, vertexBytes.data(), outVertexCount * Mesh3D::SkinnedVertexStride);
    adapter.getVertexBufferManager().UnlockVertexBuffer(m_vertexBuffer);
    return true;
}

void Mesh3DResource::prepareIndexAndVertexBuffer()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_mesh == nullptr)
        return;
    const Mesh3D& mesh = *m_mesh;
    const u32 paletteSize = adapter->getSkinningPaletteSize();
    if (mesh.m_skinElements.size() > paletteSize && paletteSize != 0)
    {
        if (!preparePaletteBuffers(*adapter, paletteSize))
        {
            m_palettes.clear();
            m_elementPalettes.clear();
        }
        return;
    }
    if (!m_indexBuffers.reserve(mesh.m_elements.size()))
        return;
    vector<u16, MemoryId::mId_Mesh3D> indices;
    for (const Mesh3D::Element& element : mesh.m_elements)
    {
        const u32 count = 3 * element.m_triangles.size();
        ZOR_IndexBuffer* buffer = adapter->createIndexBuffer(count, false);
        if (buffer == nullptr)
            return;
        m_indexBuffers.push_back(buffer);
        if (count == 0 || !indices.resize(count))
            continue;
        u32 n = 0;
        // Indices were checked against the vertex count (at most 65,536
        // vertices), so each fits 16 bits.
        for (const Mesh3D::Triangle& triangle : element.m_triangles)
            for (u32 index : triangle.m_index)
                indices[n++] = static_cast<u16>(index);
        void* data = nullptr;
        adapter->LockIndexBuffer(buffer, &data);
        if (data != nullptr)
            std::memcpy(data, indices.data(), count * sizeof(u16));
        adapter->UnlockIndexBuffer(buffer);
    }

    const u32 vertexCount = mesh.m_vertices.size();
    const bool skinned = !mesh.m_skinElements.empty();
    const i32 format = skinned ? Mesh3D::SkinnedVertexFormat : Mesh3D::StaticVertexFormat;
    const u32 stride = skinned ? Mesh3D::SkinnedVertexStride : Mesh3D::StaticVertexStride;
    m_vertexBuffer = adapter->createVertexBuffer(vertexCount, format, stride, false, static_cast<dbEnumType>(7));
    if (m_vertexBuffer == nullptr || vertexCount == 0)
        return;
    vector<u8, MemoryId::mId_Mesh3D> bytes;
    if (!bytes.resize(vertexCount * stride))
        return;
    if (!skinned)
    {
        for (u32 v = 0; v < vertexCount; ++v)
            mesh.writeStaticVertex(v, bytes.data() + v * stride);
    }
    else
    {
        // Every vertex is written from its own influences: first without any
        // (zero weights and indices), then the one- and multi-influence lists
        // overwrite the vertices they name.
        for (u32 v = 0; v < vertexCount; ++v)
            mesh.writeSkinnedVertex(v, 0, nullptr, bytes.data() + v * stride);
        for (const Mesh3D::SkinVertexOneMatrix& one : mesh.m_skinOneMatrix)
        {
            if (one.m_vertexIndex >= vertexCount)
                continue;
            Mesh3D::IndexWeight influence;
            influence.m_weight = 1.0f;
            influence.m_index = one.m_skinElementIndex;
            mesh.writeSkinnedVertex(one.m_vertexIndex, 1, &influence, bytes.data() + one.m_vertexIndex * stride);
        }
        for (const Mesh3D::SkinVertexFourMatrices& four : mesh.m_skinFourMatrices)
        {
            if (four.m_vertexIndex >= vertexCount)
                continue;
            const u32 count = four.m_influenceCount < 4 ? four.m_influenceCount : 4;
            mesh.writeSkinnedVertex(four.m_vertexIndex, count, four.m_influences,
                                    bytes.data() + four.m_vertexIndex * stride);
        }
    }
    void* data = nullptr;
    adapter->getVertexBufferManager().LockVertexBuffer(m_vertexBuffer, &data);
    if (data != nullptr)
        std::memcpy(data, bytes.data(), bytes.size());
    adapter->getVertexBufferManager().UnlockVertexBuffer(m_vertexBuffer);
}

void Mesh3DResource::flushPhysicalData()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter != nullptr)
    {
        for (ZOR_IndexBuffer* buffer : m_indexBuffers)
            adapter->removeIndexBufferDelay(buffer, 3);
        if (m_vertexBuffer != nullptr)
            adapter->removeVertexBufferDelay(m_vertexBuffer, 3);
    }
    m_indexBuffers.clear();
    m_palettes.clear();
    m_elementPalettes.clear();
    m_vertexBuffer = nullptr;
    delete m_mesh;
    m_mesh = nullptr;
}
} // namespace ZOR
