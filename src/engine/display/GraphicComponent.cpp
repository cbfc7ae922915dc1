#include "engine/display/GraphicComponent.h"

#include "core/log/Log.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/ShadowMesh.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/Event.h"
#include "engine/events/EventShow.h"
#include "engine/hooks/GraphicComponentHooks.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 ShadowVertexStride = 24;
static_assert(sizeof(VertexPCT) == ShadowVertexStride, "shadow vertices are packed 24-byte PCT vertices");
constexpr dbEnumType ShadowBufferKind = static_cast<dbEnumType>(6);
constexpr u32 NoEdge = SRayCastContact::NoEdge;

// The primitive parameters in their cooked form, as one structure. Legacy
// text data puts the two colours and the static-fog and shadow flags in
// front of it, straight into the parameters.
void serializePrimitiveParam(CSerializerObject* serializer, GFXPrimitiveParam& param, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("colorFactor", param.m_colorFactor);
        serializer->Serialize("colorFog", param.m_colorFog);
        serializer->Serialize("useStaticFog", param.m_useStaticFog);
        serializer->Serialize("useShadow", param.m_useShadow);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("primitiveParameters"))
    {
        param.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

// |atan2(d.y, d.x)| in degrees.
f32 slopeDegrees(const Vec2d& direction)
{
    return std::fabs(std::atan2(direction.y, direction.x)) * MTH_RADTODEG;
}

// The angle between two unit directions in degrees (0 and 180 for dot
// products past 1 and -1).
f32 angleBetweenDegrees(const Vec2d& a, const Vec2d& b)
{
    const f32 dot = a.dot(b);
    if (dot > 1.0f)
        return 0.0f;
    if (dot < -1.0f)
        return 180.0f;
    return std::acos(dot) * MTH_RADTODEG;
}

// Whether the index names a real edge of the polyline whose game material
// takes no shadow.
bool edgeRefusesShadow(const GraphicComponentHooks& hooks, const PolyLine& polyline, u32 edgeIndex)
{
    if (edgeIndex == NoEdge || edgeIndex >= polyline.getEdgeCount())
        return false;
    const auto isNoShadowMaterial = ZOR_HOOK(hooks, isNoShadowMaterial);
    if (isNoShadowMaterial == nullptr)
        return false;
    const PolyLineEdge& edge = polyline.getEdgeAt(edgeIndex);
    if (edge.getGameMaterial() == nullptr)
        edge.updateMaterialCache();
    return isNoShadowMaterial(edge.getGameMaterial());
}

Vec3d withDepth(const Vec2d& v, f32 z)
{
    return Vec3d(v.x, v.y, z);
}

Vec2d flat(const Vec3d& v)
{
    return Vec2d(v.x, v.y);
}
} // namespace

// ---- serialization

void GraphicComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // Scene data only: checkpoints and persistent data hold nothing of it.
    if (!serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        return;
    serializePrimitiveParam(serializer, m_primitiveParam, flags);
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("reservedDrawFlag", m_reservedDrawFlag);
    serializer->Serialize("lightingMode", m_lightingMode);
    serializer->Serialize("disableShadow", m_disableShadow);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("initialAlpha", m_initialAlpha);
}

void GraphicComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("patchGridSize", m_patchGridSize);
    serializer->Serialize("patchGridHorizontal", m_patchGridHorizontal);
    serializer->Serialize("patchGridVertical", m_patchGridVertical);
    if (serializer->OpenGroup("visualAABB"))
    {
        m_visualAABB.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("angleOffset", m_angleOffset);
    serializer->Serialize("blendMode", m_blendMode);
    serializer->Serialize("materialKind", m_materialKind);
    serializer->Serialize("reservedColor", m_reservedColor);
    serializer->Serialize("lightingDefault", m_lightingDefault);
    serializer->Serialize("lightingForced", m_lightingForced);
    serializer->Serialize("useShadow", m_useShadow);
    serializer->Serialize("shadowFromBase", m_shadowFromBase);
    serializer->Serialize("shadowRotates", m_shadowRotates);
    serializer->Serialize("shadowBone", m_shadowBone);
    serializer->Serialize("shadowSize", m_shadowSize);
    // Legacy text data names the shadow's texture in front of its material.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("shadowTexture", m_shadowMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("shadowMaterial"))
    {
        m_shadowMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("shadowAlpha", m_shadowAlpha);
    serializer->Serialize("shadowRayLength", m_shadowRayLength);
    serializer->Serialize("shadowOffset", m_shadowOffset);
    serializer->Serialize("shadowWrapMaxSlope", m_shadowWrapMaxSlope);
    serializer->Serialize("shadowIntensityMin", m_shadowIntensityMin);
    serializer->Serialize("shadowIntensityMax", m_shadowIntensityMax);
    serializer->Serialize("shadowIntensityPower", m_shadowIntensityPower);
}

void GraphicComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    m_shadowMaterial.onLoaded(getTemplateResources());
}

