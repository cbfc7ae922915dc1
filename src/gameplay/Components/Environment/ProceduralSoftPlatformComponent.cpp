#include "gameplay/Components/Environment/ProceduralSoftPlatformComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Environment/SoftPlatformParams.h"
#include "gameplay/Components/Environment/SwingSoftPlatform.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_proceduralSoftPlatformMinLength = 0.00001f;
constexpr f32 k_proceduralSoftPlatformMinAxis = 0.00001f;

Vec2d proceduralSoftPlatformUnit(const Vec2d& v, f32& length)
{
    length = v.norm();
    return length > k_proceduralSoftPlatformMinLength ? v / length : Vec2d(0.0f, 0.0f);
}

// World point to the transform's model space: each axis' projection divided
// by its squared length, (0, 0) for a degenerate axis.
Vec2d proceduralSoftPlatformToModel(const Transform3d& frame, const Vec2d& p)
{
    const Vec2d xAxis = frame.m_rot.transformVector(Vec2d(1.0f, 0.0f));
    const Vec2d yAxis = frame.m_rot.transformVector(Vec2d(0.0f, 1.0f));
    const f32 xx = xAxis.sqrnorm();
    const f32 yy = yAxis.sqrnorm();
    if (xx < k_proceduralSoftPlatformMinAxis || yy < k_proceduralSoftPlatformMinAxis)
        return Vec2d(0.0f, 0.0f);
    const Vec2d r = p - frame.m_pos.truncateTo2D();
    return Vec2d(r.dot(xAxis) / xx, r.dot(yAxis) / yy);
}

u32 proceduralSoftPlatformChannel(f32 value)
{
    const f32 scaled = value * 256.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<u32>(scaled);
}
} // namespace

// ---------------------------------------------------------------- template

void ProceduralSoftPlatformComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("useSwingPlatform", m_useSwingPlatform);
    serializer->Serialize("freeEnd", m_freeEnd);
    serializer->Serialize("defaultEndPos", m_defaultEndPos);
    serializer->Serialize("bodySpacing", m_bodySpacing);
    serializer->Serialize("lengthFactor", m_lengthFactor);
    serializer->Serialize("curveTessellation", m_curveTessellation);
    serializer->Serialize("reverseCurve", m_reverseCurve);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("startCapTexture", m_startCapMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
        serializer->Serialize("endCapTexture", m_endCapMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
    }
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("startCapMaterial"))
    {
        m_startCapMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("endCapMaterial"))
    {
        m_endCapMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("curveRenderer"))
    {
        m_curveRenderer.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("zOffset", m_zOffset);
    serializer->Serialize("startCapSize", m_startCapSize);
    serializer->Serialize("endCapSize", m_endCapSize);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    SoftPlatformParams::serializeActorForces(serializer, *this);
    serializer->Serialize("flipPolyline", m_flipPolyline);
    serializer->Serialize("windMultiplier", m_windMultiplier);
    serializer->Serialize("gravityMultiplier", m_gravityMultiplier);
    SoftPlatformParams::serializeConstraintLimits(serializer, *this);
    serializer->Serialize("limitAngle", m_limitAngle);
    serializer->Serialize("elastic", m_elastic);
    serializer->SerializeEnum("constraintPrecision", m_constraintPrecision);
    serializer->Serialize("maxSwingAngle", m_maxSwingAngle);
    serializer->Serialize("stiffDamping", m_stiffDamping);
    serializer->Serialize("freeDamping", m_freeDamping);
    serializer->Serialize("startBone", m_startBone);
}

void ProceduralSoftPlatformComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    m_loadFailed = !GameMaterialManager::requestGameMaterialInto(m_gameMaterial, m_gameMaterialTemplate,
                                                                 "ProceduralSoftPlatformComponent_Template");
    loadTemplateMaterial(m_startCapMaterial, m_startCapMaterialLoaded);
    loadTemplateMaterial(m_endCapMaterial, m_endCapMaterialLoaded);
    if (!m_curveRendererLoaded)
        m_curveRendererLoaded = m_curveRenderer.onTemplateLoaded(getTemplateResources());
}

void ProceduralSoftPlatformComponent_Template::onTemplateDelete(bool keep)
{
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterialTemplate);
    unloadTemplateMaterial(m_startCapMaterial, m_startCapMaterialLoaded);
    unloadTemplateMaterial(m_endCapMaterial, m_endCapMaterialLoaded);
    if (m_curveRendererLoaded)
        m_curveRenderer.onTemplateDelete(getTemplateResources());
    m_curveRendererLoaded = false;
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---------------------------------------------------------------- component

void ProceduralSoftPlatformComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("endPos", m_endPos);
        serializer->Serialize("startCap", m_startCap);
        serializer->Serialize("endCap", m_endCap);
        serializer->Serialize("preSimulate", m_preSimulate);
        serializer->Serialize("releaseOnTrigger", m_releaseOnTrigger);
        serializer->Serialize("flipRender", m_flipRender);
    }
    serializer->endMeetsConditionFlags();
}

ProceduralSoftPlatformComponent::ProceduralSoftPlatformComponent() = default;

ProceduralSoftPlatformComponent::~ProceduralSoftPlatformComponent()
{
    destroySoftPlatform();
}

const ProceduralSoftPlatformComponent_Template* ProceduralSoftPlatformComponent::getProceduralTemplate() const
{
    return getTemplateAs<ProceduralSoftPlatformComponent_Template>();
}

void ProceduralSoftPlatformComponent::destroySoftPlatform()
{
    SoftPlatform::destroy(m_softPlatform);
}

u32 ProceduralSoftPlatformComponent::computeBodyCount(f32 length, f32 spacing, const char* owner)
{
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !std::isfinite(length) || length < 0.0f)
    {
        ZOR_LOG_WARNING("ProceduralSoftPlatformComponent: length %f with body spacing %f builds a single body",
                        static_cast<double>(length), static_cast<double>(spacing));
        return 1;
    }
    // One body more than the steps.
    const f32 steps = boundDataSteps(length / spacing, MaxBodies - 1,
                                     owner != nullptr ? owner : "ProceduralSoftPlatformComponent", "body steps");
    return Math::checkedFloatToInt<u32>(steps) + 1;
}

void ProceduralSoftPlatformComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();
    if (tpl != nullptr)
    {
        m_curveRenderer.onLoaded(tpl->m_curveRenderer);
        if (m_endPos.x == UnsetEndPos && m_endPos.y == UnsetEndPos && m_endPos.z == UnsetEndPos)
            m_endPos = tpl->m_defaultEndPos;
        m_freeEnd = tpl->m_freeEnd;
    }
    m_curveRenderer.getPatches().setCommonParam(m_primitiveParam);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void ProceduralSoftPlatformComponent::onFinalizeLoad()
{
    GraphicComponent::onFinalizeLoad();
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (const GameMaterial_Template* material = tpl->getGameMaterialTemplate())
    {
        if (material->getResourceContainer() != nullptr)
            m_actor->getResourceContainer().addChild(material->getResourceContainer());
    }
    init();
    setEndPos(m_endPos);
    if (m_preSimulate && m_softPlatform != nullptr)
    {
        PhysWorld* world = PhysWorld::getptr();
        const bool registered = m_softPlatform->isPhysicsRegistered();
        m_softPlatform->registerPhysics(true);
        if (world != nullptr)
            world->iterateSystem(m_actor->getRef());
        if (!registered)
            m_softPlatform->registerPhysics(false);
    }
}

