#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform3d.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace QD2FirePatchDetail
{
// Chord samples of a ribbon's length.
constexpr u32 RibbonLengthSamples = 10;
// The smoke line is drawn just behind the fire.
constexpr f32 SmokeDepthBias = 0.00001f;

Vec3d unitOrZero(const Vec3d& v)
{
    const f32 length = v.norm();
    return length > 0.0f ? v * (1.0f / length) : Vec3d(0.0f, 0.0f, 0.0f);
}

f32 ribbonLength(const Bezier4<Vec3d>& ribbon)
{
    f32 length = 0.0f;
    Vec3d previous = ribbon.m_p0;
    for (u32 k = 1; k <= RibbonLengthSamples; ++k)
    {
        const f32 t = static_cast<f32>(k) / static_cast<f32>(RibbonLengthSamples);
        const f32 s = 1.0f - t;
        const Vec3d p = ribbon.m_p0 * (s * s * s) + ribbon.m_p1 * (3.0f * s * s * t) +
                        ribbon.m_p2 * (3.0f * s * t * t) + ribbon.m_p3 * (t * t * t);
        length += (p - previous).norm();
        previous = p;
    }
    return length;
}

Vec2d mapXY(const Transform3d& transform, const Vec3d& p)
{
    return transform.transformPos(Vec2d(p.x, p.y));
}
} // namespace QD2FirePatchDetail

// ---------------------------------------------------------------- template

void QD2_FirePatchAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("patchLength", m_patchLength);
    serializer->Serialize("patchHeight", m_patchHeight);
    serializer->Serialize("patchStep", m_patchStep);
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("minOffset", m_minOffset);
    serializer->Serialize("maxOffset", m_maxOffset);
    serializer->Serialize("minScale", m_minScale);
    serializer->Serialize("maxScale", m_maxScale);
    serializer->Serialize("minFramePeriod", m_minFramePeriod);
    serializer->Serialize("maxFramePeriod", m_maxFramePeriod);
    serializer->Serialize("spreadSpeed", m_spreadSpeed);
    serializer->Serialize("fireStartFirstFrame", m_fireStartFirstFrame);
    serializer->Serialize("fireStartEndFrame", m_fireStartEndFrame);
    serializer->Serialize("fireLoopFirstFrame", m_fireLoopFirstFrame);
    serializer->Serialize("fireLoopEndFrame", m_fireLoopEndFrame);
    serializer->Serialize("fireOutFirstFrame", m_fireOutFirstFrame);
    serializer->Serialize("fireOutEndFrame", m_fireOutEndFrame);
    serializer->Serialize("smokeStartFirstFrame", m_smokeStartFirstFrame);
    serializer->Serialize("smokeStartEndFrame", m_smokeStartEndFrame);
    serializer->Serialize("smokeLoopFirstFrame", m_smokeLoopFirstFrame);
    serializer->Serialize("smokeLoopEndFrame", m_smokeLoopEndFrame);
    serializer->Serialize("smokeOutFirstFrame", m_smokeOutFirstFrame);
    serializer->Serialize("smokeOutEndFrame", m_smokeOutEndFrame);
    serializer->Serialize("smoke", m_smoke);
    serializer->Serialize("smokeLead", m_smokeLead);
    serializer->Serialize("smokeTrail", m_smokeTrail);
    FirePatchParts::serializeRowMaterials(serializer, flags, m_fireMaterial, m_smokeMaterial);
    serializer->Serialize("tessellationStep", m_tessellationStep);
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("stimStep", m_stimStep);
    serializer->Serialize("stimWidth", m_stimWidth);
    serializer->Serialize("stimFrontMargin", m_stimFrontMargin);
    serializer->Serialize("burnOutLength", m_burnOutLength);
    serializer->Serialize("mirrorMode", m_mirrorMode);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("igniteMarker", m_igniteMarker);
    serializer->Serialize("extinguishMarker", m_extinguishMarker);
    serializer->Serialize("extinguishable", m_extinguishable);
    serializer->Serialize("frontStopsWhenOut", m_frontStopsWhenOut);
    serializer->Serialize("cullSubPatches", m_cullSubPatches);
    serializer->Serialize("registerAI", m_registerAI);
    serializer->Serialize("rehitDelay", m_rehitDelay);
    serializer->Serialize("sendStims", m_sendStims);
}