void GraphicComponent_Template::onTemplateDelete(bool keep)
{
    m_shadowMaterial.onUnLoaded(getTemplateResources());
    ActorComponent_Template::onTemplateDelete(keep);
}

namespace
{
void loadOnce(GFXMaterialSerializable& material, ResourceContainer* resources, bool& loaded)
{
    if (loaded)
        return;
    material.onLoaded(resources);
    loaded = true;
}

void unloadOnce(GFXMaterialSerializable& material, ResourceContainer* resources, bool& loaded)
{
    if (!loaded)
        return;
    material.onUnLoaded(resources);
    loaded = false;
}
} // namespace

ResourceContainer* GraphicComponent_Template::getTemplateResources() const
{
    return m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
}

void GraphicComponent_Template::loadTemplateMaterial(GFXMaterialSerializable& material, bool& loaded)
{
    loadOnce(material, getTemplateResources(), loaded);
}

void GraphicComponent_Template::unloadTemplateMaterial(GFXMaterialSerializable& material, bool& loaded)
{
    unloadOnce(material, getTemplateResources(), loaded);
}

void GraphicComponent::loadActorMaterial(GFXMaterialSerializable& material, bool& loaded)
{
    loadOnce(material, m_actor != nullptr ? &m_actor->getResourceContainer() : nullptr, loaded);
}

void GraphicComponent::unloadActorMaterial(GFXMaterialSerializable& material, bool& loaded)
{
    unloadOnce(material, m_actor != nullptr ? &m_actor->getResourceContainer() : nullptr, loaded);
}

// ---- life cycle

GraphicComponent::~GraphicComponent()
{
    freeShadowMesh();
}

const GraphicComponent_Template* GraphicComponent::getGraphicTemplate() const
{
    return getTemplateAs<GraphicComponent_Template>();
}

f32 GraphicComponent::getDepthOffset() const
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    return (tpl != nullptr ? tpl->m_depthOffset : 0.0f) + m_depthOffset;
}

void GraphicComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    m_alpha = m_initialAlpha;
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    if (tpl != nullptr)
    {
        if (m_lightingMode == -1 || tpl->m_lightingForced)
            m_lightingMode = tpl->m_lightingDefault ? 1 : 0;
        setGraphicFlag(GraphicFlag_ShadowEnabled, tpl->m_useShadow && m_disableShadow != 1);
        if (tpl->m_shadowFromBase)
            setGraphicFlag(GraphicFlag_ShadowFromBase, true);
        m_offset = tpl->m_offset;
        if (tpl->m_patchGridSize != 0)
        {
            m_patchGridHorizontal = tpl->m_patchGridSize;
            m_patchGridVertical = tpl->m_patchGridSize;
        }
        else
        {
            m_patchGridHorizontal = tpl->m_patchGridHorizontal;
            m_patchGridVertical = tpl->m_patchGridVertical;
        }
    }
    if (isShadowEnabled())
    {
        if (m_shadowMesh == nullptr)
            m_shadowMesh = new (MemoryId::mId_GraphicComponent) ShadowMesh();
        if (m_shadowMesh != nullptr)
        {
            m_shadowMesh->m_valid = false;
            m_shadowMesh->m_intensity = 1.0f;
            m_shadowMesh->m_sizeMultiplier = 1.0f;
            if (m_shadowMesh->m_mesh.m_vertexBuffer == nullptr)
                createShadowMesh();
        }
    }
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventViewportVisibilityClassId, this);
        m_actor->registerEvent(EventShowClassId, this);
        m_actor->registerEvent(EventResetClassId, this);
        m_actor->registerEvent(EventEnableShadowClassId, this);
    }
}

void GraphicComponent::onActorClearComponents()
{
    ActorComponent::onActorClearComponents();
    destroyShadowMesh();
}

void GraphicComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    freeShadowMesh();
}

void GraphicComponent::freeShadowMesh()
{
    if (m_shadowMesh == nullptr)
        return;
    destroyShadowMesh();
    delete m_shadowMesh;
    m_shadowMesh = nullptr;
}

