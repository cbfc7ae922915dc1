#include "gameplay/Components/UI/RenderBoxComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr dbEnumType RenderBoxBufferKind = static_cast<dbEnumType>(6);
constexpr u32 WhiteVertex = 0xFFFFFFFFu;
constexpr f32 SizeEpsilon = 1e-5f;
constexpr f32 OpaqueAlpha = 0.99999f;
constexpr f32 MinDrawAlpha = 1e-5f;

// Cells 0 to 8 keep their borders; the edge cells that repeat.
constexpr u32 TopCell = 1;
constexpr u32 LeftCell = 3;
constexpr u32 RightCell = 5;
constexpr u32 BottomCell = 7;

i32 reduceDegrees(i32 degrees)
{
    i32 r = degrees % 360;
    return r < 0 ? r + 360 : r;
}

bool materialHasTexture(const GFX_MATERIAL& material)
{
    return material.getTexture(TEXSET_ID_DIFFUSE) != nullptr;
}

void serializeMaterial(CSerializerObject* serializer, const char* name, GFXMaterialSerializable& material, u32 flags)
{
    if (serializer->OpenGroup(name))
    {
        material.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

// The legacy texture path written in front of a material by the editor.
void serializeLegacyTexture(CSerializerObject* serializer, const char* name, GFXMaterialSerializable& material,
                            u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize(name, material.getTexturePath(TEXSET_ID_DIFFUSE));
    serializer->endMeetsConditionFlags();
}
} // namespace

// ---- RenderSingleAnimData

void RenderSingleAnimData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SingleAnimData");
    SingleAnimData::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SingleAnimData");
    serializer->Serialize("minBoxWidth", m_minBoxWidth);
    serializer->Serialize("minBoxHeight", m_minBoxHeight);
    serializer->Serialize("state", m_state);
}

// ---- template

void RenderBoxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("is2D", m_is2D);
    serializer->Serialize("addBordersToSize", m_addBordersToSize);
    serializer->Serialize("useAnimMeshVertex", m_useAnimMeshVertex);
    serializer->Serialize("animParts", m_animParts, flags);
    serializeLegacyTexture(serializer, "texture", m_material, flags);
    serializeMaterial(serializer, "material", m_material, flags);
    serializer->Serialize("extraMaterials", m_extraMaterials, flags);
    serializeLegacyTexture(serializer, "overlayTexture", m_overlayMaterial, flags);
    serializeMaterial(serializer, "overlayMaterial", m_overlayMaterial, flags);
    serializer->Serialize("borderLeft", m_borderLeft);
    serializer->Serialize("borderRight", m_borderRight);
    serializer->Serialize("borderTop", m_borderTop);
    serializer->Serialize("borderBottom", m_borderBottom);
    for (u32& index : m_cellUVIndices)
        serializer->Serialize("cellUVIndex", index);
    for (i32& rotation : m_cellUVRotations)
        serializer->Serialize("cellUVRotation", rotation);
    serializer->Serialize("tileTop", m_tileTop);
    serializer->Serialize("tileLeft", m_tileLeft);
    serializer->Serialize("tileRight", m_tileRight);
    serializer->Serialize("tileBottom", m_tileBottom);
    serializer->Serialize("tileScaleX", m_tileScaleX);
    serializer->Serialize("tileScaleY", m_tileScaleY);
    serializer->Serialize("depthOffset", m_boxDepthOffset);
    serializer->Serialize("partEdgeMargin", m_partEdgeMargin);
    serializer->Serialize("shadowOffset", m_shadowBoxOffset);
    serializer->Serialize("shadowAlpha", m_shadowBoxAlpha);
    serializer->Serialize("shadowWithOverlay", m_shadowWithOverlay);
    serializer->Serialize("shadowStaysInPlace", m_shadowStaysInPlace);
    serializer->Serialize("highlightOffset", m_highlightOffset);
    serializer->Serialize("highlightAlpha", m_highlightAlpha);
    serializer->Serialize("highlightScale", m_highlightScale);
    serializeLegacyTexture(serializer, "highlightTexture", m_highlightMaterial, flags);
    serializeMaterial(serializer, "highlightMaterial", m_highlightMaterial, flags);
}

void RenderBoxComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    if (m_materialsLoaded)
        return;
    ResourceContainer* container = getTemplateResources();
    m_material.onLoaded(container);
    m_overlayMaterial.onLoaded(container);
    m_highlightMaterial.onLoaded(container);
    for (GFXMaterialSerializable& material : m_extraMaterials)
        material.onLoaded(container);
    m_materialsLoaded = true;
}