void QD2_FirePatchAIComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_fireMaterial, m_fireMaterialLoaded);
    loadTemplateMaterial(m_smokeMaterial, m_smokeMaterialLoaded);
}

void QD2_FirePatchAIComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_fireMaterial, m_fireMaterialLoaded);
    unloadTemplateMaterial(m_smokeMaterial, m_smokeMaterialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---------------------------------------------------------------- component

QD2_FirePatchAIComponent::~QD2_FirePatchAIComponent()
{
    unregisterObjects();
}

void QD2_FirePatchAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
}

const QD2_FirePatchAIComponent_Template* QD2_FirePatchAIComponent::getFireTemplate() const
{
    return getTemplateAs<QD2_FirePatchAIComponent_Template>();
}

f32 QD2_FirePatchAIComponent::getLength() const
{
    return m_curve != nullptr ? m_curve->getCurve().getTotalLength() : 0.0f;
}

Transform3d QD2_FirePatchAIComponent::getActorTransform() const
{
    return FirePatchParts::actorTransform(m_actor);
}

bool QD2_FirePatchAIComponent::getCurvePoint(const BezierCurve& curve, f32 distance, u32& edgeIndex, u32& sampleIndex,
                                             Vec3d& point, Vec3d& tangent)
{
    f32 t = 0.0f;
    if (!curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, distance, t))
        return false;
    const BezierEdge4<Vec3d>& edge = curve.getEdgeAt(edgeIndex);
    point = edge.getPos(t);
    tangent = edge.getTangent(t);
    return true;
}

u32 QD2_FirePatchAIComponent::computeSubdivisions(f32 length, f32 invTessellationStep)
{
    return FirePatchParts::tessellationSteps(length, invTessellationStep);
}

void QD2_FirePatchAIComponent::getUVDatabyIndex(const MaterialEntry& entry, u32 index, Vec2d& uv0, Vec2d& uv1)
{
    if (!entry.m_hasAtlas || entry.m_material == nullptr)
        return;
    const Texture* texture = entry.m_material->getTexture(TEXSET_ID_DIFFUSE);
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    // An index the atlas does not hold keeps the coordinates as they were.
    if (atlas == nullptr || index > 0x7FFFFFFFu || !atlas->isIndexValid(static_cast<i32>(index)))
        return;
    Vec2d corners[4];
    atlas->get4UVAt(static_cast<i32>(index), corners);
    uv0 = corners[0];
    uv1 = corners[2];
}

// ---------------------------------------------------------------- life cycle

void QD2_FirePatchAIComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    FirePatchParts::listenForRequests(*m_actor, this, tpl->m_extinguishable);
    m_curve = m_actor->GetComponent<BezierCurveComponent>();
    if (m_curve == nullptr)
        ZOR_LOG_WARNING("QD2_FirePatchAIComponent: actor \"%s\" has no BezierCurveComponent, the fire stays out",
                        m_actor->getUserFriendly().cStr());
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
    if (tpl->m_smoke)
        m_front = -tpl->m_smokeLead;
    m_fireMaterialEntry.m_material = &tpl->m_fireMaterial;
    m_smokeMaterialEntry.m_material = &tpl->m_smokeMaterial;
    initTexture();
}

void QD2_FirePatchAIComponent::initTexture()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    m_invTessellationStep = FirePatchParts::readRows(m_fireMaterialEntry, m_smokeMaterialEntry, tpl->m_tessellationStep,
                                                     m_firePatches, m_smokePatches);
}

void QD2_FirePatchAIComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    initTexture();
    m_smokePatches.onResourceLoaded();
    m_firePatches.onResourceLoaded();
}

void QD2_FirePatchAIComponent::onUnloadResources()
{
    m_smokePatches.onUnloadResources();
    m_firePatches.onUnloadResources();
    GraphicComponent::onUnloadResources();
}

