#pragma once

#include "core/container/vector.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <memory>

// RenderBoxComponent: a resizable textured box on an actor (the panel behind
// a menu item, the frame of a text, the body of a balloon). The box is a
// nine-slice mesh of 36 vertices: the corner cells keep their size, the edge
// cells and the centre stretch with the box, every cell takes its region
// from the UV atlas of the material's texture (turned by a multiple of 90
// degrees, the edge cells optionally repeated along the edge). Around it: an
// overlay box drawn with a second material over the whole box, a drop shadow
// and a highlight (the same mesh again), a timed colour fade, the material's
// UV animation and animated-mesh decorations placed on the cells and chosen
// by box size and state. The box draws in the 2D pass (UI actors, one box
// unit = 64 reference pixels) or in the 3D pass.

namespace ZOR
{
class RenderBoxComponent_Template;
class ZOR_IndexBuffer;

// One candidate decoration: an animated-mesh instance whose position is read
// in cell coordinates (x, y from 0 to 1 across a cell, z the cell number),
// used only from a box size and in a state.
class RenderSingleAnimData : public SingleAnimData
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RenderSingleAnimData, SingleAnimData)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 AnyState = 0xFFFFFFFFu;

    f32 m_minBoxWidth = 0.0f;
    f32 m_minBoxHeight = 0.0f;
    u32 m_state = AnyState;
};

class RenderBoxComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RenderBoxComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 VertexCount = 36;
    static constexpr u32 IndexCount = 54;
    static constexpr u32 VertexStride = 32;
    static constexpr i32 VertexFormat = 0x8007;
    static constexpr u32 CellCount = 9;
    static constexpr u32 NoState = 0xFFFFFFFFu;
    // Reference pixels per box unit in the 2D pass.
    static constexpr f32 UnitPixels = 64.0f;

    // One selected decoration; callers may override its cell position and
    // flip (a balloon tail slid along an edge).
    struct UsedDataAmv
    {
        u32 m_partIndex = 0;
        bool m_override = false;
        Vec3d m_overridePos = Vec3d(0.0f, 0.0f, 0.0f);
        bool m_overrideFlip = false;
    };

    // The box's vertex (format 0x8007): position, colour, the normalised
    // position in the box, the atlas coordinate of the cell corner.
    struct Vertex
    {
        f32 x, y, z;
        u32 color;
        f32 u0, v0;
        f32 u1, v1;
    };

    RenderBoxComponent();
    ~RenderBoxComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override;
    bool needsDraw2D() const override;
    // The base's fade, then the colour fade and the bounding box.
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void onResourceReady() override;
    void validate(bool& ok) override { ok = true; }
    // m_offset, in current-resolution pixels on a 2D actor.
    Vec2d getOffset() const override;

    // ---- callers
    // The box size (current-resolution pixels on a 2D actor, box units
    // otherwise), the borders added when the template asks.
    void setSize(Vec2d size);
    void setOffset(const Vec2d& offset);
    void setShadowOffset(const Vec3d& offset);
    void setHighlightAlpha(f32 alpha);
    // Fades the colour factor to target over duration (nothing for <= 0).
    void setColor(const Color& target, f32 duration);
    void setState(u32 state);
    bool getUnicRenderSingleAnimDataWithState(u32 state, RenderSingleAnimData& out) const;
    UsedDataAmv* getUnicUsedDataWithState(u32 state);
    Vec3d getGlobalPosFromAMVLocalPos(const Vec3d& cellPos) const;

    // ---- steps
    void computeBox();
    void computeAMV();
    void computeAMVPositions();
    void updateAnimMaterial(bool full);
    void computeShadowMesh();
    void computeHighlightMesh();
    void updateAABB();
    Vec3d getFinalInvShadowOffset() const;
    void updateMeshInfo(bool is2D);

    // The corners (0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right)
    // turned by a cell rotation in degrees: only 90, 180 and 270 after
    // reduction to 0..359 change anything.
    static void processRotate(Vec2d (&corners)[4], i32 degrees);
    // Repeats the cell's texture region along an edge: the far corners of
    // the two pairs move to near + count x d, count = round(|length / (d x
    // scale)|), at least 1. A region with no extent along the axis, or a
    // scale of 0, repeats once.
    static void processTile(Vec2d (&corners)[4], bool horizontalEdge, i32 degrees, f32 length, f32 scaleX, f32 scaleY);
    // The 54 indices of one box whose vertices start at base.
    static void fillIndices(u16* out, u16 base);
    // Corner slot (4 x cell + corner) of each of the 36 vertices.
    static u32 cornerSlot(u32 vertex);

    // ---- state (read by callers and tests)
    const RenderBoxComponent_Template* getRenderBoxTemplate() const;
    const Vec2d& getSize() const { return m_size; }
    f32 getBoxWidth() const { return m_boxWidth; }
    f32 getBoxHeight() const { return m_boxHeight; }
    u32 getState() const { return m_state; }
    const ZOR_Mesh& getMesh() const { return m_mesh; }
    const ZOR_Mesh& getShadowMesh() const { return m_shadowMeshBox; }
    const ZOR_Mesh& getHighlightMesh() const { return m_highlightMesh; }
    bool hasOverlay() const { return m_hasOverlay; }
    bool isShadowOn() const { return m_shadowEnabled; }
    bool isHighlightOn() const { return m_highlightEnabled; }
    f32 getHighlightAlpha() const { return m_highlightAlpha; }
    const Vec3d& getBoxShadowOffset() const { return m_shadowOffset; }
    const vector<UsedDataAmv>& getUsedParts() const { return m_usedParts; }
    vector<UsedDataAmv>& getUsedParts() { return m_usedParts; }
    u32 getOverlayElementIndex() const { return m_overlayElement; }
    // The vertices last written (36, or 72 with the overlay box).
    const vector<Vertex>& getVertices() const { return m_vertices; }
    GFXMaterialSerializable& getMaterialOverride() { return m_materialOverride; }

    // Serialized.
    Vec2d m_sizePercent = Vec2d(100.0f, 100.0f);
    bool m_usePercentSize = false;
    Vec2d m_percentBase = Vec2d(1.0f, 1.0f);
    Vec2d m_size = Vec2d(1.0f, 1.0f);
    Vec2d m_boxOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_uvOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_uvRepeat = Vec2d(1.0f, 1.0f);
    Vec2d m_uvScrollStart = Vec2d(0.0f, 0.0f);
    Angle m_uvRotation;
    Vec2d m_uvScrollSpeed = Vec2d(0.0f, 0.0f);
    Angle m_uvRotationSpeed;
    Vec2d m_uvPivot = Vec2d(0.0f, 0.0f);

    // Written by callers.
    bool m_visible = true;
    bool m_refreshUVAnim = false;