void RenderBoxComponent_Template::onTemplateDelete(bool keep)
{
    if (m_materialsLoaded)
    {
        ResourceContainer* container = getTemplateResources();
        m_material.onUnLoaded(container);
        m_overlayMaterial.onUnLoaded(container);
        m_highlightMaterial.onUnLoaded(container);
        for (GFXMaterialSerializable& material : m_extraMaterials)
            material.onUnLoaded(container);
        m_materialsLoaded = false;
    }
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---- component

RenderBoxComponent::RenderBoxComponent()
    : m_meshes(std::make_unique<Meshes>()), m_mesh(m_meshes->m_main), m_shadowMeshBox(m_meshes->m_shadow),
      m_highlightMesh(m_meshes->m_highlight)
{
}

RenderBoxComponent::~RenderBoxComponent()
{
    releaseBuffers();
}

void RenderBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->Serialize("sizePercent", m_sizePercent);
    serializer->Serialize("usePercentSize", m_usePercentSize);
    // One value whose meaning follows the flag read before it.
    serializer->Serialize(m_usePercentSize ? "percentBase" : "size", m_usePercentSize ? m_percentBase : m_size);
    serializer->Serialize("offset", m_boxOffset);
    serializer->Serialize("uvOffset", m_uvOffset);
    if (!m_usePercentSize)
        serializer->Serialize("uvRepeat", m_uvRepeat);
    serializer->Serialize("uvScrollStart", m_uvScrollStart);
    serializer->Serialize("uvRotation", m_uvRotation);
    serializer->Serialize("uvScrollSpeed", m_uvScrollSpeed);
    serializer->Serialize("uvRotationSpeed", m_uvRotationSpeed);
    serializer->Serialize("uvPivot", m_uvPivot);
    serializeMaterial(serializer, "materialOverride", m_materialOverride, flags);
}

const RenderBoxComponent_Template* RenderBoxComponent::getRenderBoxTemplate() const
{
    return getTemplateAs<RenderBoxComponent_Template>();
}

bool RenderBoxComponent::needsDraw() const
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    return tpl != nullptr && !tpl->m_is2D;
}

bool RenderBoxComponent::needsDraw2D() const
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    return tpl == nullptr || tpl->m_is2D;
}

bool RenderBoxComponent::overrideNamesTexture() const
{
    return !m_materialOverride.getTexturePathSet().getTexturePath(TEXSET_ID_DIFFUSE).isEmpty();
}

const GFX_MATERIAL* RenderBoxComponent::getBoxMaterial() const
{
    if (overrideNamesTexture())
        return &m_runtimeMaterial;
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    return tpl != nullptr ? &tpl->m_material : nullptr;
}

Vec2d RenderBoxComponent::getOffset() const
{
    if (m_actor != nullptr && m_actor->getIs2D())
    {
        const Vec2d k = m_actor->referenceToCurrentResolutionFactor();
        return Vec2d(m_boxOffset.x * k.x, m_boxOffset.y * k.y);
    }
    return m_boxOffset;
}

void RenderBoxComponent::setOffset(const Vec2d& offset)
{
    if (m_actor != nullptr && m_actor->getIs2D())
    {
        const Vec2d k = m_actor->currentResolutionToReferenceFactor();
        m_boxOffset = Vec2d(offset.x * k.x, offset.y * k.y);
        return;
    }
    m_boxOffset = offset;
}

void RenderBoxComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (overrideNamesTexture() && !m_overrideLoaded)
    {
        m_materialOverride.onLoaded(&m_actor->getResourceContainer());
        m_overrideLoaded = true;
        m_runtimeMaterial = m_materialOverride;
    }
    m_actor->registerEvent(EventShowClassId, this);
    if (tpl->m_useAnimMeshVertex)
    {
        m_amv = m_actor->GetComponent<AnimMeshVertexComponent>();
        if (m_amv != nullptr)
            m_amv->setUseActorTransform(false);
    }
    m_hasOverlay = materialHasTexture(tpl->m_overlayMaterial);
    m_shadowOffset = tpl->m_shadowBoxOffset;
    m_shadowAlpha = tpl->m_shadowBoxAlpha;
    m_shadowEnabled = m_shadowOffset != Vec3d(0.0f, 0.0f, 0.0f) && m_shadowAlpha != 0.0f;
    m_highlightOffset = tpl->m_highlightOffset;
    m_highlightAlpha = tpl->m_highlightAlpha;
    m_highlightScale = tpl->m_highlightScale;
    m_highlightEnabled = m_highlightAlpha != 0.0f;
    createBuffers();
    computeBox();
}