void QD2_FirePatchAIComponent::onBecomeActive()
{
    GraphicComponent::onBecomeActive();
    if (!m_pathsBuilt)
    {
        m_pathsBuilt = true;
        initPathesList();
    }
    registerObjects();
}

void QD2_FirePatchAIComponent::onBecomeInactive()
{
    unregisterObjects();
    GraphicComponent::onBecomeInactive();
}

void QD2_FirePatchAIComponent::registerObjects()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_aiRegistered || m_actor == nullptr || tpl == nullptr)
        return;
    if (tpl->m_registerAI && AIManager::s_instance != nullptr)
    {
        AIData* data = AIManager::s_instance->addActor(m_actor->getRef(), DepthRange(m_actor->getDepth()));
        if (data != nullptr)
            data->m_faction = tpl->m_faction;
    }
    m_aiRegistered = true;
}

void QD2_FirePatchAIComponent::unregisterObjects()
{
    if (!m_aiRegistered)
        return;
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl != nullptr && tpl->m_registerAI && AIManager::s_instance != nullptr && m_actor != nullptr)
        AIManager::s_instance->removeActor(m_actor->getRef(), DepthRange(m_actor->getDepth()));
    m_aiRegistered = false;
}

void QD2_FirePatchAIComponent::onDepthChanged(f32 oldDepth, f32 newDepth)
{
    GraphicComponent::onDepthChanged(oldDepth, newDepth);
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_aiRegistered && tpl != nullptr && tpl->m_registerAI && AIManager::s_instance != nullptr && m_actor != nullptr)
        AIManager::s_instance->changeDepth(m_actor->getRef(), DepthRange(oldDepth), DepthRange(newDepth));
}

// ---------------------------------------------------------------- sub-patches

const char* QD2_FirePatchAIComponent::actorName() const
{
    return m_actor != nullptr ? m_actor->getUserFriendly().cStr() : GetObjectClassName();
}

void QD2_FirePatchAIComponent::initStimStep()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    m_stimStep = tpl->m_stimStep;
    m_stimStepSet = true;
    if (m_curve == nullptr || !(tpl->m_stimStep > 0.0f))
        return;
    // A step far too small for the curve would lay millions of sections and
    // as many physics queries: the sections of the whole curve are bounded.
    const f32 total = m_curve->getCurve().getTotalLength();
    const f32 sections = total / tpl->m_stimStep;
    const f32 bounded = boundDataSteps(sections, MaxStimSections, actorName(), "stimStep sections");
    if (bounded < sections)
        m_stimStep = total / bounded;
}