private:
    // The material the box draws with: the override when it names a
    // texture, else the template's.
    const GFX_MATERIAL* getBoxMaterial() const;
    bool overrideNamesTexture() const;
    void createBuffers();
    void releaseBuffers();
    void submit(const vector<View*>& views, bool is2D);
    void placeDecoration(u32 index);

    GFXMaterialSerializable m_materialOverride;
    GFX_MATERIAL m_runtimeMaterial;
    bool m_overrideLoaded = false;

    vector<UsedDataAmv> m_usedParts;
    vector<Vertex> m_vertices;
    // The box, its shadow and its highlight (held apart: the meshes' 16-byte
    // aligned transforms stay out of the component's own layout).
    struct Meshes
    {
        ZOR_Mesh m_main;
        ZOR_Mesh m_shadow;
        ZOR_Mesh m_highlight;
    };
    std::unique_ptr<Meshes> m_meshes;
    ZOR_Mesh& m_mesh;
    ZOR_Mesh& m_shadowMeshBox;
    ZOR_Mesh& m_highlightMesh;
    f32 m_boxWidth = 1.0f;
    f32 m_boxHeight = 1.0f;
    ZOR_IndexBuffer* m_indexBuffer = nullptr;
    ZOR_IndexBuffer* m_overlayIndexBuffer = nullptr;
    bool m_hasOverlay = false;
    Vec3d m_shadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_shadowAlpha = 0.0f;
    bool m_shadowEnabled = false;
    Vec3d m_highlightOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_highlightAlpha = 0.0f;
    Vec2d m_highlightScale = Vec2d(1.0f, 1.0f);
    bool m_highlightEnabled = false;
    u32 m_state = NoState;
    Color m_fadeStart = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_fadeTarget = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_fadeLeft = 0.0f;
    f32 m_fadeDurationColor = 0.0f;
    AnimMeshVertexComponent* m_amv = nullptr;
    u32 m_overlayElement = 0;
};

class RenderBoxComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RenderBoxComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RenderBoxComponent)

public:
    RenderBoxComponent_Template() = default;
    ~RenderBoxComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    bool m_is2D = true;
    bool m_addBordersToSize = true;
    bool m_useAnimMeshVertex = true;
    vector<RenderSingleAnimData> m_animParts;
    GFXMaterialSerializable m_material;
    vector<GFXMaterialSerializable> m_extraMaterials;
    GFXMaterialSerializable m_overlayMaterial;
    f32 m_borderLeft = 0.25f;
    f32 m_borderRight = 0.25f;
    f32 m_borderTop = 0.25f;
    f32 m_borderBottom = 0.25f;
    u32 m_cellUVIndices[RenderBoxComponent::CellCount] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                          0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                          0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    i32 m_cellUVRotations[RenderBoxComponent::CellCount] = {};
    bool m_tileTop = false;
    bool m_tileLeft = false;
    bool m_tileRight = false;
    bool m_tileBottom = false;
    f32 m_tileScaleX = 1.0f;
    f32 m_tileScaleY = 1.0f;
    f32 m_boxDepthOffset = 0.0f;
    f32 m_partEdgeMargin = 0.0f;
    Vec3d m_shadowBoxOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_shadowBoxAlpha = 0.0f;
    bool m_shadowWithOverlay = true;
    bool m_shadowStaysInPlace = false;
    Vec3d m_highlightOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_highlightAlpha = 0.0f;
    Vec2d m_highlightScale = Vec2d(1.0f, 1.0f);
    GFXMaterialSerializable m_highlightMaterial;

private:
    bool m_materialsLoaded = false;
};
} // namespace ZOR