void RenderBoxComponent::createBuffers()
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (tpl == nullptr || adapter == nullptr || m_mesh.m_vertexBuffer != nullptr)
        return;
    m_mesh.createVertexBuffer(m_hasOverlay ? 2 * VertexCount : VertexCount, VertexFormat, VertexStride, VB_LOCK_STATIC,
                              RenderBoxBufferKind);
    m_mesh.m_elements.clear();
    m_mesh.m_materials.clear();
    if (overrideNamesTexture())
    {
        m_mesh.addElementAndMaterial(m_runtimeMaterial);
    }
    else
    {
        m_mesh.addElementAndMaterial(tpl->m_material);
        for (const GFXMaterialSerializable& extra : tpl->m_extraMaterials)
            m_mesh.addElementAndMaterial(extra);
    }
    if (m_hasOverlay)
    {
        m_overlayElement = m_mesh.m_elements.size();
        m_mesh.addElementAndMaterial(tpl->m_overlayMaterial);
    }
    m_indexBuffer = adapter->createIndexBuffer(IndexCount, false);
    if (m_hasOverlay)
        m_overlayIndexBuffer = adapter->createIndexBuffer(IndexCount, false);
    const auto fill = [](ZOR_IndexBuffer* buffer, u16 base)
    {
        void* memory = nullptr;
        if (buffer == nullptr)
            return;
        buffer->Lock(&memory);
        if (memory == nullptr)
            return;
        fillIndices(static_cast<u16*>(memory), base);
        buffer->Unlock();
    };
    fill(m_indexBuffer, 0);
    fill(m_overlayIndexBuffer, static_cast<u16>(VertexCount));
    m_mesh.m_elements[0].m_indexBuffer = m_indexBuffer;
    m_mesh.m_elements[0].m_count = m_indexBuffer != nullptr ? IndexCount : 0;
    if (m_hasOverlay)
    {
        m_mesh.m_elements[m_overlayElement].m_indexBuffer = m_overlayIndexBuffer;
        m_mesh.m_elements[m_overlayElement].m_count = m_overlayIndexBuffer != nullptr ? IndexCount : 0;
    }
}

void RenderBoxComponent::releaseBuffers()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    for (ZOR_IndexBuffer** buffer : {&m_indexBuffer, &m_overlayIndexBuffer})
    {
        if (*buffer == nullptr)
            continue;
        if (adapter != nullptr)
            adapter->removeIndexBuffer(*buffer);
        else
            delete *buffer;
        *buffer = nullptr;
    }
    // Shadow and highlight share the main buffer; only the main mesh
    // releases it.
    m_shadowMeshBox.m_vertexBuffer = nullptr;
    m_highlightMesh.m_vertexBuffer = nullptr;
    m_mesh.removeVertexBuffer(1);
}

void RenderBoxComponent::onStartDestroy(bool hotReload)
{
    if (m_overrideLoaded && m_actor != nullptr)
    {
        m_materialOverride.onUnLoaded(&m_actor->getResourceContainer());
        m_overrideLoaded = false;
    }
    GraphicComponent::onStartDestroy(hotReload);
}

void RenderBoxComponent::onResourceReady()
{
    computeBox();
    computeAMV();
}

// ---- geometry

void RenderBoxComponent::fillIndices(u16* out, u16 base)
{
    u32 n = 0;
    for (u32 j = 0; j < 3; ++j)
        for (u32 i = 0; i < 3; ++i)
        {
            const u16 f = static_cast<u16>(base + 12 * j + 2 * i);
            const u16 quad[6] = {f,
                                 static_cast<u16>(f + 1),
                                 static_cast<u16>(f + 6),
                                 static_cast<u16>(f + 1),
                                 static_cast<u16>(f + 6),
                                 static_cast<u16>(f + 7)};
            for (u16 index : quad)
                out[n++] = index;
        }
}

u32 RenderBoxComponent::cornerSlot(u32 vertex)
{
    const u32 r = vertex / 6;
    const u32 c = vertex % 6;
    const u32 cell = 3 * (r / 2) + c / 2;
    const bool rowOdd = (r % 2) != 0;
    const bool columnOdd = (c % 2) != 0;
    const u32 corner = !rowOdd ? (columnOdd ? 3 : 0) : (columnOdd ? 2 : 1);
    return 4 * cell + corner;
}

void RenderBoxComponent::processRotate(Vec2d (&corners)[4], i32 degrees)
{
    const i32 r = reduceDegrees(degrees);
    i32 shift = 0;
    if (r == 90)
        shift = -1;
    else if (r == 180)
        shift = 2;
    else if (r == 270)
        shift = 1;
    else
        return;
    const Vec2d old[4] = {corners[0], corners[1], corners[2], corners[3]};
    for (i32 c = 0; c < 4; ++c)
        corners[c] = old[((c + shift) % 4 + 4) % 4];
}

void RenderBoxComponent::processTile(Vec2d (&corners)[4], bool horizontalEdge, i32 degrees, f32 length, f32 scaleX,
                                     f32 scaleY)
{
    const i32 r = reduceDegrees(degrees);
    const bool quarterTurn = (r % 180) != 0;
    // Along u for the top and bottom cells unless turned by a quarter, and
    // for the left and right cells when turned by one.
    const bool alongU = horizontalEdge ? !quarterTurn : quarterTurn;
    const f32 scale = alongU ? scaleX : scaleY;
    // Pairs: top and bottom (q0 -> q3, q1 -> q2), left and right (q0 -> q1,
    // q3 -> q2).
    const u32 nearA = 0;
    const u32 farA = horizontalEdge ? 3 : 1;
    const u32 nearB = horizontalEdge ? 1 : 3;
    const u32 farB = 2;
    const auto axis = [alongU](const Vec2d& p) { return alongU ? p.x : p.y; };
    const f32 d = axis(corners[farA]) - axis(corners[nearA]);
    // A region with no extent along the axis, or a tile scale of 0, has no
    // tile length: the region is shown once.
    f32 count = 1.0f;
    const f32 tile = d * scale;
    if (tile != 0.0f && std::isfinite(tile))
    {
        const f32 ratio = std::fabs(length / tile);
        const f32 rounded = std::floor(ratio + 0.5f);
        if (std::isfinite(rounded) && rounded >= 1.0f)
            count = rounded;
    }
    const auto setFar = [&](u32 nearIndex, u32 farIndex)
    {
        const f32 value = axis(corners[nearIndex]) + count * d;
        if (alongU)
            corners[farIndex].x = value;
        else
            corners[farIndex].y = value;
    };
    setFar(nearA, farA);
    setFar(nearB, farB);
}