void QD2_FirePatchAIComponent::initPathesList()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr || m_curve == nullptr)
        return;
    const BezierCurve& curve = m_curve->getCurve();
    const f32 total = curve.getTotalLength();
    if (!(total > tpl->m_patchLength))
        return;
    m_fireSubPatches.clear();
    m_smokeSubPatches.clear();
    // A step that is not positive would never reach the curve's end, and one
    // far too small for the curve would fill memory with ribbons.
    if (!(tpl->m_patchStep > 0.0f))
    {
        ZOR_LOG_WARNING("QD2_FirePatchAIComponent: patch step %g cannot lay a curve %g long, no flames",
                        static_cast<double>(tpl->m_patchStep), static_cast<double>(total));
        return;
    }
    // One sub-patch per step and the last one ending at the curve's end; a
    // step laying more than MaxSubPatches lays none.
    const f32 subPatches = total / tpl->m_patchStep + 1.0f;
    if (!checkDataSteps(subPatches, MaxSubPatches, actorName(), "patchStep sub-patches"))
        return;

    Seeder& seeder = Seeder::getSharedSeeder();
    const Transform3d transform = getActorTransform();
    const auto boundsOf = [&](f32 from, f32 to)
    {
        u32 edgeIndex = 0;
        u32 sampleIndex = 0;
        Vec3d p0;
        Vec3d p1;
        Vec3d tangent;
        getCurvePoint(curve, from, edgeIndex, sampleIndex, p0, tangent);
        getCurvePoint(curve, to, edgeIndex, sampleIndex, p1, tangent);
        AABB bounds(QD2FirePatchDetail::mapXY(transform, p0));
        bounds.grow(QD2FirePatchDetail::mapXY(transform, p1));
        return bounds;
    };
    const auto append = [&](const SubPatch& subPatch)
    {
        m_fireSubPatches.push_back(subPatch);
        if (tpl->m_smoke)
        {
            SubPatch smoke = subPatch;
            smoke.m_material = &m_smokeMaterialEntry;
            m_smokeSubPatches.push_back(smoke);
        }
    };

    f32 previousStart = 0.0f;
    for (u32 i = 0;; ++i)
    {
        SubPatch subPatch;
        subPatch.m_mirrored = tpl->m_mirrorMode == 2 || (tpl->m_mirrorMode == 0 && (i % 2) == 0);
        f32 scale = 1.0f;
        if (i == 0)
        {
            subPatch.m_start = 0.0f;
            subPatch.m_offset = tpl->m_minOffset;
        }
        else
        {
            subPatch.m_start = previousStart + tpl->m_patchStep;
            // A step too small to move the start on would never end.
            if (!(subPatch.m_start > previousStart))
            {
                m_fireSubPatches.clear();
                m_smokeSubPatches.clear();
                return;
            }
            subPatch.m_offset = tpl->m_minOffset + seeder.getFloat() * (tpl->m_maxOffset - tpl->m_minOffset);
            scale = tpl->m_minScale + seeder.getFloat() * (tpl->m_maxScale - tpl->m_minScale);
            if (subPatch.m_start + tpl->m_patchLength * scale >= total)
                scale = 1.0f;
        }
        if (tpl->m_minFramePeriod == tpl->m_maxFramePeriod)
            subPatch.m_framePeriod = tpl->m_minFramePeriod;
        else
        {
            const u32 span = tpl->m_maxFramePeriod - tpl->m_minFramePeriod;
            const u32 modulus = tpl->m_maxFramePeriod == 0xFFFFFFFFu ? span : span + 1;
            const u32 draw = seeder.getU32();
            subPatch.m_framePeriod = tpl->m_minFramePeriod + (modulus != 0 ? draw % modulus : draw);
        }
        subPatch.m_length = tpl->m_patchLength * scale;
        subPatch.m_height = tpl->m_patchHeight * scale;
        subPatch.m_material = &m_fireMaterialEntry;
        previousStart = subPatch.m_start;
        if (subPatch.m_start + subPatch.m_length < total)
        {
            subPatch.m_bounds = boundsOf(subPatch.m_start, subPatch.m_start + subPatch.m_length);
            append(subPatch);
            continue;
        }
        // The last one ends exactly at the curve's end.
        subPatch.m_start = total - subPatch.m_length;
        subPatch.m_bounds = boundsOf(subPatch.m_start, total);
        append(subPatch);
        break;
    }
}

bool QD2_FirePatchAIComponent::isTick(const SubPatch& subPatch) const
{
    return FirePatchParts::isTick(m_frameCounter, subPatch.m_framePeriod);
}

void QD2_FirePatchAIComponent::updatePatchSide()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    const FirePatchParts::FlameFrames frames{tpl->m_fireStartFirstFrame, tpl->m_fireStartEndFrame,
                                             tpl->m_fireLoopFirstFrame, tpl->m_fireLoopEndFrame,
                                             tpl->m_fireOutEndFrame};
    for (SubPatch& s : m_fireSubPatches)
    {
        // A sub-patch the front reaches starts at once, on the same update.
        if (s.m_state == SubPatch_Off)
        {
            if (!(m_tail <= s.m_start && s.m_start < m_front))
                continue;
            s.m_state = SubPatch_Starting;
        }
        FirePatchParts::stepFlame(s.m_state, s.m_frame, isTick(s), s.m_start < m_tail, frames);
    }
}