// ---- alpha

void GraphicComponent::Update(f32 dt)
{
    processAlpha(dt);
}

void GraphicComponent::resetAlpha()
{
    m_fadeStartAlpha = 1.0f;
    m_fadeTargetAlpha = 1.0f;
    m_alpha = m_initialAlpha;
    m_fadeDuration = 0.0f;
    m_fadeTimeLeft = 0.0f;
}

void GraphicComponent::onCheckpointLoaded()
{
    resetAlpha();
}

void GraphicComponent::startFade(f32 targetAlpha, f32 duration)
{
    m_fadeStartAlpha = m_alpha;
    m_fadeTargetAlpha = targetAlpha;
    if (duration > 0.0f && targetAlpha != m_alpha)
    {
        m_fadeDuration = duration;
        m_fadeTimeLeft = duration;
    }
    else
    {
        m_alpha = targetAlpha;
        m_fadeStartAlpha = targetAlpha;
        m_fadeDuration = 0.0f;
        m_fadeTimeLeft = 0.0f;
    }
}

void GraphicComponent::processAlpha(f32 dt)
{
    if (!(m_fadeTimeLeft > 0.0f) || !(m_fadeDuration > 0.0f) || m_fadeTargetAlpha == m_fadeStartAlpha)
        return;
    m_fadeTimeLeft -= dt;
    if (m_fadeTimeLeft > 0.0f)
    {
        m_alpha = m_fadeStartAlpha + (1.0f - m_fadeTimeLeft / m_fadeDuration) * (m_fadeTargetAlpha - m_fadeStartAlpha);
        return;
    }
    m_alpha = m_fadeTargetAlpha;
    m_fadeStartAlpha = m_fadeTargetAlpha;
    m_fadeTimeLeft = 0.0f;
    if (m_actor == nullptr)
        return;
    // Hiding wins over destroying.
    if ((m_graphicFlags & GraphicFlag_HideAtFadeEnd) != 0)
        m_actor->setIsRunning(false);
    else if ((m_graphicFlags & GraphicFlag_DestroyAtFadeEnd) != 0)
        m_actor->requestDestruction();
}

void GraphicComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventShowClassId))
    {
        const EventShow* show = static_cast<const EventShow*>(event);
        // The alpha part applies when the event asks for it and sends the
        // alpha to graphic components.
        if (show->getApplyAlpha() && show->getAlphaRelative())
            startFade(show->getAlpha(), show->getFadeDuration());
        setGraphicFlag(GraphicFlag_HideAtFadeEnd, show->getDisplayFlagB());
        setGraphicFlag(GraphicFlag_DestroyAtFadeEnd, show->getDisplayFlagA());
    }
    else if (event->IsClassCRC(EventViewportVisibilityClassId))
    {
        m_primitiveParam.m_viewMask = static_cast<const EventViewportVisibility*>(event)->getViewMask();
    }
    else if (event->IsClassCRC(EventResetClassId))
    {
        // Alpha back to its initial value; the event also promises every
        // graphic receiver its colour factor back, so the tint goes too.
        m_primitiveParam.m_colorFactor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        resetAlpha();
    }
    else if (event->IsClassCRC(EventEnableShadowClassId))
    {
        // Besides the component's own switch, the event sets the shadow flag
        // of the primitive parameters, which carry it into what is drawn.
        const bool enable = static_cast<const EventEnableShadow*>(event)->getEnable();
        m_primitiveParam.m_useShadow = enable;
        setGraphicFlag(GraphicFlag_ShadowEnabled, enable);
    }
}

// ---- boxes and grids

AABB GraphicComponent::getVisualAABB() const
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    const AABB zero(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    if (tpl == nullptr || tpl->m_visualAABB == zero || m_actor == nullptr)
        return m_actor != nullptr ? m_actor->getAABB() : zero;
    const Vec2d scale = m_actor->getScale();
    const Vec2d a = tpl->m_visualAABB.m_min * scale;
    const Vec2d b = tpl->m_visualAABB.m_max * scale;
    AABB box(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)));
    box.Rotate(m_actor->getAngle());
    box.Translate(m_actor->get2DPos());
    return box;
}

ZOR_IndexBuffer* GraphicComponent::getMyStaticIndexBuffer()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    return adapter != nullptr ? adapter->getPatchGridIndexBuffer(m_patchGridHorizontal, m_patchGridVertical) : nullptr;
}

// ---- shadow