void RenderBoxComponent::computeBox()
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    const GFX_MATERIAL* material = getBoxMaterial();
    if (tpl == nullptr || material == nullptr)
        return;
    Texture* mainTexture = material->getTexture(TEXSET_ID_DIFFUSE);
    if (mainTexture == nullptr)
        return;
    Texture* atlasTexture = material->getTexture(TEXSET_ID_SECOND_LAYER);
    if (atlasTexture == nullptr)
        atlasTexture = mainTexture;

    if (m_usePercentSize && mainTexture->isPhysicallyLoaded())
    {
        m_size = Vec2d(m_sizePercent.x * 0.01f * m_percentBase.x, m_sizePercent.y * 0.01f * m_percentBase.y);
        m_uvRepeat = Vec2d(m_size.x != 0.0f ? 1.0f / m_size.x : 1.0f, m_size.y != 0.0f ? 1.0f / m_size.y : 1.0f);
    }

    const f32 L = tpl->m_borderLeft;
    const f32 R = tpl->m_borderRight;
    const f32 T = tpl->m_borderTop;
    const f32 B = tpl->m_borderBottom;
    const f32 cw = std::max(0.0f, m_size.x - L - R);
    const f32 ch = std::max(0.0f, m_size.y - T - B);
    m_boxWidth = L + cw + R;
    m_boxHeight = T + ch + B;
    if (m_boxWidth == 0.0f)
        m_boxWidth = 1.0f;
    if (m_boxHeight == 0.0f)
        m_boxHeight = 1.0f;
    const f32 W = m_boxWidth;
    const f32 H = m_boxHeight;

    // Atlas regions of the nine cells, turned and repeated.
    const UVAtlas* atlas = atlasTexture->getUVAtlas();
    const u32 entries = atlas != nullptr ? atlas->getEntryCount() : 0;
    bool useAtlas = true;
    for (u32 index : tpl->m_cellUVIndices)
        useAtlas = useAtlas && index < entries;
    Vec2d corners[CellCount][4];
    if (useAtlas)
    {
        for (u32 k = 0; k < CellCount; ++k)
        {
            atlas->get4UVAt(static_cast<i32>(tpl->m_cellUVIndices[k]), corners[k]);
            processRotate(corners[k], tpl->m_cellUVRotations[k]);
        }
        const struct
        {
            bool on;
            u32 cell;
            bool horizontal;
            f32 length;
        } edges[4] = {{tpl->m_tileTop, TopCell, true, cw},
                      {tpl->m_tileBottom, BottomCell, true, cw},
                      {tpl->m_tileLeft, LeftCell, false, ch},
                      {tpl->m_tileRight, RightCell, false, ch}};
        for (const auto& edge : edges)
            if (edge.on)
                processTile(corners[edge.cell], edge.horizontal, tpl->m_cellUVRotations[edge.cell], edge.length,
                            tpl->m_tileScaleX, tpl->m_tileScaleY);
    }

    const f32 xs[6] = {0.0f, L / W, L / W, (L + cw) / W, (L + cw) / W, 1.0f};
    const f32 ys[6] = {0.0f, T / H, T / H, (T + ch) / H, (T + ch) / H, 1.0f};
    const u32 total = m_hasOverlay ? 2 * VertexCount : VertexCount;
    m_vertices.resize(total);
    for (u32 v = 0; v < VertexCount; ++v)
    {
        const Vec2d p(xs[v % 6], ys[v / 6]);
        Vertex& out = m_vertices[v];
        out.x = (p.x - 0.5f) * W;
        out.y = (p.y - 0.5f) * H;
        out.z = 0.0f;
        out.color = WhiteVertex;
        out.u0 = p.x;
        out.v0 = p.y;
        Vec2d second = p;
        if (useAtlas)
        {
            const u32 slot = cornerSlot(v);
            second = corners[slot / 4][slot % 4];
        }
        out.u1 = second.x;
        out.v1 = second.y;
        if (m_hasOverlay)
        {
            Vertex& overlay = m_vertices[VertexCount + v];
            overlay = out;
            overlay.u1 = p.x;
            overlay.v1 = p.y;
        }
    }
    if (GFXAdapter* adapter = GFXAdapter::getptr(); adapter != nullptr && m_mesh.m_vertexBuffer != nullptr)
    {
        void* memory = nullptr;
        adapter->getVertexBufferManager().LockVertexBuffer(m_mesh.m_vertexBuffer, &memory);
        if (memory != nullptr)
        {
            const u32 capacity = m_mesh.m_vertexBuffer->m_nVertex;
            std::memcpy(memory, m_vertices.data(), std::min(capacity, total) * sizeof(Vertex));
            adapter->getVertexBufferManager().UnlockVertexBuffer(m_mesh.m_vertexBuffer);
        }
    }

    m_mesh.setCommonParam(m_primitiveParam);
    m_mesh.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
    if (m_primitiveParam.m_colorFactor.m_a <= OpaqueAlpha)
        m_mesh.adjustZPassFilterFlag(GFX_OCCLUDE_INFO_NOT_OCCLUDER);
    updateAnimMaterial(true);
    computeShadowMesh();
    computeHighlightMesh();
}