void QD2_FirePatchAIComponent::updatePatchSmoke()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    const f32 lead = m_front + tpl->m_smokeLead;
    const f32 trail = m_front + tpl->m_smokeTrail;
    for (SubPatch& s : m_smokeSubPatches)
    {
        const bool tick = isTick(s);
        if (s.m_state == SubPatch_Off)
        {
            if (!(trail <= s.m_start && s.m_start < lead))
                continue;
            s.m_state = SubPatch_Starting;
        }
        if (s.m_state == SubPatch_Starting || s.m_state == SubPatch_Burning)
        {
            if (s.m_start < trail)
            {
                s.m_frame = tpl->m_smokeOutFirstFrame;
                s.m_state = SubPatch_Dying;
            }
            else
            {
                if (tick)
                {
                    ++s.m_frame;
                    if (s.m_state == SubPatch_Starting && s.m_frame >= tpl->m_smokeStartEndFrame)
                        s.m_state = SubPatch_Burning;
                    if (s.m_state == SubPatch_Burning && s.m_frame >= tpl->m_smokeLoopEndFrame)
                        s.m_frame = tpl->m_smokeLoopFirstFrame;
                }
                continue;
            }
        }
        if (s.m_state == SubPatch_Dying && tick && ++s.m_frame >= tpl->m_smokeOutEndFrame)
        {
            s.m_frame = 0;
            s.m_state = SubPatch_Off;
        }
    }
}

// ---------------------------------------------------------------- events and update

void QD2_FirePatchAIComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (event == nullptr || tpl == nullptr)
        return;
    const FirePatchParts::Request request = FirePatchParts::readRequest(event, k_snuffEventId, tpl->m_igniteMarker,
                                                                        tpl->m_extinguishMarker, tpl->m_extinguishable);
    // The snuff puts out a fire that has not yet burnt 40 % of its length.
    const auto snuff = [this]
    {
        const f32 total = getLength();
        if (m_front < 0.4f * total)
        {
            m_front = total;
            m_tail = total;
            m_state = State_Out;
            stopSound();
            for (SubPatch& s : m_fireSubPatches)
                s.m_state = SubPatch_Off;
        }
    };
    FirePatchParts::takeRequest(request, m_state == State_Out || m_state == State_Extinguishing, m_pendingEvent,
                                m_pendingIgnite, snuff);
}

void QD2_FirePatchAIComponent::receiveEvent(bool ignite)
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr)
        return;
    const f32 restart = tpl->m_smoke ? -tpl->m_smokeLead : 0.0f;
    if (ignite)
    {
        if (m_state != State_Out && m_state != State_Extinguishing)
            return;
        m_front = restart;
        m_tail = 0.0f;
        m_state = State_Spreading;
        startSound();
    }
    else
    {
        if (m_state != State_Spreading && m_state != State_Lit)
            return;
        m_tail = restart;
        m_state = State_Extinguishing;
    }
}

void QD2_FirePatchAIComponent::startSound()
{
    if (m_fxController == nullptr || m_actor == nullptr || m_loopFxHandle != NoFx)
        return;
    m_loopFxHandle = m_fxController->playFX(StringID("FirePatch_Loop"));
    if (m_loopFxHandle != NoFx)
        m_fxController->setFXPosFromHandle(m_loopFxHandle, m_actor->getPos(), true);
}

void QD2_FirePatchAIComponent::stopSound()
{
    if (m_fxController != nullptr && m_loopFxHandle != NoFx)
        m_fxController->stopFXFromHandle(m_loopFxHandle, false, false, false);
    m_loopFxHandle = NoFx;
}

void QD2_FirePatchAIComponent::moveSoundToFront(const Transform3d& transform)
{
    if (m_fxController == nullptr || m_loopFxHandle == NoFx || m_curve == nullptr || m_actor == nullptr)
        return;
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    Vec3d point;
    Vec3d tangent;
    // No lookup on a curve without edges.
    if (!getCurvePoint(m_curve->getCurve(), std::max(m_front, 0.0f), edgeIndex, sampleIndex, point, tangent))
        return;
    const Vec2d at = QD2FirePatchDetail::mapXY(transform, point);
    m_fxController->setFXPosFromHandle(m_loopFxHandle, Vec3d(at.x, at.y, point.z + m_actor->getDepth()), false);
}