u32 GraphicComponent::computeShadowColor(f32 intensity, f32 shadowAlpha, f32 alpha)
{
    const f32 a = intensity * shadowAlpha * alpha * 256.0f;
    u32 byte = 0;
    if (a > 255.0f)
        byte = 255;
    else if (a > 0.0f)
        byte = static_cast<u32>(a);
    return 0x00FFFFFFu | (byte << 24);
}

void GraphicComponent::createShadowMesh()
{
    if (m_shadowMesh == nullptr)
        return;
    destroyShadowMesh();
    GFXAdapter* adapter = GFXAdapter::getptr();
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    if (adapter == nullptr || tpl == nullptr)
        return;
    ZOR_Mesh& mesh = m_shadowMesh->m_mesh;
    mesh.createVertexBuffer(ShadowMesh::VertexCount, VertexFormat_PCT, ShadowVertexStride, VB_LOCK_DYNAMIC_PAIR,
                            ShadowBufferKind);
    if (mesh.m_elements.empty())
    {
        mesh.addElementAndMaterial(tpl->m_shadowMaterial);
        mesh.setPassFilterFlag(mesh.getPassFilterFlag() & ~GFXPrimitive::PassFlag_ZPrepass);
    }
    if (!m_shadowMesh->attachStripIndices(*adapter))
        ZOR_LOG_ERROR("GraphicComponent: no index buffer for the shadow strip");
}

void GraphicComponent::destroyShadowMesh()
{
    if (m_shadowMesh == nullptr)
        return;
    ZOR_Mesh& mesh = m_shadowMesh->m_mesh;
    mesh.removeVertexBuffer(1);
    if (!mesh.m_elements.empty() && mesh.m_elements[0].m_indexBuffer != nullptr)
    {
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->removeIndexBuffer(mesh.m_elements[0].m_indexBuffer);
        mesh.m_elements[0].m_indexBuffer = nullptr;
    }
    m_shadowMesh->m_valid = false;
}

void GraphicComponent::processShadow(f32 dt, f32 angle, const Vec2d& anchor)
{
    (void)dt;
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    if (!isShadowEnabled() || m_shadowMesh == nullptr || m_actor == nullptr || tpl == nullptr)
        return;
    ShadowMesh& shadow = *m_shadowMesh;
    shadow.m_valid = false;
    shadow.m_firstPoint = 1;
    shadow.m_endPoint = 3;
    const Vec2d scale = m_actor->getScale();
    Vec2d offset(tpl->m_shadowOffset.x * scale.x, tpl->m_shadowOffset.y * scale.y);
    if (tpl->m_shadowRotates)
    {
        const f32 a = m_actor->isFlipped() ? MTH_PI - angle : angle;
        const f32 c = std::cos(a);
        const f32 s = std::sin(a);
        offset = Vec2d(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
    }
    Vec2d pos = offset + anchor;
    if (m_actor->isFlipped() && !tpl->m_shadowFromBase)
        pos.x = -pos.x;
    if ((m_graphicFlags & GraphicFlag_ShadowFromBase) != 0)
        computeShadowPosFromBase(pos);
    else
        computeShadowPosFromContacts(pos);
}

void GraphicComponent::computeShadowPosFromBase(const Vec2d& pos)
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    ShadowMesh& shadow = *m_shadowMesh;
    const Vec2d q = pos + getOffset() + m_actor->get2DPos();
    const f32 z = m_actor->getDepth();
    shadow.m_intensity = m_alpha;
    const f32 h = tpl->m_shadowSize.x * m_actor->getScale().x * shadow.m_sizeMultiplier * m_alpha * 0.5f;
    shadow.m_points[1] = Vec3d(q.x - h, q.y, z);
    shadow.m_points[2] = Vec3d(q.x, q.y, z);
    shadow.m_points[3] = Vec3d(q.x + h, q.y, z);
    shadow.m_valid = true;
    computeVertexBufferCache();
}

