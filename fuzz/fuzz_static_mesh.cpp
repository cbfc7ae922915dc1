// Reads arbitrary bytes as a cooked static mesh vertex component. Whatever
// is read completely is written back and read again to the same elements,
// and its meshes build: every index a mesh draws names one of the vertices
// of its buffer, and only a lone element makes a group past 65536 vertices.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/string/String8.h"
#include "engine/actors/components/StaticMeshVertexComponent.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    static GFXAdapter_Recording* adapter = new GFXAdapter_Recording();
    if (size > 1 << 16)
        return 0;
    {
        StaticMeshVertexComponent component;
        if (!Fuzz::readCooked(data, size, component))
            return 0;
        StaticMeshVertexComponent again;
        Fuzz::rereadCooked(component, again);
        check(again.getElements().size() == component.getElements().size());
        for (u32 i = 0; i < component.getElements().size(); ++i)
        {
            check(again.getElements()[i].m_indices == component.getElements()[i].m_indices);
            check(again.getElements()[i].m_vertices.size() == component.getElements()[i].m_vertices.size());
        }

        component.fillStaticMeshFromData();
        const vector<MeshZData>& groups = component.getGroups();
        check(groups.size() == component.getMeshes().size());
        for (u32 g = 0; g < groups.size(); ++g)
        {
            check(groups[g].m_count != 0);
            check(groups[g].m_first + groups[g].m_count <= component.getElementOrder().size());
            check(groups[g].m_vertexCount <= StaticMeshVertexComponent::MaxGroupVertices || groups[g].m_count == 1);
            const ZOR_Mesh& mesh = component.getMeshes()[g];
            check(mesh.m_vertexBuffer != nullptr && mesh.m_vertexBuffer->m_nVertex == groups[g].m_vertexCount);
            check(mesh.m_elements.size() == 1);
            ZOR_IndexBuffer* indices = mesh.m_elements[0].m_indexBuffer;
            check(indices != nullptr && indices->m_nIndices == groups[g].m_indexCount);
            void* memory = nullptr;
            indices->Lock(&memory);
            check(memory != nullptr);
            const u16* index = static_cast<const u16*>(memory);
            for (u32 i = 0; i < indices->m_nIndices; ++i)
                check(index[i] < groups[g].m_vertexCount);
            indices->Unlock();
        }
        component.clearStaticMesh();
    }
    adapter->clearRecords();
    for (u32 frame = 0; frame < 3; ++frame)
        adapter->getVertexBufferManager().cleanEndOfFrame();
    return 0;
}