void QD2_FirePatchAIComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr || m_curve == nullptr)
        return;
    if (m_pendingEvent)
    {
        m_pendingEvent = false;
        receiveEvent(m_pendingIgnite);
    }
    const Transform3d transform = getActorTransform();
    growAABB(transform);

    const f32 total = getLength();
    switch (m_state)
    {
    case State_Spreading:
        m_front += tpl->m_spreadSpeed * dt;
        if (m_front <= total)
            moveSoundToFront(transform);
        else
        {
            m_front = total;
            m_state = State_Lit;
        }
        break;
    case State_Extinguishing:
        if (!tpl->m_frontStopsWhenOut)
            m_front += tpl->m_spreadSpeed * dt;
        m_tail += tpl->m_spreadSpeed * dt;
        if (m_front <= total)
            moveSoundToFront(transform);
        if (m_front > total)
            m_front = total;
        if (m_tail > m_front + tpl->m_burnOutLength)
        {
            m_state = State_Out;
            m_tail = m_front;
            stopSound();
        }
        break;
    default:
        break;
    }

    ++m_frameCounter;
    updatePatchSide();
    if (tpl->m_smoke)
        updatePatchSmoke();
    updateStim();
}

// ---------------------------------------------------------------- bounds and drawing

void QD2_FirePatchAIComponent::growAABB(const Transform3d& transform)
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr || m_curve == nullptr)
        return;
    FirePatchParts::growActorBox(*m_actor, m_curve->getCurve(), transform, tpl->m_patchHeight, tpl->m_maxScale,
                                 tpl->m_stimWidth, tpl->m_maxOffset);
}

void QD2_FirePatchAIComponent::drawSubPatch(BezierPatchContainer& container, const BezierCurve& curve,
                                            const SubPatch& s, const Transform3d& transform)
{
    const f32 total = curve.getTotalLength();
    const f32 a = s.m_start;
    const f32 b = s.m_start + s.m_length;
    if (s.m_state == SubPatch_Off || a > total || b > total)
        return;
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    if (!curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, a, t0))
        return;
    const u32 e0 = edgeIndex;
    curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, b, t1);
    const u32 e1 = edgeIndex;
    const BezierEdge4<Vec3d>& first = curve.getEdgeAt(e0);
    const BezierEdge4<Vec3d>& last = curve.getEdgeAt(e1);
    const Vec3d p0 = first.getPos(t0);
    const Vec3d p3 = last.getPos(t1);
    const Vec3d D0 = first.getTangent(t0);
    const Vec3d D1 = last.getTangent(t1);
    const Vec3d d0 = QD2FirePatchDetail::unitOrZero(D0);
    const Vec3d d1 = QD2FirePatchDetail::unitOrZero(D1);

    Bezier4<Vec3d> ribbon(p0, p0, p3, p3);
    if (e0 == e1)
    {
        // The part of the edge between t0 and t1 as its own cubic.
        if (t1 > 0.0f)
        {
            const Bezier4<Vec3d> whole(first.m_p0, first.m_p1, first.m_p2, first.m_p3);
            Bezier4<Vec3d> left;
            Bezier4<Vec3d> right;
            whole.split(t1, left, right);
            ribbon = left.getSegmentRight(t0 / t1);
        }
    }
    else
    {
        const f32 g0 = D0.norm();
        const f32 g1 = D1.norm();
        const f32 sum = g0 + g1;
        if (sum > 0.0f)
        {
            ribbon.m_p1 = p0 + d0 * (s.m_length * g0 / sum);
            ribbon.m_p2 = p3 - d1 * (s.m_length * g1 / sum);
        }
    }

    BezierPatchParams params;
    params.m_startColor = m_patchColor;
    params.m_endColor = m_patchColor;
    params.m_points[0].m_width = s.m_height;
    params.m_points[3].m_width = s.m_height;
    if (m_invTessellationStep > 0.0f)
        params.m_segmentCount = computeSubdivisions(QD2FirePatchDetail::ribbonLength(ribbon), m_invTessellationStep);

    if (s.m_material != nullptr && s.m_material->m_hasAtlas)
    {
        Vec2d uv0(0.0f, 0.0f);
        Vec2d uv1(1.0f, 1.0f);
        getUVDatabyIndex(*s.m_material, s.m_frame, uv0, uv1);
        if (s.m_mirrored != (m_actor != nullptr && m_actor->isFlipped()))
            std::swap(uv0.y, uv1.y);
        params.setUVs(uv0, uv1, container.m_swapUV);
    }
    else
        params.setUVs(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f), container.m_swapUV);

    if (s.m_offset != 0.0f)
    {
        const f32 o = s.m_mirrored ? -s.m_offset : s.m_offset;
        const Vec3d n0(-d0.y * o, d0.x * o, 0.0f);
        const Vec3d n1(-d1.y * o, d1.x * o, 0.0f);
        ribbon.m_p0 += n0;
        ribbon.m_p1 += n0;
        ribbon.m_p2 += n1;
        ribbon.m_p3 += n1;
    }
    params.m_points[0].m_pos = QD2FirePatchDetail::mapXY(transform, ribbon.m_p0);
    params.m_points[1].m_pos = QD2FirePatchDetail::mapXY(transform, ribbon.m_p1);
    params.m_points[2].m_pos = QD2FirePatchDetail::mapXY(transform, ribbon.m_p2);
    params.m_points[3].m_pos = QD2FirePatchDetail::mapXY(transform, ribbon.m_p3);
    // A degenerate ribbon is skipped.
    if (params.computeMidUvWidthValues())
        container.addBezierPatchToList(params);
}