void RenderBoxComponent::updateAnimMaterial(bool full)
{
    m_refreshUVAnim = false;
    if (m_mesh.m_materials.empty())
        return;
    GFX_UVANIM& anim = m_mesh.m_materials[0].getUVAnim(0);
    anim.m_flags = 0;
    anim.m_pivotU = m_uvPivot.x;
    anim.m_pivotV = m_uvPivot.y;
    anim.m_transformValue0 = 1.0f;
    anim.m_transformValue1 = 1.0f;
    anim.m_tilingU = m_uvRepeat.x * m_boxWidth;
    anim.m_tilingV = m_uvRepeat.y * m_boxHeight;
    anim.m_offsetU = m_uvOffset.x;
    anim.m_offsetV = m_uvOffset.y;
    anim.m_lastFrame = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
    if (m_uvScrollSpeed != Vec2d(0.0f, 0.0f))
    {
        anim.m_flags = GFX_UVANIM::UVANIM_F_TRANS;
        anim.m_speedU = m_uvScrollSpeed.x;
        anim.m_speedV = m_uvScrollSpeed.y;
    }
    else if (full)
    {
        anim.m_scrollU = m_uvScrollStart.x;
        anim.m_scrollV = m_uvScrollStart.y;
    }
    if (m_uvRotationSpeed.ToRadians() != 0.0f)
    {
        anim.m_flags |= GFX_UVANIM::UVANIM_F_ROTATE;
        anim.m_rotationSpeed = -m_uvRotationSpeed.ToRadians();
    }
    else if (full)
    {
        anim.m_rotation = -m_uvRotation.ToRadians();
        if (anim.m_flags == 0)
            anim.m_flags = GFX_UVANIM::UVANIM_F_FREEZE;
    }
}

void RenderBoxComponent::computeShadowMesh()
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (!m_shadowEnabled || tpl == nullptr)
        return;
    m_shadowMeshBox.m_elements.clear();
    m_shadowMeshBox.m_materials.clear();
    m_shadowMeshBox.copyVBFromMesh(m_mesh);
    for (u32 e = 0; e < m_mesh.m_elements.size(); ++e)
    {
        if (m_hasOverlay && e == m_overlayElement && !tpl->m_shadowWithOverlay)
            continue;
        const ZOR_MeshElement& source = m_mesh.m_elements[e];
        m_shadowMeshBox.addElementAndMaterial(m_mesh.m_materials[source.m_materialIndex]);
        ZOR_MeshElement& element = m_shadowMeshBox.m_elements.back();
        element.m_indexBuffer = source.m_indexBuffer;
        element.m_count = source.m_count;
    }
    GFXPrimitiveParam param = m_primitiveParam;
    param.m_colorFactor = Color(0.0f, 0.0f, 0.0f, m_shadowAlpha * m_alpha);
    m_shadowMeshBox.setCommonParam(param);
    m_shadowMeshBox.adjustZPassFilterFlag(param.m_occludeInfo);
    m_shadowMeshBox.adjustZPassFilterFlag(GFX_OCCLUDE_INFO_NOT_OCCLUDER);
}

void RenderBoxComponent::computeHighlightMesh()
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (!m_highlightEnabled || m_highlightAlpha != 0.0f || tpl == nullptr || m_mesh.m_elements.empty())
        return;
    m_highlightMesh.m_elements.clear();
    m_highlightMesh.m_materials.clear();
    m_highlightMesh.copyVBFromMesh(m_mesh);
    m_highlightMesh.addElementAndMaterial(tpl->m_highlightMaterial);
    m_highlightMesh.m_elements.back().m_indexBuffer = m_mesh.m_elements[0].m_indexBuffer;
    m_highlightMesh.m_elements.back().m_count = m_mesh.m_elements[0].m_count;
    GFXPrimitiveParam param = m_primitiveParam;
    param.m_colorFactor.m_a = m_highlightAlpha * m_alpha;
    m_highlightMesh.setCommonParam(param);
    m_highlightMesh.adjustZPassFilterFlag(param.m_occludeInfo);
    m_highlightMesh.adjustZPassFilterFlag(GFX_OCCLUDE_INFO_NOT_OCCLUDER);
}

