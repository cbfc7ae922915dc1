// Reads arbitrary bytes as a 3D mesh file. An accepted mesh must hold only
// indices inside its vertex list, at most 65,536 vertices and reduced skin
// influences; written back, it reads again to the same counts.
#include "FuzzSupport.h"
#include "engine/display/Mesh3D.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 22))
        return 0;
    Mesh3D mesh;
    if (!mesh.readFromBytes(data, static_cast<u32>(size)))
    {
        check(mesh.m_elements.empty() && mesh.m_vertices.empty() && mesh.m_skinElements.empty());
        return 0;
    }
    const u32 vertexCount = mesh.m_vertices.size();
    check(vertexCount <= Mesh3D::MaxVertexCount);
    for (const Mesh3D::Element& element : mesh.m_elements)
        for (const Mesh3D::Triangle& triangle : element.m_triangles)
            for (u32 index : triangle.m_index)
                check(index < vertexCount);
    for (const Mesh3D::SkinVertexOneMatrix& one : mesh.m_skinOneMatrix)
        check(one.m_vertexIndex < vertexCount && one.m_skinElementIndex < mesh.m_skinElements.size());
    for (const Mesh3D::SkinVertexFourMatrices& four : mesh.m_skinFourMatrices)
    {
        check(four.m_vertexIndex < vertexCount);
        check(four.m_influenceCount >= 2 && four.m_influenceCount <= 3);
        for (u32 k = 0; k < four.m_influenceCount; ++k)
            check(four.m_influences[k].m_index < mesh.m_skinElements.size());
    }
    // Packing every vertex stays inside its 40 bytes whatever the weights.
    u8 vertexBytes[Mesh3D::SkinnedVertexStride];
    for (const Mesh3D::SkinVertexFourMatrices& four : mesh.m_skinFourMatrices)
        mesh.writeSkinnedVertex(four.m_vertexIndex, four.m_influenceCount, four.m_influences, vertexBytes);
    mesh.BVCompute();

    vector<u8, MemoryId::mId_Mesh3D> written;
    mesh.writeToBytes(written);
    Mesh3D copy;
    check(copy.readFromBytes(written.data(), written.size()));
    check(copy.m_elements.size() == mesh.m_elements.size());
    check(copy.m_vertices.size() == vertexCount);
    check(copy.m_skinElements.size() == mesh.m_skinElements.size());
    return 0;
}