void ProceduralSoftPlatformComponent::init()
{
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_curveTessellation = boundDataCount(tpl->m_curveTessellation, MaxCurveTessellation,
                                         m_actor->getUserFriendly().cStr(), "curveTessellation");
    destroySoftPlatform();
    if (tpl->m_useSwingPlatform)
    {
        auto* swing = new SwingSoftPlatform();
        swing->m_maxSwingAngle = tpl->m_maxSwingAngle.ToRadians();
        swing->m_stiffDamping = tpl->m_stiffDamping;
        swing->m_freeDamping = tpl->m_freeDamping;
        m_softPlatform = swing;
    }
    else
    {
        m_softPlatform = new SoftPlatform();
    }
    m_softPlatform->setOwner(m_actor);

    const f32 length = m_endPos.norm() * tpl->m_lengthFactor;
    const u32 count = computeBodyCount(length, tpl->m_bodySpacing, m_actor->getUserFriendly().cStr());
    const f32 spacing = count > 1 ? tpl->m_bodySpacing : 0.0f;
    m_renderPoints.resize(count);

    Transform3d frame;
    const f32 angle = m_actor->getBoundWorldInitialAngle(false);
    frame.setFrom(m_actor->getBoundWorldInitialPos(false), Vec2d(std::cos(angle), std::sin(angle)), Vec2d(1.0f, 1.0f),
                  m_actor->getWorldInitialFlip());
    const f32 endLength = m_endPos.norm();
    const Vec3d d = endLength > 0.0f ? m_endPos * (1.0f / endLength) : Vec3d(0.0f, 0.0f, 0.0f);

    SoftPlatform::SoftPlatformInitData data;
    data.m_bodies.reserve(count);
    for (u32 i = 0; i < count; ++i)
    {
        const Vec3d local = d * (static_cast<f32>(i) * spacing);
        setCurveRenderPoint(i, local, Vec3d(0.0f, 0.0f, 0.0f), Vec3d(0.0f, 0.0f, 0.0f));
        SoftPlatform::BodyInitData body;
        body.m_pos = frame.transformPos(local.truncateTo2D());
        body.m_isStatic = i == 0 || (i == count - 1 && !m_freeEnd);
        body.m_gravityMultiplier = tpl->m_gravityMultiplier;
        body.m_windMultiplier = tpl->m_windMultiplier;
        data.m_bodies.push_back(body);
    }
    buildCurveEdges();
    data.m_constraints.reserve(count > 0 ? count - 1 : 0);
    for (u32 i = 0; i + 1 < count; ++i)
    {
        SoftPlatform::ConstraintInitData constraint;
        constraint.m_bodyA = i;
        constraint.m_bodyB = i + 1;
        constraint.m_minAngle = tpl->m_minAngle.ToRadians();
        constraint.m_maxAngle = tpl->m_maxAngle.ToRadians();
        constraint.m_minLengthOffset = tpl->m_minLengthOffset;
        constraint.m_maxLengthOffset = tpl->m_maxLengthOffset;
        constraint.m_stiffness = tpl->m_stiffness;
        constraint.m_damping = tpl->m_damping;
        constraint.m_limitAngle = tpl->m_limitAngle;
        constraint.m_elastic = tpl->m_elastic;
        data.m_constraints.push_back(constraint);
    }
    data.m_depth = m_actor->getDepth();
    data.m_movingPolylineForceMultiplier = tpl->m_movingPolylineForceMultiplier;
    data.m_weightMultiplier = tpl->m_weightMultiplier;
    data.m_landingMultiplier = tpl->m_landingMultiplier;
    data.m_hitMultiplier = tpl->m_hitMultiplier;
    data.m_impulseMultiplier = tpl->m_impulseMultiplier;
    data.m_usePhantom = tpl->m_usePhantom;
    data.m_flipPolyline = tpl->m_flipPolyline;
    data.m_constraintPrecision = tpl->m_constraintPrecision;
    data.m_gameMaterial = tpl->m_gameMaterial.getStringID();
    m_softPlatform->init(data);
    setEndPos(m_endPos);

    AABB box(m_actor->get2DPos());
    for (const SoftPlatform::BodyData& body : m_softPlatform->getBodyData())
    {
        if (body.m_body != nullptr)
            box.grow(body.m_body->m_pos);
    }
    m_actor->growAABB(box);
}

void ProceduralSoftPlatformComponent::getActorTransform(Transform3d& out) const
{
    const f32 angle = m_actor->getAngle();
    out.setFrom(m_actor->getPos(), Vec2d(std::cos(angle), std::sin(angle)), Vec2d(1.0f, 1.0f), m_actor->isFlipped());
}

void ProceduralSoftPlatformComponent::setEndPos(const Vec3d& endPos)
{
    m_endPos = endPos;
    if (m_softPlatform == nullptr || m_actor == nullptr || m_softPlatform->getBodyCount() == 0)
        return;
    PhysBody* last = m_softPlatform->getBody(m_softPlatform->getBodyCount() - 1);
    if (last == nullptr)
        return;
    Transform3d frame;
    getActorTransform(frame);
    const Vec2d at = frame.transformPos(endPos.truncateTo2D());
    last->setPos3D(Vec3d(at.x, at.y, m_actor->getDepth() + endPos.z));
}

void ProceduralSoftPlatformComponent::setCurveRenderPoint(u32 index, const Vec3d& pos, const Vec3d& in,
                                                          const Vec3d& out)
{
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();
    const u32 count = m_renderPoints.size();
    if (index >= count)
        return;
    const bool reverse = tpl != nullptr && tpl->m_reverseCurve;
    RenderPoint& point = m_renderPoints[reverse ? count - 1 - index : index];
    point.m_pos = pos;
    point.m_in = reverse ? out : in;
    point.m_out = reverse ? in : out;
}

