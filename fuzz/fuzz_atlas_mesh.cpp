// Reads arbitrary bytes as a texture's atlas record and builds the atlas
// graphic component's mesh for each of its entries: an entry the reader kept
// builds a mesh whose every index names one of its vertices, or nothing.
#include "FuzzSupport.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/actors/components/AtlasGraphicComponent.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/ZOR_IndexBuffer.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("fuzz/atlas.tga"))
    {
        m_physicallyLoaded = true;
        m_uvAtlas = atlas;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    static GFXAdapter_Recording* adapter = new GFXAdapter_Recording();
    if (size > 1 << 16)
        return 0;
    UVAtlas atlas;
    ArchiveMemory archive(data, static_cast<i32>(size));
    if (!atlas.serialize(archive))
        return 0;
    {
        AtlasTexture texture(&atlas);
        AtlasGraphicComponent_Template tpl;
        tpl.m_atlasScale = Vec2d(2.0f, -3.0f);
        tpl.m_atlasMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        u32 built = 0;
        for (auto it = atlas.m_uvData.begin(); it != atlas.m_uvData.end() && built < 64; ++it, ++built)
        {
            AtlasGraphicComponent component;
            component.setTemplate(&tpl);
            component.setAtlasIndex(static_cast<u32>(it->first));
            component.onActorLoaded(Pickable::HotReloadType_None);
            component.onResourceLoaded();
            if (!component.hasMesh())
                continue;
            const u32 vertices = component.getVertices().size();
            check(component.getMesh().m_vertexBuffer != nullptr);
            ZOR_IndexBuffer* indices = component.getIndexBuffer();
            check(indices->m_nIndices == component.getIndices().size() && indices->m_nIndices % 3 == 0);
            void* memory = nullptr;
            indices->Lock(&memory);
            check(memory != nullptr);
            for (u32 i = 0; i < indices->m_nIndices; ++i)
                check(static_cast<const u16*>(memory)[i] < vertices);
            indices->Unlock();
        }
    }
    adapter->clearRecords();
    for (u32 frame = 0; frame < 3; ++frame)
        adapter->getVertexBufferManager().cleanEndOfFrame();
    return 0;
}