void GraphicComponent::computeShadowPosFromContacts(const Vec2d& pos)
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    const GraphicComponentHooks& hooks = graphicComponentHooks();
    PhysWorld* world = Singletons::m_this != nullptr ? Singletons::m_this->m_physWorld : nullptr;
    if (world == nullptr)
        return;
    const auto getPolyLine = ZOR_HOOK(hooks, getPolyLine);
    if (getPolyLine == nullptr)
        return;
    ShadowMesh& shadow = *m_shadowMesh;
    const Vec2d start = m_actor->get2DPos() + pos;
    const Vec2d end = start - Vec2d(0.0f, tpl->m_shadowRayLength);
    const f32 z = m_actor->getDepth();
    RayCastContacts contacts;
    if (!world->rayCastEnvironment(start, end, m_shadowCollisionFilter, z, contacts) || contacts.empty())
        return;

    // The nearest usable contact (the first of equal ones).
    const SRayCastContact* chosen = nullptr;
    PolyLine* chosenPolyLine = nullptr;
    for (const SRayCastContact& contact : contacts)
    {
        if (contact.m_collidableRef == m_actor->getRef())
            continue;
        PolyLine* polyline = getPolyLine(contact.m_ownerRef);
        if (polyline == nullptr || polyline->getOwnerActor() == m_actor->getRef())
            continue;
        if (edgeRefusesShadow(hooks, *polyline, contact.m_enterEdge))
            continue;
        if (contact.m_exitEdge != contact.m_enterEdge && edgeRefusesShadow(hooks, *polyline, contact.m_exitEdge))
            continue;
        if (chosen == nullptr || contact.m_enterT < chosen->m_enterT)
        {
            chosen = &contact;
            chosenPolyLine = polyline;
        }
    }
    if (chosen == nullptr || chosen->m_enterEdge == NoEdge || chosen->m_enterEdge >= chosenPolyLine->getEdgeCount())
        return;

    const f32 t = chosen->m_enterT;
    const f32 range = tpl->m_shadowIntensityMax - tpl->m_shadowIntensityMin;
    const f32 intensity = tpl->m_shadowIntensityMin + std::pow(1.0f - t, tpl->m_shadowIntensityPower) * range;
    shadow.m_intensity = std::min(std::max(intensity, 0.0f), 1.0f);

    const u32 edgeIndex = chosen->m_enterEdge;
    const PolyLineEdge& edge = chosenPolyLine->getEdgeAt(edgeIndex);
    const Vec2d d = edge.m_direction;
    const f32 length = edge.m_length;
    const Vec2d p0 = edge.m_pos;
    const Vec2d p1 = p0 + d * length;
    if (slopeDegrees(d) > ShadowMaxEdgeSlope)
        return;

    const Vec2d hit = start + (end - start) * t;
    const f32 h = tpl->m_shadowSize.x * m_actor->getScale().x * shadow.m_sizeMultiplier * shadow.m_intensity * 0.5f;
    Vec2d left = hit - d * h;
    Vec2d right = hit + d * h;
    const f32 maxSlope = tpl->m_shadowWrapMaxSlope;

    // Whether the strip may wrap onto the adjacent edge of direction e.
    const auto mayWrap = [&](const Vec2d& e)
    { return !(angleBetweenDegrees(d, e) > ShadowMaxWrapAngle || (maxSlope > 0.0f && slopeDegrees(e) > maxSlope)); };

    if ((p1 - left).norm() > length)
    {
        PolyLine* previous = nullptr;
        u32 previousIndex = NoEdge;
        if (auto getAdjacentEdge = ZOR_HOOK(hooks, getAdjacentEdge))
            getAdjacentEdge(chosenPolyLine, edgeIndex, false, previous, previousIndex);
        if (previous == nullptr || previousIndex >= previous->getEdgeCount())
        {
            left = p0 - d * ShadowEndOverhang;
        }
        else if ((p1 - left).norm() > length + ShadowOverhangTolerance)
        {
            const Vec2d e = previous->getEdgeAt(previousIndex).m_direction;
            if (!mayWrap(e))
            {
                left = p0 - d * ShadowEndOverhang;
            }
            else
            {
                shadow.m_firstPoint = 0;
                shadow.m_points[0] = withDepth(p0 - e * (h - (hit - p0).norm()), z);
                left = p0;
            }
        }
    }
    if ((right - p0).norm() > length)
    {
        PolyLine* next = nullptr;
        u32 nextIndex = NoEdge;
        if (auto getAdjacentEdge = ZOR_HOOK(hooks, getAdjacentEdge))
            getAdjacentEdge(chosenPolyLine, edgeIndex, true, next, nextIndex);
        if (next == nullptr || nextIndex >= next->getEdgeCount())
        {
            right = p1 + d * ShadowEndOverhang;
        }
        else if ((right - p0).norm() > length + ShadowOverhangTolerance)
        {
            const PolyLineEdge& nextEdge = next->getEdgeAt(nextIndex);
            const Vec2d f = nextEdge.m_direction;
            if (!mayWrap(f))
            {
                right = p1 + d * ShadowEndOverhang;
            }
            else
            {
                const Vec2d n0 = nextEdge.m_pos;
                shadow.m_endPoint = 4;
                shadow.m_points[4] = withDepth(n0 + f * (h - (n0 - hit).norm()), z);
                right = n0;
            }
        }
    }
    shadow.m_points[1] = withDepth(left, z);
    shadow.m_points[2] = withDepth(hit, z);
    shadow.m_points[3] = withDepth(right, z);
    shadow.m_valid = true;
    computeVertexBufferCache();
}