// ---- callers

void RenderBoxComponent::setSize(Vec2d size)
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (m_actor != nullptr && m_actor->getIs2D())
    {
        const Vec2d k = m_actor->currentResolutionToReferenceFactor();
        size = Vec2d(size.x * k.x / UnitPixels, size.y * k.y / UnitPixels);
    }
    if (tpl != nullptr && tpl->m_addBordersToSize)
        size = Vec2d(size.x + tpl->m_borderLeft + tpl->m_borderRight, size.y + tpl->m_borderTop + tpl->m_borderBottom);
    if (std::fabs(size.x - m_size.x) <= SizeEpsilon && std::fabs(size.y - m_size.y) <= SizeEpsilon)
        return;
    m_size = size;
    computeBox();
    computeAMV();
}

void RenderBoxComponent::setShadowOffset(const Vec3d& offset)
{
    if (m_shadowEnabled && offset != m_shadowOffset)
        m_shadowOffset = offset;
}

void RenderBoxComponent::setHighlightAlpha(f32 alpha)
{
    if (m_highlightEnabled && alpha != m_highlightAlpha)
        m_highlightAlpha = alpha;
}

void RenderBoxComponent::setColor(const Color& target, f32 duration)
{
    if (!(duration > 0.0f))
        return;
    m_fadeStart = m_primitiveParam.m_colorFactor;
    m_fadeTarget = target;
    m_fadeLeft = duration;
    m_fadeDurationColor = duration;
}

void RenderBoxComponent::setState(u32 state)
{
    if (state == m_state)
        return;
    m_state = state;
    computeAMV();
}

bool RenderBoxComponent::getUnicRenderSingleAnimDataWithState(u32 state, RenderSingleAnimData& out) const
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (tpl == nullptr)
        return false;
    bool found = false;
    for (const RenderSingleAnimData& part : tpl->m_animParts)
    {
        if (part.m_state != state)
            continue;
        if (found)
            return false;
        out = part;
        found = true;
    }
    return found;
}

RenderBoxComponent::UsedDataAmv* RenderBoxComponent::getUnicUsedDataWithState(u32 state)
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (tpl == nullptr)
        return nullptr;
    UsedDataAmv* found = nullptr;
    for (UsedDataAmv& used : m_usedParts)
    {
        if (used.m_partIndex >= tpl->m_animParts.size() || tpl->m_animParts[used.m_partIndex].m_state != state)
            continue;
        if (found != nullptr)
            return nullptr;
        found = &used;
    }
    return found;
}

// ---- decorations

void RenderBoxComponent::computeAMV()
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (tpl == nullptr || m_amv == nullptr)
        return;
    const AnimMeshVertex* data = m_amv->getAnimMeshVertex();
    if (data == nullptr)
        return;
    if (!tpl->m_animParts.empty())
    {
        m_usedParts.clear();
        for (u32 i = 0; i < tpl->m_animParts.size(); ++i)
        {
            const RenderSingleAnimData& part = tpl->m_animParts[i];
            if (m_boxWidth >= part.m_minBoxWidth && m_boxHeight >= part.m_minBoxHeight &&
                (part.m_state == RenderSingleAnimData::AnyState || part.m_state == m_state))
            {
                UsedDataAmv used;
                used.m_partIndex = i;
                m_usedParts.push_back(used);
            }
        }
    }
    AnimMeshVertexComponent::RuntimeList& runtime = m_amv->getRuntime();
    if (m_usedParts.empty())
    {
        runtime.clear();
        m_amv->computePartition(true);
        return;
    }
    runtime.resize(m_usedParts.size());
    m_amv->computePartition(true);
    for (u32 j = 0; j < m_usedParts.size(); ++j)
    {
        if (m_usedParts[j].m_partIndex >= tpl->m_animParts.size())
            continue;
        const RenderSingleAnimData& part = tpl->m_animParts[m_usedParts[j].m_partIndex];
        u32 anim = data->getAnimIndexByFriendly(part.m_animName);
        if (anim == 0xFFFFFFFFu)
            anim = 0;
        if (anim != runtime[j].m_anim)
            runtime[j].setAnim(anim);
        runtime[j].m_color = part.m_color;
    }
    computeAMVPositions();
}

