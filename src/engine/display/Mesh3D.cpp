#include "engine/display/Mesh3D.h"

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "engine/file/FileManager.h"
#include "engine/resources/ResourceFileData.h"

#include <cfloat>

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
    FileManager* files = FileManager::getptr();
    if (files == nullptr)
        return false;
    if (!skipExistenceCheck && !files->fileExists(cookedPath))
        return false;
    ResourceFileData data;
    if (!data.load(cookedPath, MemoryId::mId_Mesh3D) || data.getSize() == 0)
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
    if (!in.failed() && in.count(vertexCount, 32) && m_vertices.resize(vertexCount))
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
            if (weight.m_index >= vertexCount)
            {
                ZOR_LOG_ERROR("3D mesh: skin weight on vertex %u past %u vertices", weight.m_index, vertexCount);
                *this = Mesh3D();
                return false;
            }
    if (!m_skinElements.empty() && !m_vertices.empty())
        MeshComputeSkinning();
    return true;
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

bool Mesh3DResource::loadFile(const Path& path, bool, bool)
{
    if (m_mesh == nullptr)
        m_mesh = new (MemoryId::mId_Mesh3D) Mesh3D();
    if (m_mesh == nullptr)
        return false;
    return m_mesh->openBinary(path, true);
}

bool Mesh3DResource::tryLoadFile()
{
    loadFile(getCookedPath());
    if (m_mesh != nullptr)
        m_mesh->BVCompute();
    return true;
}

void Mesh3DResource::flushPhysicalData()
{
    delete m_mesh;
    m_mesh = nullptr;
}
} // namespace ZOR