void ProceduralSoftPlatformComponent::buildCurveEdges()
{
    const u32 count = m_renderPoints.size();
    m_curve.m_edges.resize(count > 1 ? count - 1 : 0);
    for (u32 i = 0; i + 1 < count; ++i)
    {
        BezierEdge4<Vec3d>& edge = m_curve.m_edges[i];
        edge.m_p0 = m_renderPoints[i].m_pos;
        edge.m_p1 = m_renderPoints[i].m_out;
        edge.m_p2 = m_renderPoints[i + 1].m_in;
        edge.m_p3 = m_renderPoints[i + 1].m_pos;
    }
    m_curve.buildEdges(m_curveTessellation);
}

void ProceduralSoftPlatformComponent::onBecomeActive()
{
    GraphicComponent::onBecomeActive();
    if (m_softPlatform != nullptr)
        m_softPlatform->registerPhysics(true);
}

void ProceduralSoftPlatformComponent::onBecomeInactive()
{
    GraphicComponent::onBecomeInactive();
    if (m_softPlatform != nullptr)
        m_softPlatform->registerPhysics(false);
}

void ProceduralSoftPlatformComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    m_curveRenderer.getPatches().onResourceLoaded();
}

void ProceduralSoftPlatformComponent::onUnloadResources()
{
    GraphicComponent::onUnloadResources();
    m_curveRenderer.getPatches().onUnloadResources();
}

void ProceduralSoftPlatformComponent::onStartDestroy(bool hotReload)
{
    GraphicComponent::onStartDestroy(hotReload);
    if (m_softPlatform != nullptr)
        m_softPlatform->startDestroy();
}

void ProceduralSoftPlatformComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    destroySoftPlatform();
}

void ProceduralSoftPlatformComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (m_softPlatform != nullptr)
        m_softPlatform->onEvent(event);
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()) && static_cast<EventTrigger*>(event)->getActivated() &&
        m_releaseOnTrigger && !m_freeEnd)
        releaseEnd();
}

void ProceduralSoftPlatformComponent::releaseEnd()
{
    m_freeEnd = true;
    if (m_softPlatform == nullptr || m_softPlatform->getBodyCount() == 0)
        return;
    if (PhysBody* last = m_softPlatform->getBody(m_softPlatform->getBodyCount() - 1))
        last->m_isStatic = false;
    // The world files the body among the moving ones again.
    if (m_softPlatform->isPhysicsRegistered())
    {
        m_softPlatform->registerPhysics(false);
        m_softPlatform->registerPhysics(true);
    }
}

void ProceduralSoftPlatformComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_softPlatform == nullptr || m_actor == nullptr)
        return;
    m_softPlatform->update(dt);
    const u32 count = m_softPlatform->getBodyCount();
    if (count == 0 || count != m_renderPoints.size())
        return;
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();

    // The start follows the actor, or its bone.
    PhysBody* first = m_softPlatform->getBody(0);
    PhysBody* last = m_softPlatform->getBody(count - 1);
    if (first == nullptr || last == nullptr)
        return;
    Vec2d start = m_actor->get2DPos();
    if (tpl != nullptr && tpl->m_startBone.isValid())
    {
        if (AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>())
        {
            if (m_startBoneIndex == 0xFFFFFFFFu)
            {
                const i32 found = anim->getBoneIndex(tpl->m_startBone);
                if (found >= 0)
                    m_startBoneIndex = static_cast<u32>(found);
            }
            Vec2d bonePos(0.0f, 0.0f);
            if (m_startBoneIndex != 0xFFFFFFFFu && anim->getBonePos(m_startBoneIndex, bonePos) &&
                bonePos != Vec2d(0.0f, 0.0f))
                start = bonePos;
        }
    }
    first->setPos(start);

    AABB box(m_actor->get2DPos());
    box.grow(first->m_pos);
    if (m_startCap)
    {
        box.grow(first->m_pos - Vec2d(1.0f, 1.0f));
        box.grow(first->m_pos + Vec2d(1.0f, 1.0f));
    }
    box.grow(last->m_pos);
    if (m_endCap)
    {
        box.grow(last->m_pos - Vec2d(1.0f, 1.0f));
        box.grow(last->m_pos + Vec2d(1.0f, 1.0f));
    }

    Transform3d frame;
    getActorTransform(frame);
    if (count > 1 && !m_freeEnd)
        last->setPos(frame.transformPos(m_endPos.truncateTo2D()));

    const f32 z = -m_actor->getDepth();
    auto model = [&](const Vec2d& p)
    {
        const Vec2d m = proceduralSoftPlatformToModel(frame, p);
        return Vec3d(m.x, m.y, z);
    };
    Vec2d previousU(0.0f, 0.0f);
    Vec2d u(0.0f, 0.0f);
    f32 h = 0.0f;
    for (u32 i = 0; i + 1 < count; ++i)
    {
        const PhysBody* body = m_softPlatform->getBody(i);
        const PhysBody* next = m_softPlatform->getBody(i + 1);
        if (body == nullptr || next == nullptr)
            return;
        f32 length = 0.0f;
        u = proceduralSoftPlatformUnit(next->m_pos - body->m_pos, length);
        h = std::min(length * 0.5f, 1.0f);
        Vec2d t;
        if (previousU == Vec2d(0.0f, 0.0f))
        {
            t = u * h;
        }
        else
        {
            f32 sumLength = 0.0f;
            t = proceduralSoftPlatformUnit(previousU + u, sumLength) * h;
        }
        const Vec2d in = body->m_pos - t;
        const Vec2d out = body->m_pos + t;
        setCurveRenderPoint(i, model(body->m_pos), model(in), model(out));
        box.grow(body->m_pos);
        box.grow(in);
        box.grow(out);
        previousU = u;
    }
    setCurveRenderPoint(count - 1, model(last->m_pos), model(last->m_pos - u * h), model(last->m_pos + u * h));
    buildCurveEdges();
    m_actor->growAABB(box);
    m_primitiveParam.m_fogVolume = m_actor->getAABB();
}