Vec3d RenderBoxComponent::getGlobalPosFromAMVLocalPos(const Vec3d& cellPos) const
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return Vec3d(0.0f, 0.0f, 0.0f);
    // The cell comes from data: below 0 (or NaN) it is cell 0, beyond the
    // integers the last one.
    const u32 cell = Math::checkedFloatToInt<u32>(cellPos.z + 0.5f);
    const u32 column = cell % 3;
    const u32 row = cell / 3;
    const f32 W = m_boxWidth;
    const f32 H = m_boxHeight;
    const auto local = [](u32 index, f32 t, f32 first, f32 last, f32 size)
    {
        if (index == 0)
            return t * first - size / 2.0f;
        if (index == 2)
            return size / 2.0f - (1.0f - t) * last;
        return (size - first - last) * (t - 0.5f);
    };
    const f32 lx = local(column, cellPos.x, tpl->m_borderLeft, tpl->m_borderRight, W);
    const f32 ly = local(row, cellPos.y, tpl->m_borderTop, tpl->m_borderBottom, H);
    const Vec2d scale = m_actor->getScale();
    if (tpl->m_is2D)
    {
        const Vec2d pos = m_actor->get2DPos();
        return Vec3d(pos.x + (lx * UnitPixels + m_boxOffset.x) * scale.x,
                     pos.y + (ly * UnitPixels + m_boxOffset.y) * scale.y, 0.0f);
    }
    const Vec3d pos = m_actor->getPos();
    return Vec3d(pos.x + (m_boxOffset.x + lx) * scale.x, pos.y + (m_boxOffset.y - ly) * scale.y, pos.z);
}

void RenderBoxComponent::placeDecoration(u32 index)
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    const UsedDataAmv& used = m_usedParts[index];
    if (used.m_partIndex >= tpl->m_animParts.size())
        return;
    const RenderSingleAnimData& part = tpl->m_animParts[used.m_partIndex];
    const Vec3d pos = getGlobalPosFromAMVLocalPos(used.m_override ? used.m_overridePos : part.m_position);
    const Vec2d actorScale = m_actor->getScale();
    const Vec2d scale =
        tpl->m_is2D ? Vec2d(actorScale.x * UnitPixels * part.m_scale.x, -actorScale.y * UnitPixels * part.m_scale.y)
                    : Vec2d(actorScale.x * part.m_scale.x, actorScale.y * part.m_scale.y);
    const f32 angle = part.m_angle.ToRadians();
    const bool flip = used.m_override ? used.m_overrideFlip : part.m_flip;
    m_amv->getRuntime()[index].m_transform.setFrom(pos, Vec2d(std::cos(angle), std::sin(angle)), scale, flip);
}

void RenderBoxComponent::computeAMVPositions()
{
    if (m_amv == nullptr || m_actor == nullptr || getRenderBoxTemplate() == nullptr)
        return;
    const u32 count = std::min<u32>(m_usedParts.size(), m_amv->getRuntime().size());
    for (u32 j = 0; j < count; ++j)
        placeDecoration(j);
}

// ---- per frame

Vec3d RenderBoxComponent::getFinalInvShadowOffset() const
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (tpl != nullptr && tpl->m_shadowStaysInPlace)
        return Vec3d(-m_shadowOffset.x, -m_shadowOffset.y, -m_shadowOffset.z);
    return Vec3d(0.0f, 0.0f, 0.0f);
}

void RenderBoxComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_fadeLeft > 0.0f && m_fadeDurationColor > 0.0f)
    {
        m_fadeLeft = std::max(0.0f, m_fadeLeft - dt);
        const f32 e = m_fadeDurationColor - m_fadeLeft;
        const f32 d = m_fadeDurationColor;
        Color& c = m_primitiveParam.m_colorFactor;
        c.m_r = (m_fadeLeft * m_fadeStart.m_r + e * m_fadeTarget.m_r) / d;
        c.m_g = (m_fadeLeft * m_fadeStart.m_g + e * m_fadeTarget.m_g) / d;
        c.m_b = (m_fadeLeft * m_fadeStart.m_b + e * m_fadeTarget.m_b) / d;
        c.m_a = (m_fadeLeft * m_fadeStart.m_a + e * m_fadeTarget.m_a) / d;
    }
    updateAABB();
}

void RenderBoxComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    const f32 unit = m_actor->getIs2D() ? UnitPixels : 1.0f;
    const f32 x0 = -m_boxWidth / 2.0f * scale.x * unit;
    const f32 x1 = m_boxWidth / 2.0f * scale.x * unit;
    const f32 y0 = -m_boxHeight / 2.0f * scale.y * unit;
    const f32 y1 = m_boxHeight / 2.0f * scale.y * unit;
    AABB box(Vec2d(std::min(x0, x1), std::min(y0, y1)), Vec2d(std::max(x0, x1), std::max(y0, y1)));
    box.Rotate(m_actor->getAngle());
    const Vec3d f = getFinalInvShadowOffset();
    const Vec2d pos = m_actor->get2DPos();
    box.Translate(Vec2d(pos.x + (m_boxOffset.x + f.x) * scale.x, pos.y + (m_boxOffset.y + f.y) * scale.y));
    m_actor->growAABB(box);
}

