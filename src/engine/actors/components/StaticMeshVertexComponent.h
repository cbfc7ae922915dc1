#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectPath.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// StaticMeshVertexComponent: scenery baked offline into triangle meshes. Its
// elements (vertices, 16-bit triangle indices, a tint and a depth each) are
// sorted by depth at load and merged into one mesh per depth group (elements
// within the depth tolerance of the group's first element), with the tint
// applied once into static buffers; each group is then one draw, queued at
// the actor's depth plus the group's depth. The meshes are placed with the
// actor's position, angle and scale (not its flip) after a build, and at
// every update when the component follows its actor.
//
// Bad elements are left out with a log line: an element whose indices name
// a vertex it does not have draws nothing. A group that would pass the
// 65536 vertices 16-bit indices address continues in a further mesh at the
// same depth.

namespace ZOR
{
class ZOR_IndexBuffer;

// One baked piece of the scenery.
class StaticMeshElement
{
    ZOR_DECLARE_SERIALIZE_STRUCT(StaticMeshElement)

public:
    // Its z is the element's depth; x and y are not read.
    Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
    // Multiplied into every vertex colour.
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The element needs the 64-byte VertexPNC3T layout; otherwise its
    // vertices are drawn as 24-byte VertexPCT (their first 24 bytes).
    bool m_fullVertexFormat = false;
    ObjectPath m_sourcePath;
    // Triangle list into m_vertices.
    vector<u16> m_indices;
    vector<VertexPNC3T> m_vertices;

    f32 getDepth() const { return m_pos.z; }
};

// One depth group: consecutive elements of the element order drawn as one
// mesh.
struct MeshZData
{
    // Position in the element order of the group's first element, and the
    // number of elements.
    u32 m_first = 0;
    u32 m_count = 0;
    bool m_fullVertexFormat = false;
    u32 m_indexCount = 0;
    u32 m_vertexCount = 0;
    // The depth of the group's first element.
    f32 m_depth = 0.0f;
};

class StaticMeshVertexComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(StaticMeshVertexComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Vertices one group may hold: 16-bit indices address no more.
    static constexpr u32 MaxGroupVertices = 65536;

    StaticMeshVertexComponent() = default;
    ~StaticMeshVertexComponent() override;

    bool needsDraw() const override { return true; }
    // The base's load, the material's resources, then the build and the box.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // The base's update (fades), the placement of the meshes, the box.
    void Update(f32 dt) override;
    // Queues each group's mesh at the actor's depth + depth offset + the
    // group's depth, with the component's alpha.
    void batchPrimitives(const vector<View*>& views) override;
    // Releases the material's resources and the meshes.
    void onActorClearComponents() override;
    void validate(bool& ok) override { ok = true; }

    // Releases the meshes, sorts the elements, groups them and builds one
    // mesh per group; then the local box.
    void fillStaticMeshFromData();
    // Releases every mesh's buffers and empties the mesh and group lists.
    void clearStaticMesh();
    // The element order: the indices of the elements that can be drawn, by
    // increasing depth (equal depths keep their stored order).
    void sortElements();
    // The box of every vertex position (x, y) of every element.
    void computeLocalAABB();
    // Grows the actor's box by the local box placed by the actor (scale,
    // flip as a mirror in x, angle, position).
    void updateAABB();
    // Places the meshes after a build, and at every call when following the
    // actor.
    void updateMesh();

    vector<StaticMeshElement>& getElements() { return m_elements; }
    const vector<StaticMeshElement>& getElements() const { return m_elements; }
    const vector<u32>& getElementOrder() const { return m_elementOrder; }
    const vector<ZOR_Mesh>& getMeshes() const { return m_meshes; }
    const vector<MeshZData>& getGroups() const { return m_groups; }
    GFXMaterialSerializable& getMaterial() { return m_material; }
    const AABB& getLocalBox() const { return m_localBox; }
    f32 getDepthTolerance() const { return m_depthTolerance; }
    void setDepthTolerance(f32 tolerance) { m_depthTolerance = tolerance; }
    bool getFollowActor() const { return m_followActor; }
    void setFollowActor(bool follow) { m_followActor = follow; }
    bool isRebuildPending() const { return m_rebuildPending; }

    // The tint factor of a colour component: trunc(c x 256), 0 below 0 and
    // 255 above 255.
    static u32 tintFactor(f32 component);
    // The colour with each byte (red, green, blue, alpha) multiplied by its
    // factor / 256.
    static ColorInteger tint(ColorInteger colour, const u32 (&factors)[4]);
    // Whether the element can be drawn: whole triangles whose every index
    // names one of its vertices.
    static bool isElementDrawable(const StaticMeshElement& element);

protected:
    // Writes one group's vertices and indices into a new mesh.
    void buildGroupMesh(const MeshZData& group, ZOR_Mesh& mesh);

    vector<StaticMeshElement> m_elements;
    vector<u32> m_elementOrder;
    GFXMaterialSerializable m_material;
    AABB m_localBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    f32 m_depthTolerance = 0.1f;
    ObjectPath m_sourcePath;
    bool m_followActor = false;

    vector<ZOR_Mesh> m_meshes;
    vector<MeshZData> m_groups;
    bool m_rebuildPending = false;
    bool m_materialLoaded = false;
};

class StaticMeshVertexComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(StaticMeshVertexComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(StaticMeshVertexComponent)

public:
    StaticMeshVertexComponent_Template() = default;
    ~StaticMeshVertexComponent_Template() override = default;
};
} // namespace ZOR