void GraphicComponent::computeVertexBufferCache()
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    ShadowMesh& shadow = *m_shadowMesh;
    const Vec2d scale = m_actor->getScale();
    const f32 w = tpl->m_shadowSize.y * scale.y * shadow.m_intensity * 0.5f;
    const f32 textureLength = tpl->m_shadowSize.x * scale.x * shadow.m_sizeMultiplier;
    const u32 colour = computeShadowColor(shadow.m_intensity, tpl->m_shadowAlpha, m_alpha);
    const u32 segments = shadow.getSegmentCount();
    f32 u = 0.0f;
    Vec2d previousSide(0.0f, 0.0f);
    Vec2d ownSide(0.0f, 0.0f);
    for (u32 j = 0; j < segments; ++j)
    {
        const Vec3d& p = shadow.m_points[shadow.m_firstPoint + j];
        const Vec3d& q = shadow.m_points[shadow.m_firstPoint + j + 1];
        const Vec2d delta = flat(q) - flat(p);
        const f32 segmentLength = delta.norm();
        const Vec2d dir = segmentLength > 0.0f ? delta / segmentLength : Vec2d(0.0f, 0.0f);
        ownSide = Vec2d(-dir.y, dir.x);
        Vec2d side = ownSide;
        if (j > 0)
        {
            side = side + (previousSide - side) * 0.5f;
            const f32 sideLength = side.norm();
            side = sideLength > 0.0f ? side / sideLength : Vec2d(0.0f, 0.0f);
        }
        const Vec3d offset(side.x * w, side.y * w, 0.0f);
        shadow.m_vertices[2 * j].setData(p - offset, Vec2d(u, 0.0f), colour);
        shadow.m_vertices[2 * j + 1].setData(p + offset, Vec2d(u, 1.0f), colour);
        previousSide = side;
        if (textureLength != 0.0f)
            u += segmentLength / textureLength;
    }
    if (segments > 0)
    {
        const Vec3d& q = shadow.m_points[shadow.m_endPoint];
        const Vec3d offset(ownSide.x * w, ownSide.y * w, 0.0f);
        shadow.m_vertices[2 * segments].setData(q - offset, Vec2d(1.0f, 0.0f), colour);
        shadow.m_vertices[2 * segments + 1].setData(q + offset, Vec2d(1.0f, 1.0f), colour);
    }
    for (VertexPCT& vertex : shadow.m_vertices)
        vertex.m_color = ColorInteger(colour);
}

void GraphicComponent::drawShadow(const vector<View*>& views)
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    if (m_shadowMesh == nullptr || !m_shadowMesh->m_valid || !isShadowEnabled() || m_actor == nullptr || tpl == nullptr)
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    ZOR_Mesh& mesh = m_shadowMesh->m_mesh;
    if (adapter == nullptr || mesh.m_elements.empty())
        return;
    ZOR_VertexBuffer* const* pair = mesh.m_vertexBufferPair;
    if (pair[0] != nullptr && pair[1] != nullptr)
        mesh.m_vertexBuffer = mesh.m_vertexBuffer == pair[0] ? pair[1] : pair[0];
    if (mesh.m_vertexBuffer == nullptr)
        return;
    const u32 segments = m_shadowMesh->getSegmentCount();
    mesh.m_elements[0].m_startIndex = 0;
    mesh.m_elements[0].m_count = 6 * segments;
    mesh.setCommonParam(m_primitiveParam);
    mesh.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
    void* mapped = nullptr;
    adapter->getVertexBufferManager().LockVertexBuffer(mesh.m_vertexBuffer, &mapped);
    if (mapped == nullptr)
        return;
    std::memcpy(mapped, m_shadowMesh->m_vertices, static_cast<size_t>(2 * segments + 2) * ShadowVertexStride);
    adapter->getVertexBufferManager().UnlockVertexBuffer(mesh.m_vertexBuffer);
    const f32 depth = m_actor->getDepth() - ShadowDepthBias + tpl->m_shadowOffset.z;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, depth, m_actor->getRef());
}
} // namespace ZOR
