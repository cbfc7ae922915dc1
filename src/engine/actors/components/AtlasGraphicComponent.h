#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// AtlasGraphicComponent: draws one entry of a texture's UV atlas as a static
// mesh. The mesh is built once per resource load from the entry's points: a
// rectangle for a two-point entry, the entry's own triangles when its shape
// has some, else the triangulated outline. Vertex positions are the UV
// points scaled to world units (atlasScale), centred on the entry, so the
// drawn shape follows the entry's outline; the mesh is placed with the
// actor's position, angle and scale (not its flip).
//
// An entry the atlas reader left out (a shape naming a point the entry does
// not have) is not in the atlas: the component then builds nothing for it.

namespace ZOR
{
class UVAtlas;
class UVdata;
class UVparameters;
class ZOR_IndexBuffer;
class AtlasGraphicComponent_Template;

class AtlasGraphicComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AtlasGraphicComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Texture slots of a material.
    static constexpr u32 SlotCount = 8;

    AtlasGraphicComponent() = default;
    ~AtlasGraphicComponent() override;

    bool needsDraw() const override { return true; }
    // The base's update (fades), then the actor's 3D box grows by the mesh.
    void Update(f32 dt) override;
    // Queues the mesh in the views' main lists (only while one is built).
    void batchPrimitives(const vector<View*>& views) override;
    // The base's load, then the material drawn and its slot: the instance's
    // own material when it names a texture, else the template's.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Releases the instance material's resources.
    void onActorClearComponents() override;
    // Releases the mesh's buffers at once; nothing is drawn until the next
    // build.
    void onUnloadResources() override;
    // Rebuilds the mesh from the texture's atlas.
    void onResourceLoaded() override;
    void validate(bool& ok) override { ok = true; }
    // Rebuilds the mesh after a change of the fields (entry, scale, slot).
    virtual void onPostPropertyChange();

    // Builds the mesh of the entry atlasIndex (clamped to the last entry and
    // stored) from the draw material's texture in slot atlasTextureSlot.
    // Builds nothing, releasing what was built, when there is no texture, no
    // atlas, the atlas lacks the entry or the entry has no point.
    void createMesh();

    bool hasMesh() const { return m_indexBuffer != nullptr; }
    const ZOR_Mesh& getMesh() const { return m_mesh; }
    ZOR_IndexBuffer* getIndexBuffer() const { return m_indexBuffer; }
    // What the last build wrote into the buffers.
    const vector<VertexPCT>& getVertices() const { return m_vertices; }
    const vector<u16>& getIndices() const { return m_indices; }
    const AABB& getLocalBox() const { return m_localBox; }
    f32 getLocalMinDepth() const { return m_localMinDepth; }
    f32 getLocalMaxDepth() const { return m_localMaxDepth; }

    u32 getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(u32 index) { m_atlasIndex = index; }
    u32 getAtlasTextureSlot() const { return m_atlasTextureSlot; }
    void setAtlasTextureSlot(u32 slot) { m_atlasTextureSlot = slot; }
    f32 getDepthScale() const { return m_depthScale; }
    void setDepthScale(f32 scale) { m_depthScale = scale; }
    const Vec3d& getMeshOffset() const { return m_meshOffset; }
    void setMeshOffset(const Vec3d& offset) { m_meshOffset = offset; }
    const GFX_MATERIAL& getDrawMaterial() const { return m_drawMaterial; }
    GFX_MATERIAL& getDrawMaterial() { return m_drawMaterial; }
    const AtlasGraphicComponent_Template* getAtlasTemplate() const;
    // The template's scale from UV units to mesh units ((1, 1) without one).
    Vec2d getAtlasScale() const;
    GFXMaterialSerializable& getInstanceMaterial() { return m_instanceMaterial; }
    u32 getInstanceTextureSlot() const { return m_instanceTextureSlot; }
    void setInstanceTextureSlot(u32 slot) { m_instanceTextureSlot = slot; }

protected:
    // The vertices and indices of a two-point entry, of an entry with its
    // own triangles, and of an outline triangulated here; false (nothing to
    // build) when they cannot be had.
    void fillRectangle(const UVdata& entry, const f32* depths);
    void fillVertex(const UVdata& entry, const f32* depths);
    bool fillTriangles(const UVdata& entry, const UVparameters& shape, const f32* depths);
    bool fillPointList(const UVdata& entry, const f32* depths);
    // Grows the actor's 3D box by the local box placed as the mesh is.
    void updateAABB();
    // Releases the index and vertex buffers at once.
    void releaseMesh();

    GFX_MATERIAL m_drawMaterial;
    u32 m_atlasTextureSlot = 0;
    u32 m_atlasIndex = 0;
    f32 m_depthScale = 1.0f;
    Vec3d m_meshOffset = Vec3d(0.0f, 0.0f, 0.0f);
    GFXMaterialSerializable m_instanceMaterial;
    u32 m_instanceTextureSlot = 0;
    ZOR_Mesh m_mesh;
    ZOR_IndexBuffer* m_indexBuffer = nullptr;
    AABB m_localBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    f32 m_localMinDepth = 0.0f;
    f32 m_localMaxDepth = 0.0f;
    vector<VertexPCT> m_vertices;
    vector<u16> m_indices;
    // The instance material's textures are in the actor's container.
    bool m_instanceMaterialLoaded = false;
};

class AtlasGraphicComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AtlasGraphicComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AtlasGraphicComponent)

public:
    AtlasGraphicComponent_Template() = default;
    ~AtlasGraphicComponent_Template() override = default;

    // Loads the material (into the actor template's resources) when it
    // names a texture.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // The material whose texture carries the atlas, the slot of that
    // texture (0 to 7) and the scale from UV units to mesh units.
    GFXMaterialSerializable m_atlasMaterial;
    u32 m_atlasTextureSlot = 0;
    Vec2d m_atlasScale = Vec2d(1.0f, 1.0f);

private:
    bool m_materialLoaded = false;
};
} // namespace ZOR