void ProceduralSoftPlatformComponent::fillCapQuad(Quad3DPrim& quad, const Vec3d& at, const Vec2d& size,
                                                  const GFX_MATERIAL& material) const
{
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();
    quad.m_pos = at;
    quad.m_size = m_actor->getScale() * size;
    quad.m_angleX = 0.0f;
    quad.m_angleY = 0.0f;
    quad.m_angle = tpl != nullptr && tpl->m_reverseCurve ? 3.14159265f : 0.0f;
    const Color& c = m_primitiveParam.m_colorFactor;
    quad.m_color = proceduralSoftPlatformChannel(c.m_r) | (proceduralSoftPlatformChannel(c.m_g) << 8) |
                   (proceduralSoftPlatformChannel(c.m_b) << 16) | (proceduralSoftPlatformChannel(c.m_a) << 24);
    quad.m_material = &material;
    quad.setPassFilterFlag(0);
    quad.addPassFilterFlag(material, m_primitiveParam.m_occludeInfo);
    quad.m_blendMode = 2;
}

void ProceduralSoftPlatformComponent::batchPrimitives(const vector<View*>& views)
{
    const ProceduralSoftPlatformComponent_Template* tpl = getProceduralTemplate();
    if (m_actor == nullptr || tpl == nullptr || m_curve.getNumEdges() == 0)
        return;
    Transform3d frame;
    getActorTransform(frame);
    const f32 z = m_actor->getDepth();
    frame.m_pos.z = z;

    BezierPatchContainer& patches = m_curveRenderer.getPatches();
    patches.setCommonParam(m_primitiveParam);
    patches.m_depth = z + tpl->m_zOffset;
    m_curveRenderer.prepareDraw();
    m_curveRenderer.addCurve(m_curve, &frame, m_actor->isFlipped() != m_flipRender, 0.0f, 0.0f, 1.0f);
    m_curveRenderer.draw(views, m_actor->getRef());

    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const f32 capDepth = z + getDepthOffset();
    if (m_startCap)
    {
        const Vec2d at = frame.transformPos(m_curve.getEdgeAt(0).m_p0.truncateTo2D());
        fillCapQuad(m_startCapQuad, Vec3d(at.x, at.y, z), tpl->m_startCapSize, tpl->m_startCapMaterial);
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_startCapQuad, capDepth,
                                                                       m_actor->getRef());
    }
    if (m_endCap)
    {
        const Vec2d at = frame.transformPos(m_curve.getEdgeAt(m_curve.getNumEdges() - 1).m_p3.truncateTo2D());
        fillCapQuad(m_endCapQuad, Vec3d(at.x, at.y, z), tpl->m_endCapSize, tpl->m_endCapMaterial);
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_endCapQuad, capDepth,
                                                                       m_actor->getRef());
    }
}
} // namespace ZOR