void QD2_FirePatchAIComponent::drawLine(BezierPatchContainer& container, const vector<SubPatch>& line,
                                        const GFXMaterialSerializable& material, f32 depth,
                                        const Transform3d& transform, const vector<View*>& views)
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    const BezierCurve& curve = m_curve->getCurve();
    // The sub-patches' bounds lie in the actor's plane: they are culled at
    // its depth, not at the line's drawing depth.
    FirePatchParts::drawRow(container, line, &SubPatch::m_state, material, depth, m_primitiveParam, true,
                            tpl->m_cullSubPatches, m_actor->getDepth(), views, m_actor->getRef(),
                            [&](const SubPatch& s) { drawSubPatch(container, curve, s, transform); });
}

void QD2_FirePatchAIComponent::batchPrimitives(const vector<View*>& views)
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_actor == nullptr || tpl == nullptr || m_curve == nullptr)
        return;
    const BezierCurve& curve = m_curve->getCurve();
    if (curve.getNumEdges() == 0 || !(curve.getTotalLength() > 0.0f))
        return;
    const Transform3d transform = getActorTransform();
    const f32 depth = m_actor->getDepth() + tpl->m_depthOffset;
    drawLine(m_firePatches, m_fireSubPatches, tpl->m_fireMaterial, depth, transform, views);
    if (tpl->m_smoke)
        drawLine(m_smokePatches, m_smokeSubPatches, tpl->m_smokeMaterial, depth - QD2FirePatchDetail::SmokeDepthBias,
                 transform, views);
    calculateStimShape(transform);
}

// ---------------------------------------------------------------- stims

void QD2_FirePatchAIComponent::calculateStimShape(const Transform3d& transform)
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (tpl == nullptr || m_curve == nullptr || m_front < 1.0f)
        return;
    m_stimPoints.clear();
    if (m_state == State_Out)
        return;
    const f32 a = m_front - tpl->m_stimFrontMargin;
    const f32 b = std::max(m_tail - tpl->m_burnOutLength, 0.0f);
    if (!(a >= 0.0f && a >= b))
        return;
    if (!m_stimStepSet)
        initStimStep();
    const BezierCurve& curve = m_curve->getCurve();
    const f32 total = curve.getTotalLength();
    const f32 h = tpl->m_stimWidth * 0.5f;
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 d = b;
    for (;;)
    {
        Vec3d point;
        Vec3d tangent;
        if (d > total || !getCurvePoint(curve, d, edgeIndex, sampleIndex, point, tangent))
            break;
        const f32 length = tangent.norm();
        const Vec2d unit = length > 0.0f ? Vec2d(tangent.x / length, tangent.y / length) : Vec2d(0.0f, 0.0f);
        const Vec2d n(-unit.y * h, unit.x * h);
        const Vec2d p(point.x, point.y);
        m_stimPoints.push_back(transform.transformPos(p + n));
        m_stimPoints.push_back(transform.transformPos(p - n));
        if (d >= a)
            break;
        // Every stimStep, the last sample exactly at a; a step that does not
        // move the distance on jumps to a.
        const f32 next = d + m_stimStep;
        d = next > d ? std::min(next, a) : a;
    }
}