void RenderBoxComponent::updateMeshInfo(bool is2D)
{
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const Vec3d f = getFinalInvShadowOffset();
    const Vec2d scale = m_actor->getScale();
    const f32 angle = m_actor->getAngle();
    const Vec2d shadowXY = tpl->m_shadowStaysInPlace ? Vec2d(0.0f, 0.0f) : Vec2d(m_shadowOffset.x, m_shadowOffset.y);
    if (is2D)
    {
        const Vec2d pos = m_actor->get2DPos();
        const Vec2d meshScale(scale.x * UnitPixels, scale.y * UnitPixels);
        const auto at = [&](const Vec2d& offset)
        { return Vec2d(pos.x + offset.x * scale.x, pos.y + offset.y * scale.y); };
        m_mesh.set2DPosAndScale(at(Vec2d(m_boxOffset.x + f.x, m_boxOffset.y + f.y)), meshScale);
        m_mesh.set2DAngle(angle);
        if (m_shadowEnabled)
        {
            m_shadowMeshBox.set2DPosAndScale(at(Vec2d(shadowXY.x + m_boxOffset.x, shadowXY.y + m_boxOffset.y)),
                                             meshScale);
            m_shadowMeshBox.set2DAngle(angle);
        }
        if (m_highlightEnabled)
        {
            m_highlightMesh.set2DPosAndScale(
                at(Vec2d(m_boxOffset.x + f.x + m_highlightOffset.x, m_boxOffset.y + f.y + m_highlightOffset.y)),
                Vec2d(m_highlightScale.x * meshScale.x, m_highlightScale.y * meshScale.y));
            m_highlightMesh.set2DAngle(angle);
        }
    }
    else
    {
        const Vec3d pos = m_actor->getPos();
        const auto place = [&](ZOR_Mesh& mesh, const Vec2d& extraScale, const Vec3d& translation)
        {
            Matrix44 m;
            m.setRotationZ(angle);
            for (u32 c = 0; c < 4; ++c)
            {
                m.m[0][c] *= scale.x * extraScale.x;
                m.m[1][c] *= -scale.y * extraScale.y;
            }
            m.setRow(3, translation.x, translation.y, translation.z, 1.0f);
            mesh.m_2DTransform = m;
        };
        const Vec3d offset(m_boxOffset.x * scale.x, m_boxOffset.y * scale.y, 0.0f);
        place(m_mesh, Vec2d(1.0f, 1.0f), pos + offset + f);
        if (m_shadowEnabled)
            place(m_shadowMeshBox, Vec2d(1.0f, 1.0f),
                  pos + offset + (tpl->m_shadowStaysInPlace ? Vec3d(0.0f, 0.0f, 0.0f) : m_shadowOffset));
        if (m_highlightEnabled)
            place(m_highlightMesh, m_highlightScale, pos + offset + m_highlightOffset + f);
    }
    computeAMVPositions();
    Color colour = m_primitiveParam.m_colorFactor;
    colour.m_a *= m_alpha;
    m_mesh.getCommonParam().m_colorFactor = colour;
    m_shadowMeshBox.getCommonParam().m_colorFactor.m_a = m_shadowAlpha * m_alpha;
    m_highlightMesh.getCommonParam().m_colorFactor.m_a = m_highlightAlpha * m_alpha;
    if (m_refreshUVAnim)
        updateAnimMaterial(false);
}

void RenderBoxComponent::submit(const vector<View*>& views, bool is2D)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    const RenderBoxComponent_Template* tpl = getRenderBoxTemplate();
    if (adapter == nullptr || m_actor == nullptr || tpl == nullptr || !m_visible || m_alpha < MinDrawAlpha)
        return;
    updateMeshInfo(is2D);
    const f32 depth = m_actor->getDepth() + getDepthOffset() + tpl->m_boxDepthOffset;
    GFX_ZlistManager& lists = adapter->getZlistManager();
    const auto add = [&](ZOR_Mesh& mesh, f32 at)
    {
        if (is2D)
            lists.AddPrimitiveInZList<GFX_ZLIST_2D>(views, &mesh, at, m_actor->getRef());
        else
            lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, at, m_actor->getRef());
    };
    if (m_shadowEnabled && m_shadowAlpha > 0.0f && m_shadowMeshBox.m_vertexBuffer != nullptr)
        add(m_shadowMeshBox, depth + m_shadowOffset.z);
    if (m_mesh.m_vertexBuffer != nullptr)
        add(m_mesh, depth);
    if (m_highlightEnabled && m_highlightAlpha > 0.0f && m_highlightMesh.m_vertexBuffer != nullptr)
        add(m_highlightMesh, depth + m_highlightOffset.z);
}

void RenderBoxComponent::batchPrimitives(const vector<View*>& views)
{
    submit(views, false);
}

void RenderBoxComponent::batchPrimitives2D(const vector<View*>& views)
{
    submit(views, true);
}

void RenderBoxComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventShowClassId))
        return;
    const EventShow* show = static_cast<const EventShow*>(event);
    m_alpha = show->getAlpha();
    if (m_alpha < OpaqueAlpha)
        m_mesh.adjustZPassFilterFlag(GFX_OCCLUDE_INFO_NOT_OCCLUDER);
    else
        m_mesh.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
}
} // namespace ZOR
