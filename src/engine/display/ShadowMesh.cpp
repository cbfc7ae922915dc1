#include "engine/display/ShadowMesh.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/ZOR_IndexBuffer.h"

#include <cstring>

namespace ZOR
{
bool ShadowMesh::attachStripIndices(GFXAdapter& adapter)
{
    if (m_mesh.m_elements.empty())
        return false;
    ZOR_IndexBuffer* indices = adapter.createIndexBuffer(IndexCount, false);
    if (indices == nullptr)
        return false;
    void* mapped = nullptr;
    indices->Lock(&mapped);
    if (mapped != nullptr)
    {
        // Two triangles for each quad between point pairs (2i, 2i + 1) and
        // (2i + 2, 2i + 3).
        u16 values[IndexCount];
        for (u16 i = 0; i < 4; ++i)
        {
            const u16 b = static_cast<u16>(2 * i);
            const u16 quad[6] = {
                b, static_cast<u16>(b + 1), static_cast<u16>(b + 3), static_cast<u16>(b + 3), static_cast<u16>(b + 2),
                b};
            std::memcpy(values + 6 * i, quad, sizeof quad);
        }
        std::memcpy(mapped, values, sizeof values);
        indices->Unlock();
    }
    ZOR_MeshElement& element = m_mesh.m_elements[0];
    element.m_indexBuffer = indices;
    element.m_startIndex = 0;
    element.m_count = IndexCount;
    m_mesh.m_2DTransform = Matrix44::Identity();
    return true;
}
} // namespace ZOR