void QD2_FirePatchAIComponent::putOutByCollision()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    if (m_state != State_Spreading && m_state != State_Lit)
        return;
    m_tail = tpl->m_smoke ? -tpl->m_smokeLead : 0.0f;
    m_state = State_Extinguishing;
}

void QD2_FirePatchAIComponent::updateStim()
{
    const QD2_FirePatchAIComponent_Template* tpl = getFireTemplate();
    const PhysWorld* world = PhysWorld::getptr();
    if (tpl == nullptr || m_actor == nullptr || world == nullptr || m_stimPoints.size() == 0 || !tpl->m_sendStims)
        return;
    const u32 now = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
    const bool flipped = m_actor->isFlipped();
    const Vec2d origin(0.0f, 0.0f);
    const f32 depth = m_actor->getDepth();
    const ActorRef self(m_actor->getRef());

    PunchStim stim;
    stim.setSender(m_actor->getRef());
    stim.setHitLevel(1u);
    stim.setPunchType(PunchType_HurtingBounce);
    stim.setFaction(tpl->m_faction);

    const u32 k = m_stimPoints.size() / 2;
    for (u32 i = 0; i + 1 < k; ++i)
    {
        const vector<Vec2d>& p = m_stimPoints;
        Vec2d quad[4];
        FirePatchParts::stripQuad(p, i, flipped, quad);
        m_stimShape.setPoints(quad, 4);

        PhysContactsContainer contacts;
        world->collidePhantoms(origin, origin, 0.0f, &m_stimShape, depth, StimFilter, contacts);
        m_taken.clear();
        for (u32 c = 0; c < contacts.size(); ++c)
        {
            Actor* owner = AIUtils::getActor(contacts[c].m_ownerRef);
            if (owner == nullptr || owner == m_actor)
                continue;
            // The entry keeps the first hit's frame: once the delay has
            // passed, every contact is taken.
            if (FirePatchParts::countHit(m_hitMemory, ActorRef(owner->getRef()), now, tpl->m_rehitDelay, false))
                m_taken.push_back(TakenContact{owner, c});
        }

        // One stim per actor, carrying its contacts in order.
        for (u32 g = 0; g < m_taken.size(); ++g)
        {
            Actor* target = m_taken[g].m_actor;
            bool seen = false;
            for (u32 e = 0; e < g && !seen; ++e)
                seen = m_taken[e].m_actor == target;
            if (seen)
                continue;
            stim.getContacts().clear();
            for (u32 e = g; e < m_taken.size(); ++e)
                if (m_taken[e].m_actor == target && stim.getContacts().size() < CollidableContactMax)
                    stim.getContacts().push_back(contacts[m_taken[e].m_index]);
            const SCollidableContact& firstContact = contacts[m_taken[g].m_index];
            stim.setDirection(firstContact.m_normal);
            stim.setPos(firstContact.m_contactPoint);
            stim.setHitPos(Vec3d(firstContact.m_contactPoint.x, firstContact.m_contactPoint.y, depth));
            target->onEvent(&stim);
            stim.getContacts().clear();
        }
        m_taken.clear();

        if (tpl->m_extinguishable)
        {
            PhysContactsContainer walls;
            if (world->checkEncroachment(origin, origin, 0.0f, &m_stimShape, ExtinguishFilter, depth, walls))
            {
                for (const SCollidableContact& contact : walls)
                {
                    if (!contact.m_ownerRef.isValid() || contact.m_ownerRef == m_actor->getRef())
                        continue;
                    const PolyLine* line = AIUtils::getPolyLine(contact.m_ownerRef);
                    if (line == nullptr || line->getOwnerActor() == self)
                        continue;
                    putOutByCollision();
                    break;
                }
            }
        }
    }
}
} // namespace ZOR
